// Joining adjacent maps: bounds, objects and names in map order, the counter, and every
// refusal leaving the disk as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "model/Join.h"
#include "platform/Error.h"
#include "tests/MemoryLimit.h"
#include "tests/TempDir.h"
#include "tests/model/SheetMaps.h"

namespace travik {
namespace {

namespace fs = std::filesystem;
using test::FileText;
using test::SheetSpec;
using test::TempDir;
using test::WriteSheet;

// Joins small sheets written to a temporary folder and checks the joined map in memory, the files
// it leaves on disk and the folder after a refused join. The Join fixture writes a west and an
// east sheet before each of its tests, and a test adds the sheets its own case needs. Lists are
// reduced to strings, so one comparison covers both content and order. Tests of failure photograph
// the folder after their inputs are prepared and again after the join, so preparation must come
// before the first picture.
std::vector<std::string> Texts(const ObjectListT& list) {
    std::vector<std::string> out;
    for (const auto& o : list) out.push_back(o->Text);
    return out;
}

// Repeated names stay in the result, so a name taken twice by a join would show as an extra entry.
std::vector<std::string> Names(const NameListT& list) {
    std::vector<std::string> out;
    for (const auto& n : list) out.push_back(n->OldName);
    return out;
}

// Every file of the folder with its bytes, to show that a refusal changed nothing.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    // Keyed by file name, because a directory is listed in no fixed order. Comparing two of these
    // maps reveals an added, a removed or a changed file.
    std::map<std::string, std::string> files;
    // The walk does not go into subfolders; a folder is recorded by a marker in place of bytes.
    for (const auto& e : fs::directory_iterator(dir))
        files[e.path().filename().string()] =
            e.is_directory() ? std::string("<folder>") : FileText(e.path().string());
    return files;
}

class Join : public ::testing::Test {
protected:
    // Must stay declared before west and east: members are initialised in declaration order, and
    // both paths are made from it.
    TempDir dir;
    // Paths without an extension; the tests append ".orm", ".bim" or ".nzm" to reach one file of a
    // sheet.
    std::string west = dir.file("west"), east = dir.file("east");

    void SetUp() override {
        // Meets the east sheet at 2000. It differs from it in AxialMeridian and CoordKind, so a
        // test can tell which map a joined value came from.
        WriteSheet(west, "w", {.North = 1000, .South = 0, .East = 2000, .West = 1000,
                               .AxialMeridian = 1.2, .CoordKind = 2, .Numbers = {0, 1},
                               .Names = {}, .WithNames = false});
        // Numbers 0 and 1 occur in both sheets, so the joined list holds repeated numbers.
        WriteSheet(east, "e", {.North = 1000, .South = 0, .East = 3000, .West = 2000,
                               .AxialMeridian = 0.7, .CoordKind = 1, .Numbers = {0, 1, 2},
                               .Names = {"Лесная", "Озёрная"}});
    }
};

TEST_F(Join, BoundsObjectsAndNamesFollowTheMapsInOrder) {
    const std::string out = dir.file("both.bim");
    JoinedMap j = JoinMaps({west + ".orm", east + ".orm"}, out);

    // X runs north and Y runs east: the Y ranges 1000 to 2000 and 2000 to 3000 become 1000 to
    // 3000, while both sheets share X from 0 to 1000.
    EXPECT_EQ(j.Orientation.XMax, 1000);
    EXPECT_EQ(j.Orientation.XMin, 0);
    EXPECT_EQ(j.Orientation.YMax, 3000);
    EXPECT_EQ(j.Orientation.YMin, 1000);
    EXPECT_EQ(j.Orientation.OrnState, 1);
    EXPECT_EQ(j.Orientation.AxialMeridian, 1.2);  // the first map's
    EXPECT_EQ(j.Orientation.CoordKind, 1);        // the last map's
    EXPECT_EQ(j.Orientation.PixelSize, 0.5 + 2000 / 1e6);
    EXPECT_EQ(Texts(j.Map.ObjectList),
              (std::vector<std::string>{"w:0", "w:1", "e:0", "e:1", "e:2"}));
    // The largest number is 2, but five objects were joined, so the count decides.
    EXPECT_EQ(j.Map.ObjectCounter, 5);
    EXPECT_EQ(Names(j.Map.NameList), (std::vector<std::string>{"Лесная", "Озёрная"}));
    // The west sheet was written with WithNames off, and that brings no message, unlike a map file
    // that does not exist.
    EXPECT_TRUE(j.Messages.empty());
    EXPECT_EQ(j.Map.MapFileName, out);

    // What was written reads back as what was joined.
    const OrientationRecord rec = ReadOrientationFile(dir.file("both.orm"));
    // Comparing the encoded records checks what the format stores, field by field, in one step.
    EXPECT_EQ(EncodeOrientationRecord(rec), EncodeOrientationRecord(j.Orientation));
    MapState back;
    ReadMapFile(back, out);
    EXPECT_EQ(Texts(back.ObjectList), Texts(j.Map.ObjectList));
    EXPECT_EQ(back.ObjectCounter, 5);
    // Names live in their own file and are read into the same state after the objects.
    ReadNamesFile(back, dir.file("both.nzm"));
    EXPECT_EQ(Names(back.NameList), Names(j.Map.NameList));
}

TEST_F(Join, BoundsCoverMapsInAnyOrderAndPosition) {
    const std::string north = dir.file("north"), south = dir.file("south");
    WriteSheet(north, "n", {.North = 5000, .South = 4000, .East = 900, .West = 100,
                            .Numbers = {3}, .Names = {}});
    WriteSheet(south, "s", {.North = 4000, .South = -200, .East = 700, .West = -50,
                            .Numbers = {}, .Names = {}});
    // The expected bounds are the outermost edges over the listed maps. For east, north, west the
    // northern edge is max(1000, 5000, 1000) = 5000 and the western one min(2000, 100, 1000) =
    // 100. East alone must give 2000 in the west, which a minimum started from zero would miss.
    struct Case {
        std::vector<std::string> maps;
        double n, s, e, w;
    } cases[] = {
        {{north, south}, 5000, -200, 900, -50},
        {{south, north}, 5000, -200, 900, -50},
        {{east, north, west}, 5000, 0, 3000, 100},
        {{east}, 1000, 0, 3000, 2000},
    };
    for (const Case& c : cases) {
        const JoinedMap j = ReadJoinedMap(c.maps);
        EXPECT_EQ(j.Orientation.XMax, c.n) << c.maps.front();
        EXPECT_EQ(j.Orientation.XMin, c.s) << c.maps.front();
        EXPECT_EQ(j.Orientation.YMax, c.e) << c.maps.front();
        EXPECT_EQ(j.Orientation.YMin, c.w) << c.maps.front();
    }
}

TEST_F(Join, CounterIsNeverBelowTheLargestNumber) {
    struct Case {
        // These lists do not own their numbers. The arrays behind them live as long as the cases
        // array, so a Case must not outlive this test.
        std::initializer_list<int> a, b;
        int counter;
    } cases[] = {
        {{0, 1}, {0, 1, 2}, 5},   // the count when numbers repeat from map to map
        {{5, 40}, {2}, 40},       // the largest number when it is above the count
        {{}, {}, 0},
        {{}, {7}, 7},
    };
    // With 5, 40 and 2 there are three objects and the counter is 40; a single object numbered 7
    // gives 7, not 1.
    for (const Case& c : cases) {
        TempDir d;
        WriteSheet(d.file("a"), "a", {.North = 1, .Numbers = c.a, .Names = {}});
        WriteSheet(d.file("b"), "b", {.North = 1, .Numbers = c.b, .Names = {}});
        // Maps are named by ".bim" here, by ".orm" or without an extension in other tests; a join
        // takes any of these forms.
        const JoinedMap j = ReadJoinedMap({d.file("a.bim"), d.file("b.bim")});
        EXPECT_EQ(j.Map.ObjectCounter, c.counter);
    }
}

TEST_F(Join, AMapWithoutMapFileAddsNoObjectsAndSaysSo) {
    const std::string bare = dir.file("bare");
    // No ".bim" is written for this sheet, yet its orientation and names still take part: North
    // 1500 becomes the joined XMax, and its name keeps its place ahead of the east sheet's.
    WriteSheet(bare, "b", {.North = 1500, .Numbers = {9}, .Names = {"Поле"}, .WithMap = false});
    const JoinedMap j = JoinMaps({west, bare, east}, dir.file("all.bim"));
    EXPECT_EQ(Texts(j.Map.ObjectList),
              (std::vector<std::string>{"w:0", "w:1", "e:0", "e:1", "e:2"}));
    ASSERT_EQ(j.Messages.size(), 1u);
    EXPECT_EQ(j.Messages[0], "Файл " + bare + ".bim не существует");
    EXPECT_EQ(Names(j.Map.NameList), (std::vector<std::string>{"Поле", "Лесная", "Озёрная"}));
    EXPECT_EQ(j.Orientation.XMax, 1500);
}

TEST_F(Join, RefusalsWriteNothingAndKeepEveryInput) {
    const std::string broken = dir.file("broken"), noOrm = dir.file("noorm");
    // A complete sheet is written first and one file spoiled afterwards, so the refusal comes from
    // that file and not from a missing neighbour.
    WriteSheet(broken, "x", {.North = 1, .Numbers = {1}, .Names = {}});
    { std::ofstream(broken + ".bim", std::ios::binary | std::ios::trunc) << "not a map at all"; }
    WriteSheet(noOrm, "o", {.North = 1, .Numbers = {1}, .Names = {}});
    fs::remove(noOrm + ".orm");
    const std::string badNames = dir.file("badnames");
    WriteSheet(badNames, "n", {.North = 1, .Numbers = {1}, .Names = {}});
    { std::ofstream(badNames + ".nzm", std::ios::binary | std::ios::trunc) << "\x05garbage"; }

    // An output is refused when it names a file of an input, whatever its extension or spelling. A
    // path through ".." back into the same folder differs as text from the input's path but leads
    // to the same file.
    struct Case {
        const char* what;
        std::vector<std::string> maps;
        std::string out;
        std::string inMessage;  // part of the refusal's text
    } cases[] = {
        {"no map", {}, dir.file("j.bim"), "Не выбрано"},
        {"output is an input", {west, east}, east + ".bim", east},
        {"output is an input's orientation", {west, east}, west + ".orm", west},
        {"output spelled another way", {west, east},
         (dir.path / ".." / dir.path.filename() / "east.nzm").string(), "east"},
        {"orientation file missing", {west, noOrm}, dir.file("j.bim"), noOrm + ".orm"},
        {"malformed map file", {west, broken, east}, dir.file("j.bim"), broken + ".bim"},
        {"malformed names file", {west, badNames}, dir.file("j.bim"), badNames + ".nzm"},
    };
    const auto before = Snapshot(dir.path);
    for (const Case& c : cases) {
        try {
            JoinMaps(c.maps, c.out);
            ADD_FAILURE() << c.what << ": joined";
        } catch (const TravikError& e) {
            // The text must name the cause, usually the file at fault, so a refusal for some other
            // reason does not pass.
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos)
                << c.what << ": " << e.what();
        }
        EXPECT_EQ(Snapshot(dir.path), before) << c.what;
    }
}

// The joined map's three files are written as one: a join that fails on the way leaves no
// orientation of the new join beside the objects of an earlier one, and no file of its own.
TEST_F(Join, AJoinThatCannotBeWrittenLeavesTheFolderAsItWas) {
    const std::string earlier = dir.file("j.bim");
    // Leaves the three files of an earlier join in place, which the failing join to the same path
    // must not touch.
    JoinMaps({west}, earlier);
    const struct {
        const char* what;
        std::string out;
        // Runs before the snapshot, so the folder it creates belongs to the expected state.
        std::function<void()> prepare;
        bool fullDisk;
    } cases[] = {
        {"the disk full after the orientation", earlier, [] {}, true},
        {"a folder where the names file goes", dir.file("k.bim"),
         [this] { fs::create_directory(dir.file("k.nzm")); }, false},
    };
    for (const auto& c : cases) {
        c.prepare();
        const auto before = Snapshot(dir.path);
        const std::function<void()> join = [&] { JoinMaps({west, east}, c.out); };
        std::string result;
        // Both branches reduce the outcome to text beginning with "error: " on refusal, so one
        // check below serves them.
        if (c.fullDisk) {
            // Room for an orientation record, not for the objects of both maps.
            result = test::RunWithFullDisk(fs::file_size(west + ".orm") + 8, join);
        } else {
            try {
                join();
                result = "done";
            } catch (const TravikError& e) {
                result = std::string("error: ") + e.what();
            }
        }
        EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.what << ": " << result;
        EXPECT_EQ(Snapshot(dir.path), before) << c.what;
    }
}

// Every map of a join is read into memory and the joined map is built there before it is
// written. Whatever the memory left, a join is done or refused with the usual error, and a
// refused join writes nothing.
TEST_F(Join, AJoinBeyondTheMemoryLeftIsRefusedNotFatal) {
    if (!test::kCanLimitMemory) GTEST_SKIP() << "no address-space limit under a sanitizer";
    // Each object stores 20 vertices of 16 bytes, so the coordinates alone take 64 MB in the file,
    // and the join below reads this sheet twice.
    MapState big;
    for (int i = 0; i < 200000; ++i) {
        auto o = std::make_unique<TObj>();
        o->Number = i;
        o->Kind = KindLine;
        o->Vertices.assign(20, TXY{500, 1500});
        big.ObjectList.push_back(std::move(o));
    }
    WriteMapFile(big, west + ".bim");
    // Frees the objects, so the test does not hold them while the limited joins run.
    big.ObjectList.clear();
    const auto before = Snapshot(dir.path);
    // The limits go from too tight towards ample; the shift turns megabytes into bytes.
    for (size_t mb = 150; mb <= 500; mb += 50) {
        const std::string result = test::RunWithMemoryLimit(mb << 20, [&] {
            JoinMaps({west, west, east}, dir.file("j.bim"));
        });
        // Either outcome is accepted because the limit at which a join succeeds depends on the
        // platform. A crash gives neither text.
        EXPECT_TRUE(result == "done" || result.rfind("error: ", 0) == 0) << mb << " MB: " << result;
        if (result != "done") EXPECT_EQ(Snapshot(dir.path), before) << mb << " MB";
        // A successful join leaves files that would spoil the next comparison. Removing a file
        // that does not exist is no error, so this also works after a refusal.
        for (const char* ext : {".orm", ".bim", ".nzm"}) fs::remove(dir.file(std::string("j") + ext));
    }
}

TEST(JoinPath, TheFolderOfTheFirstMapAndTheTypedName) {
    EXPECT_EQ(JoinedMapPath({"/maps/a/k42.orm", "/maps/b/k43.orm"}, "общая"),
              "/maps/a/общая.bim");
    // An empty name or an empty choice of maps gives no path and is an error.
    EXPECT_THROW(JoinedMapPath({"/maps/a/k42.orm"}, ""), TravikError);
    EXPECT_THROW(JoinedMapPath({}, "x"), TravikError);
}

TEST(JoinPath, ChoicesBeyondTheThousandthAreLeftOut) {
    TempDir d;
    std::vector<std::string> maps;
    WriteSheet(d.file("one"), "o", {.North = 1, .Numbers = {1}, .Names = {}});
    // One sheet with one object is repeated, so the joined object count equals the number of maps
    // read.
    for (size_t i = 0; i < kMaxJoinedMaps; ++i) maps.push_back(d.file("one"));
    maps.push_back(d.file("missing"));  // would stop the join if it were read
    const JoinedMap j = ReadJoinedMap(maps);
    EXPECT_EQ(j.Map.ObjectList.size(), kMaxJoinedMaps);
}

}  // namespace
}  // namespace travik
