// Replacing a file: the mode it had, what a killed save leaves behind, and the backup.
#include <gtest/gtest.h>

#include "tests/FileFlags.h"
#include <signal.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "tests/MemoryLimit.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

mode_t ModeOf(const std::string& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

std::set<std::string> Entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Sets the umask for one test and puts the old one back.
struct Umask {
    mode_t old;
    explicit Umask(mode_t m) : old(::umask(m)) {}
    ~Umask() { ::umask(old); }
};

TEST(FileReplace, PiecesAreWrittenInOrderAndAFailureHalfWayLeavesTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.file("drawing.dxf");
    ReplaceFileWith(path, [](const FilePieceWriter& write) {
        write("one ");
        write("");
        write("two");
    }, false);
    EXPECT_EQ(Read(path), "one two");
    EXPECT_THROW(ReplaceFileWith(path,
                                 [](const FilePieceWriter& write) {
                                     write("half of a new file");
                                     throw TravikError("stopped");
                                 },
                                 false),
                 TravikError);
    EXPECT_EQ(Read(path), "one two");
    EXPECT_EQ(Entries(dir.path), std::set<std::string>{"drawing.dxf"});
    // A folder that is not there: refused before any piece is asked for.
    bool asked = false;
    EXPECT_THROW(ReplaceFileWith(dir.file("missing/x.dxf"),
                                 [&](const FilePieceWriter&) { asked = true; }, false),
                 TravikError);
    EXPECT_FALSE(asked);
}

TEST(FileReplace, ADeviceOrAFifoIsWrittenToAndStaysWhatItWas) {
    test::TempDir dir;
    struct stat st {};
    ReplaceFile("/dev/null", "ignored");
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ReplaceFiles({{"/dev/null", "one"}, {dir.file("beside.txt"), "two"}});
    EXPECT_EQ(Read(dir.file("beside.txt")), "two");
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string got;
    std::thread reader([&] { got = Read(fifo); });
    ReplaceFileWith(fifo, [](const FilePieceWriter& write) {
        write("first ");
        write("second");
    });
    reader.join();
    EXPECT_EQ(got, "first second");
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 2);
}

TEST(FileReplace, ThroughASymbolicLinkTheFileItLeadsToIsReplaced) {
    test::TempDir dir;
    fs::create_directory(dir.file("real"));
    Write(dir.file("real/map.bim"), "old");
    fs::create_symlink("real/map.bim", dir.file("link.bim"));       // relative
    fs::create_symlink(dir.file("link.bim"), dir.file("chain.bim"));  // a link to a link
    fs::create_symlink("real/new.bim", dir.file("dangling.bim"));
    ReplaceFile(dir.file("chain.bim"), "new");
    EXPECT_TRUE(fs::is_symlink(dir.file("link.bim")));
    EXPECT_TRUE(fs::is_symlink(dir.file("chain.bim")));
    EXPECT_EQ(Read(dir.file("real/map.bim")), "new");
    EXPECT_EQ(Read(dir.file("real/map.bim.bak")), "old");  // the backup beside the real file
    ReplaceFiles({{dir.file("dangling.bim"), "made"}});
    EXPECT_TRUE(fs::is_symlink(dir.file("dangling.bim")));
    EXPECT_EQ(Read(dir.file("real/new.bim")), "made");
}

TEST(FileReplace, KeepsTheModeOfTheReplacedFile) {
    const Umask mask(022);
    for (mode_t mode : {0600, 0640, 0444, 0755, 0604}) {
        test::TempDir dir;
        const std::string path = dir.file("map.bim");
        Write(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ReplaceFile(path, "new");
        EXPECT_EQ(Read(path), "new");
        EXPECT_EQ(ModeOf(path), mode) << std::oct << mode;
        EXPECT_EQ(ModeOf(path + ".bak"), mode) << std::oct << mode;
    }
}

TEST(FileReplace, NewFileTakesTheModeTheUmaskGives) {
    const struct {
        mode_t umask;
        mode_t expected;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    for (const auto& c : cases) {
        const Umask mask(c.umask);
        test::TempDir dir;
        const std::string path = dir.file("map.orm");
        ReplaceFile(path, "x");
        EXPECT_EQ(ModeOf(path), c.expected) << std::oct << c.umask;
    }
}

TEST(FileReplace, RemovesTemporariesOfThatFileLeftByAKilledSave) {
    test::TempDir dir;
    const std::string path = dir.file("map.bim");
    Write(path, "old");
    // Left by a save killed before its rename, of the file and of its backup.
    Write(dir.file("map.bim.tmp-Ab12Cd"), std::string(1000, 'z'));
    Write(dir.file("map.bim.bak.tmp-xY34zz"), "old");
    // Not ours: another map's temporary, and names that only look alike.
    Write(dir.file("other.bim.tmp-abcdef"), "o");
    Write(dir.file("map.bim.tmp-toolong1"), "o");
    Write(dir.file("map.bim.tmp-ab.cde"), "o");
    Write(dir.file("xmap.bim.tmp-abcdef"), "o");
    fs::create_directory(dir.path / "map.bim.tmp-folder");

    ReplaceFile(path, "new");
    EXPECT_EQ(Entries(dir.path),
              (std::set<std::string>{"map.bim", "map.bim.bak", "other.bim.tmp-abcdef",
                                     "map.bim.tmp-toolong1", "map.bim.tmp-ab.cde",
                                     "xmap.bim.tmp-abcdef", "map.bim.tmp-folder"}));
    EXPECT_EQ(Read(path), "new");
    EXPECT_EQ(Read(path + ".bak"), "old");
}

TEST(FileReplace, BackupIsReplacedWholeAndRefusedBackupKeepsTheOldFile) {
    test::TempDir dir;
    const std::string path = dir.file("map.bim");
    ReplaceFile(path, "one");
    ReplaceFile(path, "two");
    ReplaceFile(path, "three");
    EXPECT_EQ(Read(path), "three");
    EXPECT_EQ(Read(path + ".bak"), "two");
    ReplaceFile(path, "four", /*keepBackup=*/false);
    EXPECT_EQ(Read(path + ".bak"), "two");
    EXPECT_EQ(Entries(dir.path), (std::set<std::string>{"map.bim", "map.bim.bak"}));

    // A backup name that cannot be replaced (a folder stands there): the save is refused
    // with the backup named, and the map file and the folder are left as they were.
    fs::remove(path + ".bak");
    fs::create_directory(path + ".bak");
    fs::path inside = fs::path(path + ".bak") / "keep";
    Write(inside.string(), "k");
    try {
        ReplaceFile(path, "five");
        ADD_FAILURE() << "a save whose backup cannot be made went through";
    } catch (const TravikError& e) {
        EXPECT_NE(std::string(e.what()).find(path + ".bak"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Read(path), "four");
    EXPECT_EQ(Read(inside.string()), "k");
    EXPECT_EQ(Entries(dir.path), (std::set<std::string>{"map.bim", "map.bim.bak"}));
}

// A saving process killed at any moment leaves the map whole (one of the versions written,
// never a mix), a backup in place, and nothing that the next save does not clear.
TEST(FileReplace, AKilledSaveLeavesTheMapAndABackupWhole) {
    test::TempDir dir;
    const std::string path = dir.file("map.bim");
    constexpr size_t kSize = 1 << 20;
    ReplaceFile(path, std::string(kSize, 'a'));
    ReplaceFile(path, std::string(kSize, 'b'));
    auto whole = [&](const std::string& p) {
        const std::string text = Read(p);
        return text.size() == kSize && text.find_first_not_of(text[0]) == std::string::npos &&
               text[0] >= 'a' && text[0] <= 'z';
    };
    for (int delayUs : {0, 300, 1000, 2500, 5000, 9000, 15000, 30000}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                try {
                    ReplaceFile(path, std::string(kSize, static_cast<char>('a' + i % 26)));
                } catch (...) {
                    ::_exit(2);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        EXPECT_TRUE(whole(path)) << "after " << delayUs << " us";
        EXPECT_TRUE(whole(path + ".bak")) << "after " << delayUs << " us";
    }
    ReplaceFile(path, "last");
    EXPECT_EQ(Entries(dir.path), (std::set<std::string>{"map.bim", "map.bim.bak"}));
}

// A set of files saved as one: all new, each old one kept as its backup, modes as they were;
// or, when one cannot be written, every file as it was and nothing new beside them.
TEST(FileReplace, ASetOfFilesIsReplacedWholeOrNotAtAll) {
    test::TempDir dir;
    const std::string orm = dir.file("map.orm"), bim = dir.file("map.bim"), nzm = dir.file("map.nzm");
    const std::string big(1 << 16, 'n');
    auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir.path))
            files[e.path().filename().string()] = e.is_directory() ? "<folder>" : Read(e.path().string());
        return files;
    };

    ReplaceFiles({{orm, "orm1"}, {bim, "bim1"}});  // a set partly new
    ASSERT_EQ(::chmod(bim.c_str(), 0640), 0);
    ReplaceFiles({{orm, "orm2"}, {bim, "bim2"}, {nzm, "nzm2"}});
    EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"map.orm", "orm2"},
                                                               {"map.orm.bak", "orm1"},
                                                               {"map.bim", "bim2"},
                                                               {"map.bim.bak", "bim1"},
                                                               {"map.nzm", "nzm2"}}));
    EXPECT_EQ(ModeOf(bim), 0640u);

    const std::string longName = dir.file(std::string(250, 'x') + ".nzm");
    const struct {
        const char* what;
        std::function<std::string()> save;
    } failures[] = {
        {"a folder where the last file goes",
         [&] {
             fs::create_directory(dir.file("map.dor"));
             ReplaceFiles({{orm, "orm3"}, {bim, "bim3"}, {dir.file("map.dor"), "dor3"}});
             return std::string("done");
         }},
        {"a name too long for its temporary",
         [&] {
             ReplaceFiles({{orm, "orm3"}, {bim, "bim3"}, {longName, "n"}});
             return std::string("done");
         }},
        {"a disk full at the last file",
         [&] {
             return test::RunWithFullDisk(big.size() / 2, [&] {
                 ReplaceFiles({{orm, "orm3"}, {bim, "bim3"}, {nzm, big}});
             });
         }},
    };
    for (const auto& f : failures) {
        const auto before = snapshot();
        std::string result;
        try {
            result = f.save();
        } catch (const TravikError& e) {
            result = std::string("error: ") + e.what();
        }
        EXPECT_EQ(result.rfind("error: ", 0), 0u) << f.what << ": " << result;
        auto after = snapshot();
        after.erase("map.dor");
        auto expected = before;
        expected.erase("map.dor");
        EXPECT_EQ(after, expected) << f.what;
    }
}

using test::SetImmutable;

// The renames that put a set's files in place come after every file is written; should one
// of them fail all the same, the files already put in place before it get their old
// contents back (a file that was not there is not left there), and no temporary stays.
TEST(FileReplace, ARenameThatFailsAmongASetsRenamesPutsTheFilesBeforeItBack) {
    for (const bool keepBackup : {true, false}) {
        test::TempDir dir;
        const std::string orm = dir.file("map.orm"), bim = dir.file("map.bim"),
                          nzm = dir.file("map.nzm"), dor = dir.file("map.dor");
        ReplaceFiles({{orm, "orm1"}, {bim, "bim1"}, {nzm, "nzm1"}}, keepBackup);
        if (!SetImmutable(nzm, true)) GTEST_SKIP() << "the file system keeps no immutable flag here";
        std::string result = "done";
        try {
            ReplaceFiles({{orm, "orm2"}, {dor, "dor2"}, {bim, "bim2"}, {nzm, "nzm2"}}, keepBackup);
        } catch (const TravikError& e) {
            result = e.what();
        }
        ASSERT_TRUE(SetImmutable(nzm, false));
        EXPECT_NE(result.find(nzm), std::string::npos) << result;
        EXPECT_EQ(Read(orm), "orm1") << keepBackup;
        EXPECT_EQ(Read(bim), "bim1") << keepBackup;
        EXPECT_EQ(Read(nzm), "nzm1") << keepBackup;
        EXPECT_FALSE(fs::exists(dor)) << keepBackup;
        for (const auto& e : fs::directory_iterator(dir.path))
            EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos)
                << e.path().filename() << " left behind";
        // The next save of the set goes through as any other.
        ReplaceFiles({{orm, "orm3"}, {dor, "dor3"}, {bim, "bim3"}, {nzm, "nzm3"}}, keepBackup);
        EXPECT_EQ(Read(orm) + Read(dor) + Read(bim) + Read(nzm), "orm3dor3bim3nzm3");
    }
}

}  // namespace
}  // namespace travik
