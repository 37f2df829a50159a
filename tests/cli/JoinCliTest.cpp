// travik-cli join, run as a program: the files it writes are the library join's, and every
// refusal exits 1 with a message and leaves the folder as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "model/Join.h"
#include "tests/TempDir.h"
#include "tests/cli/CliRun.h"
#include "tests/model/EdgeSheets.h"
#include "tests/model/SheetMaps.h"

namespace travik {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::TempDir;
using test::WriteSheet;

// Quotes a path for the shell; the text itself must hold no single quote.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// File names with their contents, for this folder only and not those below it. Two snapshots are
// equal only if no file was added, removed or changed; the map sorts by name, so the order in
// which the folder is listed does not matter.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] = FileText(e.path().string());
    return files;
}

// Gives each test two fresh sheets and a way to run the command. The shell helper gets a folder of
// its own, `scratch`, so nothing it leaves there can show in a snapshot of `dir`.
class JoinCli : public ::testing::Test {
protected:
    TempDir dir, scratch;
    // Stems without an extension, to which the tests add .bim, .orm or .nzm. They are built from
    // `dir`, which therefore has to be declared before them.
    std::string a = dir.file("a"), b = dir.file("b");

    // The sheets are neighbours: a ends in the east at 2000, where b begins. They hold 2 and 3
    // objects, and 1 and 2 names, from which come the 5 objects and 3 names the join reports.
    void SetUp() override {
        WriteSheet(a, "a", {.North = 1000, .South = 0, .East = 2000, .West = 1000,
                            .AxialMeridian = 1.1, .Numbers = {0, 8}, .Names = {"Север"}});
        WriteSheet(b, "b", {.North = 1000, .South = 0, .East = 3000, .West = 2000,
                            .Numbers = {0, 1, 2}, .Names = {"Юг", "Восток"}});
    }
    test::CliRun Cli(const std::string& args) const {
        return test::RunShell(Q(std::string(TRAVIK_DATA_DIR) + "/../travik-cli") + " join " + args,
                              scratch.path);
    }
};

TEST_F(JoinCli, WritesWhatTheLibraryJoinWrites) {
    const auto r = Cli(Q(dir.file("ab.bim")) + " " + Q(a + ".bim") + " " + Q(b + ".bim"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("объектов 5, названий 3 из 2 карт, ObjectCounter 8"), std::string::npos)
        << r.out;

    // The library's result goes to another folder under the same file name, so the two sets can be
    // compared without one overwriting the other.
    TempDir other;
    JoinMaps({a + ".bim", b + ".bim"}, other.file("ab.bim"));
    for (const char* ext : {".orm", ".bim", ".nzm"})
        EXPECT_EQ(FileText(dir.file(std::string("ab") + ext)),
                  FileText(other.file(std::string("ab") + ext)))
            << ext;
}

// Only b's .bim is removed; its orientation stays. A missing .orm, by contrast, is a refusal in
// the next test.
TEST_F(JoinCli, AMissingMapFileIsAWarning) {
    fs::remove(b + ".bim");
    const auto r = Cli(Q(dir.file("ab.bim")) + " " + Q(a + ".bim") + " " + Q(b + ".bim"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Файл " + b + ".bim не существует"), std::string::npos) << r.err;
    MapState back;
    ReadMapFile(back, dir.file("ab.bim"));
    // The two objects of a alone: the join went on without b.
    EXPECT_EQ(back.ObjectList.size(), 2u);
}

TEST_F(JoinCli, RefusalsSayWhyAndWriteNothing) {
    const std::string c = dir.file("c");
    WriteSheet(c, "c", {.North = 1, .Numbers = {1}, .Names = {}});
    // Sheet c keeps its map but loses its orientation, while `bad` keeps its orientation and has
    // its map cut to three bytes, so each fails at a different file.
    fs::remove(c + ".orm");
    const std::string bad = dir.file("bad");
    WriteSheet(bad, "x", {.North = 1, .Numbers = {1}, .Names = {}});
    { std::ofstream(bad + ".bim", std::ios::binary | std::ios::trunc) << "\x01\x02\x03"; }
    const std::string out = Q(dir.file("out.bim"));
    // The third and fourth rows name an input as the result. With b.nzm as the result the stem is
    // still b's, so a different extension does not get past the refusal. In the last row the
    // broken map stands between two good ones, after a map that can be read.
    struct Case {
        std::string args, inErr;
        int status = 1;  // 2: the command line itself is wrong
    } cases[] = {
        {"", "не указаны ни итоговая карта, ни карты", 2},
        {out, "не указаны карты для объединения", 2},
        {Q(a + ".bim") + " " + Q(a + ".bim") + " " + Q(b + ".bim"), a + ".orm"},
        {Q(b + ".nzm") + " " + Q(a + ".bim") + " " + Q(b + ".bim"), b + ".orm"},
        {out + " " + Q(a + ".bim") + " " + Q(c + ".bim"), c + ".orm"},
        {out + " " + Q(a + ".bim") + " " + Q(bad + ".bim") + " " + Q(b + ".bim"), bad + ".bim"},
    };
    // Taken once all the sheets are prepared; a snapshot before that would differ from the later
    // ones by the test's own files.
    const auto before = Snapshot(dir.path);
    for (const Case& k : cases) {
        const auto r = Cli(k.args);
        EXPECT_EQ(r.status, k.status) << k.args;
        EXPECT_NE(r.err.find(k.inErr), std::string::npos) << k.args << ": " << r.err;
        EXPECT_EQ(Snapshot(dir.path), before) << k.args;
    }
}

}  // namespace
}  // namespace travik

namespace travik {
namespace {

// The same two sheets are joined twice under different names. Each pair of lines joined becomes
// one object, so the 9 objects of the plain join less 2 joins leave 7.
TEST(JoinCliSnap, SheetsMeetWithSnapAndStayApartWithout) {
    test::TempDir dir, scratch;
    test::WriteEdgeSheet(dir.file("a"), false);
    test::WriteEdgeSheet(dir.file("b"), true);
    const std::string cli = "'" + std::string(TRAVIK_DATA_DIR) + "/../travik-cli' join ";
    const std::string maps = " '" + dir.file("a.bim") + "' '" + dir.file("b.bim") + "'";
    const auto apart = test::RunShell(cli + "'" + dir.file("ab.bim") + "'" + maps, scratch.path);
    ASSERT_EQ(apart.status, 0) << apart.err;
    EXPECT_NE(apart.out.find(": объектов 9,"), std::string::npos) << apart.out;
    // Without --snap the line about matched ends must not be printed at all, not even with zeros.
    EXPECT_EQ(apart.out.find("Сведено"), std::string::npos) << apart.out;

    const auto met =
        test::RunShell(cli + "'" + dir.file("cd.bim") + "'" + maps + " --snap 0.5", scratch.path);
    ASSERT_EQ(met.status, 0) << met.err;
    EXPECT_NE(met.out.find(": объектов 7,"), std::string::npos) << met.out;
    EXPECT_NE(met.out.find("Сведено концов линий у рамок: 8, соединено линий: 2\n"),
              std::string::npos)
        << met.out;

    // A missing, zero, negative or non-numeric distance is a fault of the command line, hence
    // status 2. No valid run writes ef.bim, so if it exists one of these runs made it.
    for (const char* bad : {" --snap", " --snap 0", " --snap -1", " --snap x"}) {
        const auto r = test::RunShell(cli + "'" + dir.file("ef.bim") + "'" + maps + bad, scratch.path);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_FALSE(std::filesystem::exists(dir.file("ef.bim"))) << bad;
    }
}

}  // namespace
}  // namespace travik
