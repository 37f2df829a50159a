// travik-cli info, dump and check, run as a program on maps written into a temporary folder.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <set>

#include <QImage>
#include <QString>

#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/NodeFile.h"
#include "model/OrientationFile.h"
#include "model/Passport.h"
#include "tests/MemoryLimit.h"
#include "tests/NumberText.h"
#include "tests/cli/CliRun.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

using test::CliRun;
using test::Slurp;

// Runs the built travik-cli as a separate process through the shell and checks its exit status,
// its two output streams and the files it leaves. Each test gets a fresh folder; most fill it with
// WriteSampleMap, which saves a small map through the model's own writers, then call Cli and
// compare the answer with the sample's numbers. Expected values are thus tied to the sample: a
// change there must be carried into the counts, JSON fields and fault totals below. Later tests
// damage single files, cap memory or file size, or switch the locale to see how the commands
// behave.
class MapCommands : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        // The process id keeps test programs running at once apart, and the test name keeps tests
        // of one program apart.
        dir = fs::temp_directory_path() /
              ("travik-cli-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run never reaches TearDown, and process ids come round again, so leftovers
        // under the same name are cleared before the folder is made.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Only builds the path: nothing is created, and nothing is quoted. Callers put the single
    // quotes around it themselves when it goes into a shell line.
    std::string File(const std::string& name) const { return (dir / name).string(); }

    // `env` goes before the command, as "LC_ALL=C" would on a shell line.
    CliRun Cli(const std::string& args, const std::string& env = "") const {
        // The program is looked for in the parent of the data folder, so it has to be built there
        // before these tests run.
        const std::string exe = std::string(TRAVIK_DATA_DIR) + "/../travik-cli";
        const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
        // `env` and `args` reach the shell as they are, which lets a test pass whole statements
        // such as "ulimit -v 1048576;" ahead of the program. The redirections bind to the last
        // command only, so what such statements print is not captured.
        std::string cmd = env + " '" + exe + "' " + args + " >'" + out.string() + "' 2>'" +
                          err.string() + "'";
        int rc = std::system(cmd.c_str());
        CliRun r;
        // -1 is no possible exit status, so a shell ended by a signal, or never started, cannot
        // pass for a status a test expects.
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }

    // A small map: a line tied to nodes 0 and 1, an area, a point and a composite area.
    void WriteSampleMap(const std::string& base) const {
        // `base` is a path without extension. Five files are written beside each other: .bim,
        // .nzm, .uzl, .orm and .psp. No .dor is made, and the info tests count on its being
        // absent.
        Workspace ws;
        MapState& m = ws.map;
        // Numbers the object by its place in the list, 0 to 3 here. The list holds pointers, so
        // the returned reference stays good when later objects are added.
        auto add = [&](std::uint8_t kind, std::vector<TXY> v) -> TObj& {
            auto o = std::make_unique<TObj>();
            o->Number = static_cast<int>(m.ObjectList.size());
            o->Kind = kind;
            o->Vertices = std::move(v);
            m.ObjectList.push_back(std::move(o));
            return *m.ObjectList.back();
        };
        TObj& line = add(KindLine, {{6000000.1, 7500000.2}, {6000010, 7500010}});
        // The ends name nodes 0 and 1 of the node list below, whose coordinates repeat the line's
        // two vertices. The check command must find both nodes for the map to count as sound.
        line.StartNode = 0;
        line.EndNode = 1;
        line.Text = "дорога \"старая\"";
        TChars c;
        c.CharKind = 1;
        c.CharText = "12;";
        // The sum is a double that differs from 0.3 in its last bits, so a dump that rounds its
        // digits shows up.
        c.X1 = 0.1 + 0.2;
        c.FontName = "Arial";
        line.Chars.push_back(c);
        add(KindArea, {{0, 0}, {0, 10}, {10, 10}, {0, 0}}).SemCode = 3681;
        add(KindPoint, {{5, 5}}).SemCode = 50;
        add(KindComposite, {{1, 1}, {1, 2}, {2, 2}, {1, 1}});
        // Deliberately unlike the four objects in the list: a command that printed the list's size
        // in place of the stored counter would give 4 and be caught.
        m.ObjectCounter = 7;
        m.NodeCount = 2;
        m.NodeList.push_back(std::make_unique<TUzel>(TUzel{0, 6000000.1, 7500000.2, -1, {}}));
        m.NodeList.push_back(std::make_unique<TUzel>(TUzel{1, 6000010, 7500010, -1, {}}));
        auto n = std::make_unique<TNazv>();
        n->OldName = "Сосновка";
        n->Points = {{1, 2}, {3, 4}};
        m.NameList.push_back(std::move(n));
        WriteMapFile(m, base + ".bim");
        WriteNamesFile(m, base + ".nzm");
        WriteNodeFile(m, base + ".uzl");
        OrientationRecord rec;
        rec.XMax = 6000100;
        rec.StretchX = 1;
        WriteOrientationFile(base + ".orm", rec);
        WritePassportFile(base + ".psp", DefaultPassport());
    }
};

TEST_F(MapCommands, EveryCommandAnswersHelpOnStdoutWithStatusZero) {
    for (const char* cmd : {"info", "dump", "check"}) {
        CliRun r = Cli(std::string(cmd) + " --help");
        EXPECT_EQ(r.status, 0) << cmd;
        // rfind with position 0 can match only at the start, so the usage line must be the very
        // first thing printed.
        EXPECT_EQ(r.out.rfind(std::string("Использование: travik-cli ") + cmd, 0), 0u) << cmd << r.out;
    }
    CliRun top = Cli("--help");
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("check"), std::string::npos);
}

// Only a nonzero status is asked for, not which one. Standard output must stay empty, so that a
// script reading it never takes an error text for data.
TEST_F(MapCommands, BadInvocationsFailOnStderr) {
    struct Case {
        const char* args;
        const char* inErr;
    } cases[] = {
        {"", "Использование"},
        {"nosuch", "неизвестная команда 'nosuch'"},
        {"info", "не хватает аргументов"},
        {"dump a.bim b.bim", "лишний аргумент 'b.bim'"},
        {"info missing.bim", "не существует"},
        {"dump missing.bim", "не существует"},
    };
    for (const Case& c : cases) {
        CliRun r = Cli(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST_F(MapCommands, InfoCountsKindsNamesNodesAndCounters) {
    WriteSampleMap(File("s"));
    CliRun r = Cli("info '" + File("s.bim") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The newline closing each expected text pins the whole number: "объектов: 4" alone would also
    // match 40. The 11 vertices are 2 of the line, 4 of the area, 1 of the point and 4 of the
    // composite.
    for (const char* line :
         {"объектов: 4\n", "  точечных: 1\n", "  линейных: 1\n", "  площадных: 1\n",
          "  составных: 1\n", "вершин: 11\n", "названий: 1\n", "узлов: 2\n", "ObjectCounter: 7\n",
          "NodeCount: 2\n", "s.dor: нет\n", "s.psp: есть\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// Every "key=value" of the document's objects at any depth, values as JSON writes them.
void Flatten(const QJsonValue& v, std::set<std::string>& out) {
    // Elements of an array have no key, so plain numbers inside one, such as the coordinates in
    // Vertices, are dropped; objects inside it are still walked.
    if (v.isArray())
        for (const QJsonValue& e : v.toArray()) Flatten(e, out);
    if (!v.isObject()) return;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonValue& e = it.value();
        if (e.isObject() || e.isArray()) {
            Flatten(e, out);
            continue;
        }
        // A JSON document holds only an array or an object at its top, so a lone value is wrapped
        // in an array and the brackets are cut off again: 0 becomes "[0]" and then "0", an empty
        // text becomes two quote marks.
        QJsonArray one{e};
        const QByteArray text = QJsonDocument(one).toJson(QJsonDocument::Compact);
        // Equal pairs from different objects fall together in the set, so a hit says that some
        // record has the value, not which one.
        out.insert(it.key().toStdString() + "=" + text.mid(1, text.size() - 2).toStdString());
    }
}

// Compares without tolerance, and tells 0.0 from -0.0, which == would not.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(MapCommands, DumpWritesTheRecordsFieldsWithExactDoubles) {
    WriteSampleMap(File("s"));
    CliRun r = Cli("dump '" + File("s.bim") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
    const QJsonObject j = doc.object();
    EXPECT_EQ(j["ObjectCounter"].toInt(), 7);
    EXPECT_EQ(j["NodeCount"].toInt(), 2);
    const QJsonArray objects = j["Objects"].toArray();
    ASSERT_EQ(objects.size(), 4);
    const QJsonObject first = objects[0].toObject();
    EXPECT_EQ(first["Number"].toInt(), 0);
    EXPECT_EQ(first["Text"].toString(), QString("дорога \"старая\""));
    const QJsonObject chars = first["Chars"].toArray()[0].toObject();
    EXPECT_EQ(chars["CharKind"].toInt(), 1);
    EXPECT_EQ(chars["CharText"].toString(), "12;");
    EXPECT_EQ(chars["Placement"].toInt(), 0);
    // 0.1 + 0.2 is not 0.3: the printed digits must give back the same double.
    EXPECT_TRUE(SameBits(chars["X1"].toDouble(), 0.1 + 0.2)) << chars["X1"].toDouble();
    const QJsonArray v = first["Vertices"].toArray();
    ASSERT_EQ(v.size(), 2);
    EXPECT_TRUE(SameBits(v[0].toArray()[0].toDouble(), 6000000.1));
    EXPECT_TRUE(SameBits(v[0].toArray()[1].toDouble(), 7500000.2));
    EXPECT_EQ(v[1].toArray(), (QJsonArray{6000010, 7500010}));
    const QJsonObject name = j["Names"].toArray()[0].toObject();
    EXPECT_EQ(name["OldName"].toString(), QString("Сосновка"));
    EXPECT_EQ(name["NewName"].toString(), "");
    EXPECT_EQ(name["PointCount"].toInt(), 2);
    EXPECT_EQ(name["Points"].toArray(), (QJsonArray{QJsonArray{1, 2}, QJsonArray{3, 4}}));
    EXPECT_EQ(name["FontName"].toString(), "");
    const QJsonObject node = j["Nodes"].toArray()[0].toObject();
    EXPECT_EQ(node["Number"].toInt(), 0);
    EXPECT_TRUE(SameBits(node["X"].toDouble(), 6000000.1));
    EXPECT_TRUE(SameBits(node["Y"].toDouble(), 7500000.2));
    EXPECT_EQ(node["LinkCount"].toInt(), -1);
    EXPECT_EQ(j["Orientation"].toObject()["XMax"].toDouble(), 6000100);
    std::set<std::string> fields;
    Flatten(j, fields);
    // Many of these fields are never set by WriteSampleMap, so their defaults must survive being
    // written to the files and read back. A changed default in the model shows up here.
    for (const char* key :
         {"StartNode=0",    "EndNode=1",    "Kind=2",         "SemCode=0",
          "Figure=0",       "Layer=-1",     "PenColor=0",     "PenStyle=0",
          "PenWidth=1",     "BrushStyle=0", "BrushColor=0",   "Reserved=-1",
          "Width=0",        "Elevation=0",  "ExtraText=\"\"", "FontBold=0",
          "FontItalic=0",   "FontColor=0",  "FontSize=0",     "NameLayer=-1",
          "ReservedFlag=0", "StretchX=1"})
        EXPECT_TRUE(fields.count(key)) << key;
    // A document a line, as every JSON the commands print.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST_F(MapCommands, InfoJsonHoldsWhatTheTextSays) {
    WriteSampleMap(File("s"));
    CliRun r = Cli("info --json '" + File("s.bim") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const QJsonObject j = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    // Text that does not parse gives a null document, whose object is empty, so this also stands
    // for the parse check.
    ASSERT_FALSE(j.isEmpty()) << r.out;
    EXPECT_EQ(j["Map"].toString().toStdString(), File("s.bim"));
    EXPECT_EQ(j["Objects"].toInt(), 4);
    const QJsonObject kinds = j["Kinds"].toObject();
    for (const char* kind : {"Point", "Line", "Area", "Composite"})
        EXPECT_EQ(kinds[kind].toInt(), 1) << kind;
    EXPECT_EQ(kinds["Other"].toInt(), 0);
    EXPECT_EQ(j["Vertices"].toInt(), 11);
    EXPECT_EQ(j["Names"].toInt(), 1);
    EXPECT_EQ(j["Nodes"].toInt(), 2);
    EXPECT_EQ(j["ObjectCounter"].toInt(), 7);
    EXPECT_EQ(j["NodeCount"].toInt(), 2);
    EXPECT_EQ(j["Bounds"].toObject()["XMax"].toDouble(), 6000100);
    EXPECT_TRUE(j["Extent"].isObject());
    // Keyed by path, so a file listed twice would leave fewer than 6 entries. The lookups use
    // at(), which throws for a path that is not listed instead of quietly adding it as absent.
    std::map<std::string, bool> present;
    for (const QJsonValue& f : j["Files"].toArray())
        present[f["Path"].toString().toStdString()] = f["Present"].toBool();
    EXPECT_EQ(present.size(), 6u);
    EXPECT_TRUE(present.at(File("s.psp")));
    EXPECT_FALSE(present.at(File("s.dor")));
}

TEST_F(MapCommands, CheckPassesASoundMapAndNamesEachFaultyFile) {
    WriteSampleMap(File("s"));
    CliRun ok = Cli("check '" + File("s.bim") + "'");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(ok.err.empty()) << ok.err;

    // Cut the map file inside its last record, spoil the node file, drop the orientation.
    std::string bim = Slurp(File("s.bim"));
    // The content was read beforehand because opening the stream empties the file. The unnamed
    // stream is closed at the end of the statement, so the bytes are on file before the command
    // starts.
    std::ofstream(File("s.bim"), std::ios::binary) << bim.substr(0, bim.size() - 3);
    std::ofstream(File("s.uzl"), std::ios::binary) << std::string(30, '\x01');
    fs::remove(File("s.orm"));
    CliRun bad = Cli("check '" + File("s.bim") + "'");
    EXPECT_EQ(bad.status, 1);
    for (const char* file : {"s.bim", "s.uzl", "s.orm"})
        EXPECT_NE(bad.err.find(File(file) + ": "), std::string::npos) << file << "\n" << bad.err;
    EXPECT_NE(bad.err.find("Нет файла " + File("s.orm")), std::string::npos) << bad.err;
    // One fault for each spoiled file and no more: the line's ties to nodes 0 and 1 must not be
    // counted as well when the node file itself cannot be read.
    EXPECT_NE(bad.err.find("ошибок: 3"), std::string::npos) << bad.err;
}

// Files too large for the memory left are faults of their own: each is named, and the
// files after it are checked all the same.
TEST_F(MapCommands, CheckNamesAFileTooLargeForMemoryAndChecksTheRest) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    WriteSampleMap(File("s"));
    for (const char* big : {"s.nzm", "s.bim"}) {
        // Written afresh each round, since the round before removed its oversized file and the
        // other four must be whole again.
        WriteSampleMap(File("s"));
        // 3 GiB against the 1 GiB of address space left by the limit below (1048576 KiB), so the
        // file cannot be held in memory. Being sparse, it takes hardly any disk. The ull suffix
        // matters: 3 << 30 overflows an int.
        test::MakeSparseFile(File(big), 3ull << 30);
        // The limit is set in the shell that Cli starts, so it binds that shell and the command
        // but not the test program.
        CliRun r = Cli("check '" + File("s.bim") + "'", "ulimit -v 1048576;");
        EXPECT_EQ(r.status, 1) << big;
        EXPECT_NE(r.err.find(File(big) + ": недостаточно памяти для чтения файла"), std::string::npos)
            << big << "\n" << r.err;
        EXPECT_NE(r.err.find("ошибок: 1"), std::string::npos) << big << "\n" << r.err;
        for (const char* other : {"s.bim", "s.orm", "s.nzm", "s.uzl", "s.psp"})
            if (std::string(other) != big)
                EXPECT_NE(r.out.find(File(other) + ": в порядке"), std::string::npos)
                    << other << "\n" << r.out;
        fs::remove(File(big));
    }
}

TEST_F(MapCommands, CheckReportsTiesToNodesTheNodeFileLacks) {
    WriteSampleMap(File("s"));
    Workspace ws;
    // Only node 0 remains in the node file, while the line in the untouched .bim still ends at
    // node 1.
    ws.map.NodeList.push_back(std::make_unique<TUzel>(TUzel{0, 1, 2, -1, {}}));
    WriteNodeFile(ws.map, File("s.uzl"));
    CliRun r = Cli("check '" + File("s.bim") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("привязан к узлу 1"), std::string::npos) << r.err;
}

// A Russian desktop formats numbers with a comma; what the commands print and write must
// not depend on it.
TEST_F(MapCommands, EveryCommandGivesTheSameBytesOnARussianDesktop) {
    // Opened only to learn whether the locale exists; the test's own locale is not changed. Were
    // it missing, the command could fall back to the C locale and both runs would agree without
    // proving anything.
    locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", nullptr);
    ASSERT_NE(russian, locale_t{}) << "the ru_RU.UTF-8 locale is not installed (scripts/deps)";
    freelocale(russian);
    WriteSampleMap(File("s"));
    const std::string map = "'" + File("s.bim") + "'";
    const std::string png = File("s.png");
    std::ofstream(File("s.bmp")) << "BM";  // only its name counts: the world file goes beside it
    // These are labels for the cases, not all command names: "sheet-json" runs sheet with --json.
    const char* commands[] = {
        "info", "dump", "check", "render", "geo2gk", "gk2geo", "sheet", "sheet-json", "worldfile",
    };
    for (const char* name : commands) {
        const std::string command = name;
        std::string args;
        if (command == "render") args = "render " + map + " --out '" + png + "' --width 300";
        else if (command == "geo2gk") args = "geo2gk --lon0 39 55.75 37.6";
        else if (command == "gk2geo") args = "gk2geo 4433921.0 12243793.6";
        else if (command == "sheet") args = "sheet --system 1942 --scale 10000 K-42-144-Г-г-4";
        else if (command == "sheet-json") args = "sheet --system 1963 --scale 100000 25-41 --json";
        else if (command == "worldfile") args = "worldfile " + map + " --raster '" + File("s.bmp") + "'";
        else args = command + " " + map;
        struct Seen {
            CliRun run;
            std::string file;  // what the command wrote besides its output, if anything
        } seen[2];
        const char* envs[] = {"LC_ALL=C", "LC_ALL=ru_RU.UTF-8"};
        for (int i = 0; i < 2; ++i) {
            // Removed before each run, or a picture left by render would be taken for the output
            // of the commands after it, or of the second locale.
            fs::remove(png);
            fs::remove(File("s.bpw"));
            seen[i].run = Cli(args, envs[i]);
            if (fs::exists(png)) seen[i].file = Slurp(png);
            if (fs::exists(File("s.bpw"))) seen[i].file = Slurp(File("s.bpw"));
        }
        EXPECT_EQ(seen[0].run.status, seen[1].run.status) << args;
        EXPECT_EQ(seen[0].run.out, seen[1].run.out) << args;
        EXPECT_EQ(seen[0].run.err, seen[1].run.err) << args;
        EXPECT_EQ(seen[0].file, seen[1].file) << args;
        // Two runs failing alike would pass the comparisons above, so the second must also have
        // printed or written something.
        EXPECT_FALSE(seen[1].run.out.empty() && seen[1].file.empty()) << args << seen[1].run.err;
    }
}

}  // namespace
}  // namespace travik

namespace travik {
namespace {

TEST_F(MapCommands, RenderWritesTheSamePixelsAtEveryCompressionLevel) {
    WriteSampleMap(File("m"));
    std::map<int, std::uintmax_t> sizes;
    QImage first;
    for (const int level : {0, 1, 6, 9}) {
        const std::string png = File("l" + std::to_string(level) + ".png");
        CliRun r = Cli("render '" + File("m.bim") + "' --width 600 --compression " +
                       std::to_string(level) + " --out '" + png + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull());
        // The first level's picture, at level 0, becomes the reference for the other three.
        if (first.isNull())
            first = img;
        else
            EXPECT_EQ(img, first) << "level " << level;
        sizes[level] = fs::file_size(png);
    }
    // Level 0 stores the rows as they are; each higher level packs them at least as small.
    EXPECT_GT(sizes[0], sizes[1] * 4);
    EXPECT_GE(sizes[1], sizes[6]);
    EXPECT_GE(sizes[6], sizes[9]);
    // Without the option, the fast level.
    const std::string plain = File("plain.png");
    ASSERT_EQ(Cli("render '" + File("m.bim") + "' --width 600 --out '" + plain + "'").status, 0);
    // An equal file size shows that the default is level 1.
    EXPECT_EQ(fs::file_size(plain), sizes[1]);
    // 10 and -1 lie just outside the accepted 0 to 9, and x is no number. Status 2 marks a bad
    // argument, apart from the 1 of a command that fails in its work.
    for (const char* bad : {"10", "-1", "x"}) {
        CliRun r = Cli("render '" + File("m.bim") + "' --compression " + bad + " --out '" +
                       File("bad.png") + "'");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--compression"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace travik

namespace travik {
namespace {

// The picture is put in place whole: a write that fails on the way (a full disk, here a
// file-size limit) leaves the older picture as it was and nothing beside it, and the
// command fails; a FIFO of that name is written to, the picture going to its reader, and
// stays a FIFO.
TEST_F(MapCommands, RenderReplacesThePictureWholeOrNotAtAll) {
    WriteSampleMap(File("m"));
    const std::string png = File("m.png");
    const std::string args = "render '" + File("m.bim") + "' --width 600 --out '" + png + "'";
    ASSERT_EQ(Cli(args).status, 0);
    const std::string good = Slurp(png);
    // The limit of 4 blocks below is at most 4096 bytes, whether the shell counts blocks of 512 or
    // 1024. A smaller picture could fit under it, and the write would not fail.
    ASSERT_GT(good.size(), 4096u);
    auto names = [&] {
        std::vector<std::string> out;
        // The std files are Cli's own captured output, not something render left. Sorting is
        // needed because a folder is listed in no set order.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("std", 0) != 0)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> before = names();

    // Going over a file-size limit raises SIGXFSZ, which by default ends the process. Ignored in
    // the shell, it stays ignored in the command, whose write then fails with an error it can
    // report and clean up after.
    const CliRun full = Cli(args, "trap '' XFSZ; ulimit -f 4;");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find(png), std::string::npos) << full.err;
    EXPECT_TRUE(full.out.empty()) << full.out;
    // Compared inside EXPECT_TRUE so that a failure does not print the binary pictures.
    EXPECT_TRUE(Slurp(png) == good) << "the earlier picture was replaced";
    EXPECT_EQ(names(), before);

    const std::string fifo = File("fifo.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string read = File("read.png");
    // Opening a FIFO for writing waits for a reader, so cat is started in the background first,
    // and timeout ends the command if it hangs. The copy gets its final name only after cat has
    // seen the end of the data, so read.png is complete once it exists.
    const CliRun r = Cli("render '" + File("m.bim") + "' --width 600 --out '" + fifo + "'",
                         "(cat '" + fifo + "' > '" + read + ".part' && mv '" + read + ".part' '" +
                             read + "') & timeout 60");
    EXPECT_EQ(r.status, 0) << r.err;
    // The background reader may finish after the command has returned, so it is given up to 500
    // waits of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(read); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(Slurp(read) == good);
}

}  // namespace
}  // namespace travik
