// The classifier editor's rules without its window: the grid and the picture it composes,
// the new classifier line, the pictures held while editing, storing a picture in a pictures
// file (replacing, declining, the 900 pictures that are drawn), stepping, saving and loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "symbology/Classifier.h"
#include "symbology/ClassifierEditor.h"
#include "tests/TempDir.h"
#include "tests/symbology/PictureRecords.h"

namespace travik {
namespace {

using test::Picture;
using test::TempDir;
using Stored = ClassifierEditor::Stored;
using StepResult = ClassifierEditor::StepResult;

// Pictures of codes 1000, 1001, ... with one pixel each.
std::vector<PictureRecord> Pictures(int n, int firstCode = 1000) {
    std::vector<PictureRecord> v;
    // x runs through the grid's 15 columns and starts again: i = 0 gives -4, i = 14 gives 10, i =
    // 15 gives -4. All pixels therefore stay inside the grid however large n is, and the codes
    // tell the records apart.
    for (int i = 0; i < n; ++i) v.push_back(Picture(firstCode + i, {{i % 15 - 4, 3}}));
    return v;
}

void WriteRecords(const std::string& path, const std::vector<PictureRecord>& records) {
    const Bytes b = WritePictureRecords(records);
    // The file is opened without append, so earlier contents are dropped. The stream is a
    // temporary, closed at the end of the statement, so the bytes can be read back right after the
    // call.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
}

std::vector<PictureRecord> ReadRecords(const std::string& path) {
    return ReadPictureRecords(ReadWholeFile(path), path);
}

TEST(PictureGridCells, PressesInsideTheGridPickTheirCellAndOthersNone) {
    // Cells are 10 pixels wide, the first starting after x = 20 and y = 10. A line between two
    // cells belongs to the higher one, so (30, 20) is cell (2, 2), while the outer lines x = 20, x
    // = 170, y = 10 and y = 160 belong to none.
    const struct {
        int x, y;
        std::optional<GridCell> cell;
    } cases[] = {
        {21, 11, GridCell{1, 1}},    {29, 19, GridCell{1, 1}},   {30, 20, GridCell{2, 2}},
        {95, 85, GridCell{8, 8}},    {169, 159, GridCell{15, 15}}, {20, 50, std::nullopt},
        {170, 50, std::nullopt},     {50, 10, std::nullopt},     {50, 160, std::nullopt},
        {5, 5, std::nullopt},        {180, 165, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GridCellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
    // The fill point of a cell lies inside it and picks it again; the anchor's is (95, 85).
    EXPECT_EQ(CellFillPoint(kAnchorCell), (TGn{95, 85}));
    // Two opposite corners and one cell off the diagonal: with (3, 12) a mix-up of columns and
    // rows would show, which the corners cannot reveal.
    for (GridCell cell : {GridCell{1, 1}, GridCell{15, 15}, GridCell{3, 12}}) {
        const TGn p = CellFillPoint(cell);
        EXPECT_EQ(GridCellAt(p.x, p.y), cell);
    }
}

TEST(PictureGridCells, ComposingScansColumnByColumnAndTheRecordGivesTheCellsBack) {
    PictureGrid grid;
    // The cells are set out of order on purpose, so that the order in the record below can only
    // come from the scan.
    for (GridCell c : {GridCell{2, 5}, GridCell{1, 9}, GridCell{1, 3}, GridCell{15, 15},
                       GridCell{8, 8}})
        EXPECT_TRUE(grid.Toggle(c));
    // Toggle returns the new state of the cell. Set and then cleared, (4, 4) must leave no pixel
    // (-1, -1) in the record.
    EXPECT_TRUE(grid.Toggle({4, 4}));
    EXPECT_FALSE(grid.Toggle({4, 4}));  // a second press clears it
    const PictureRecord rec = grid.Compose(2131, 0x00FF00);
    // A cell number less 5 is the pixel coordinate: (1, 3) becomes (-4, -2), the anchor (8, 8)
    // becomes (3, 3) and (15, 15) becomes (10, 10). Columns go first, rows within them.
    EXPECT_EQ(rec, Picture(2131, {{-4, -2}, {-4, 4}, {-3, 0}, {3, 3}, {10, 10}}, 0x00FF00));
    EXPECT_EQ(PictureGrid::FromRecord(rec), grid);

    // No cell set: a record of no pixels, which a pictures file finds and draws as nothing.
    EXPECT_EQ(PictureGrid().Compose(7, 0).Count, 0);
    PictureGrid full;
    for (int i = 1; i <= 15; ++i)
        for (int j = 1; j <= 15; ++j) full.Set({i, j}, true);
    // 15 x 15 cells give 225 pixels, the most a record may have; readers skip a record that claims
    // more.
    EXPECT_EQ(full.Compose(7, 0).Count, 225);
}

TEST(PicturePreview, ComposedAndStoredPicturesArePlottedAtTheirOwnOrigins) {
    const PictureRecord rec = Picture(1, {{3, 3}, {-4, 10}});
    // A composed picture is plotted from (25, 25), each coordinate multiplied by the scale: at
    // scale 3 the pixel (-4, 10) falls on 25 - 12 = 13 and 25 + 30 = 55.
    EXPECT_EQ(ComposedPreviewPoints(rec, 1), (std::vector<TGn>{{28, 28}, {21, 35}}));
    EXPECT_EQ(ComposedPreviewPoints(rec, 3), (std::vector<TGn>{{34, 34}, {13, 55}}));
    // A stored picture is scaled about its anchor pixel (3, 3), which stays at (41, 41) at either
    // scale. At scale 5 the pixel (-4, 10) lies 7 pixels to each side of it: 41 - 35 = 6 and 41 +
    // 35 = 76.
    EXPECT_EQ(StoredPreviewPoints(rec, 1), (std::vector<TGn>{{41, 41}, {34, 48}}));
    EXPECT_EQ(StoredPreviewPoints(rec, 5), (std::vector<TGn>{{41, 41}, {6, 76}}));
}

TEST(ClassifierEditorEntry, TheNewLineReadsBackAsTheStyleItWasMadeOf) {
    ClassifierEntry e;
    e.Name = "Колодец";
    // Blanks around the number are accepted, so the line below holds the bare code.
    e.Code = *ParseCodeBox(" 5301 ");
    e.PenColor = 255;
    e.PenWidth = 2;
    e.PenStyle = 2;    // dot
    e.BrushStyle = 1;  // clear
    e.BrushColor = 16777215;
    const std::string line = FormatClassifierLine(e);
    // The styles are written with other numbers than the entry holds: pen style 2 becomes 3 in the
    // line and brush style 1 becomes 8. Parsing turns them back, which the checks below confirm.
    EXPECT_EQ(line, "Колодец;5301;255;2;3;8;16777215;");
    const ClassifierEntry back = ParseClassifierLine(line);
    EXPECT_EQ(back.PenStyle, 2);
    EXPECT_EQ(back.Code, 5301);
    EXPECT_EQ(back.Style(), e.Style());
}

TEST(ClassifierEditorEntry, BoxesThatCannotMakeALineAreRefused) {
    const struct {
        const char *name, *code;
        bool ok;
    } cases[] = {
        {"Колодец", "5301", true}, {"Колодец", " -7 ", true},     {"", "12", true},
        {"Колодец", "", false},    {"Колодец", "53а1", false},     {"Колодец", "1.5", false},
        {"Колодец", "99999999999", false}, {"Кол;одец", "5301", false}, {"Дом ☃", "1", false},
    };
    // CheckEntryBoxes returns a message, and an empty one means accepted. An empty name and a
    // negative code pass. A semicolon in the name is refused because it separates the fields of a
    // line, "53а1" has a Cyrillic letter in it, and 99999999999 does not fit 32 bits.
    for (const auto& c : cases)
        EXPECT_EQ(CheckEntryBoxes(c.name, c.code).empty(), c.ok) << c.name << " " << c.code;
    EXPECT_EQ(CheckEntryBoxes("Колодец", "x"), kCodeNotInteger);
}

TEST(ClassifierEditorEntry, SearchComparesTheCodeFieldAsAnInteger) {
    const std::vector<std::string> lines = {"Реки;3101;0;1;1;8;0;", "Дороги; 41;255;1;1;8;0;",
                                            "Плохая;41x;0;1;1;8;0;", "Без кода",
                                            "Тропы;41;0;1;2;8;0;"};
    // " 41" counts as 41, while "41x" and a line without a code field are passed over without an
    // error. The matches come back as whole lines, unchanged and in their order.
    EXPECT_EQ(LinesWithCode(lines, 41),
              (std::vector<std::string>{"Дороги; 41;255;1;1;8;0;", "Тропы;41;0;1;2;8;0;"}));
    EXPECT_TRUE(LinesWithCode(lines, 5).empty());
}

TEST(ClassifierEditorList, APictureOfACodeAlreadyHeldReplacesItAtTheEnd) {
    ClassifierEditor ed("");
    // The empty path means no pictures file; the held list works without one.
    ed.ZnakList = Pictures(3);  // 1000, 1001, 1002
    ed.Grid.Set({8, 8}, true);
    // Compose makes the record in Buffer from the grid, and AddToList puts Buffer into the list,
    // so the two are called in this order.
    ed.Compose(1001, 0x123456);
    EXPECT_TRUE(ed.AddToList());
    ASSERT_EQ(ed.ZnakList.size(), 3u);
    EXPECT_EQ(ed.ZnakList[0].Code, 1000);
    EXPECT_EQ(ed.ZnakList[1].Code, 1002);
    EXPECT_EQ(ed.ZnakList[2], Picture(1001, {{3, 3}}, 0x123456));
    ed.Compose(2000, 0);
    // The result tells whether a held picture was replaced. A new code gives false and lengthens
    // the list.
    EXPECT_FALSE(ed.AddToList());
    EXPECT_EQ(ed.ZnakList.size(), 4u);
    EXPECT_EQ(ed.ZnakList.back().Code, 2000);
}

// Storing into a file: what it becomes and what the editor says, for each kind of file.
TEST(ClassifierEditorStore, StoringAPictureInTheFile) {
    TempDir dir;
    const PictureRecord drawn = Picture(1005, {{3, 3}, {4, 3}}, 0x0000FF);
    // Only the first 900 records are searched. Pictures(950, 106) has code 1005 at record 1005 -
    // 106 = 899, the last one searched, so it is replaced; Pictures(1000, 100) has it at 905, so
    // it counts as absent and the file as full. For a refusal, Record is the number of records in
    // the file.
    const struct {
        const char* what;
        std::vector<PictureRecord> file;
        std::size_t trailingBytes;
        bool answer;
        Stored result;
        std::size_t record;
    } cases[] = {
        {"code not there: appended", Pictures(3), 0, true, Stored::Appended, 3},
        {"empty file", {}, 0, true, Stored::Appended, 0},
        {"a torn last record gives way", Pictures(3), 700, true, Stored::Appended, 3},
        {"code there, Yes: over it", Pictures(10), 0, true, Stored::Replaced, 5},
        {"code there, No: unchanged", Pictures(10), 0, false, Stored::Declined, 5},
        {"900 records without it: refused", Pictures(900, 2000), 0, true, Stored::Full, 900},
        {"the code only past 900: refused", Pictures(1000, 100), 0, true, Stored::Full, 1000},
        {"the code at 899 is replaced", Pictures(950, 106), 0, true, Stored::Replaced, 899},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("p.ris");
        WriteRecords(path, c.file);
        // The 700 extra bytes make no whole record. The new picture must still become record 3,
        // straight after the last whole one, with the tail gone.
        if (c.trailingBytes) {
            std::ofstream(path, std::ios::binary | std::ios::app)
                << std::string(c.trailingBytes, '\x7f');
        }
        const Bytes before = ReadWholeFile(path);
        ClassifierEditor ed(path);
        ed.Buffer = drawn;
        int asked = 0;
        // The callback stands for the question whether to replace. It is counted, because it must
        // be asked once when the code is there and not at all when the picture is appended or
        // refused.
        const auto r = ed.StoreInFile([&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(r.What, c.result);
        EXPECT_EQ(r.Record, c.record);
        const bool sameCode = c.result == Stored::Replaced || c.result == Stored::Declined;
        EXPECT_EQ(asked, sameCode ? 1 : 0);
        std::vector<PictureRecord> expected = c.file;
        if (c.result == Stored::Appended) expected.push_back(drawn);
        if (c.result == Stored::Replaced) expected[c.record] = drawn;
        if (c.result == Stored::Full || c.result == Stored::Declined) {
            // Compared byte for byte, so that even a rewrite giving the same records in another
            // form would be noticed.
            EXPECT_EQ(ReadWholeFile(path), before);
        } else {
            EXPECT_EQ(ReadRecords(path), expected);
            EXPECT_EQ(ReadWholeFile(path + ".bak"), before);  // replaced whole, never in place
        }
        EXPECT_EQ(ed.Current, 0);  // no picture of the code held: nothing to point at
        // The cases share one path, so the backup is removed; otherwise a later case could find
        // the backup of an earlier one.
        std::filesystem::remove(path + ".bak");
    }
}

// "Добавить " with Yes over a record of the file: the current picture is the one just added,
// at its place in the held list (the end, where it moved), whatever record of the file it
// went over; the steps go on from it.
TEST(ClassifierEditorStore, TheReplacedPictureIsCurrentInTheHeldList) {
    TempDir dir;
    const std::string path = dir.file("p.ris");
    WriteRecords(path, Pictures(10));
    ClassifierEditor ed(path);
    ed.ZnakList = Pictures(10);
    ed.Buffer = Picture(1005, {{3, 3}, {4, 3}}, 0x0000FF);
    ASSERT_TRUE(ed.AddToList());
    ASSERT_EQ(ed.ZnakList.back(), ed.Buffer);
    const auto r = ed.StoreInFile([] { return true; });
    ASSERT_EQ(r.What, Stored::Replaced);
    EXPECT_EQ(r.Record, 5u);
    // Code 1005 was at 5 in both the list and the file. AddToList moved it to the end of the ten
    // held pictures, 9, while its record in the file stays 5. A step back then shows index 8,
    // which is code 1009 after the shift.
    EXPECT_EQ(ed.Current, 9);
    EXPECT_EQ(ed.Step(-1), StepResult::Shown);
    EXPECT_EQ(ed.Buffer, ed.ZnakList[8]);
    EXPECT_EQ(ed.Buffer.Code, 1009);
}

TEST(ClassifierEditorStore, OtherRecordsKeepTheirBytesAndNoFileMeansNothingWritten) {
    TempDir dir;
    const std::string path = dir.file("p.ris");
    WriteRecords(path, Pictures(3));
    // Record 1 damaged (a pixel count over 225): readers skip it, storing leaves it be.
    Bytes b = ReadWholeFile(path);
    // Skipping one record size leads to record 1, and its pixel count follows the four bytes of
    // the code. The count was 1 and becomes 250.
    b[kPictureRecordSize + 4] = 250;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                static_cast<std::streamsize>(b.size()));
    ClassifierEditor ed(path);
    ed.Buffer = Picture(1002, {{0, 0}});
    EXPECT_EQ(ed.StoreInFile([] { return true; }).What, Stored::Replaced);
    const Bytes after = ReadWholeFile(path);
    // Records 0 and 1 must be the same bytes, the damaged one included. It still takes up its
    // place, so code 1002 is record 2 and not 1.
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 2 * kPictureRecordSize, after.begin()));
    EXPECT_EQ(ReadPictureRecord(after, 2, path), ed.Buffer);

    // No path at all and a path without a file give the same answer, and storing does not create
    // the file.
    for (const std::string& none : {std::string(), dir.file("none.ris")}) {
        ClassifierEditor fresh(none);
        EXPECT_EQ(fresh.StoreInFile([] { return true; }).What, Stored::NoFile);
        EXPECT_FALSE(FileExists(dir.file("none.ris")));
    }
}

TEST(ClassifierEditorSteps, SteppingStopsOneBeyondEitherEnd) {
    ClassifierEditor ed("");
    ed.ZnakList = Pictures(2);
    // With two pictures Current moves between -1 and 2. Both ends are places of their own: further
    // steps outward stay there, and one step back shows the nearest picture again.
    const struct {
        int delta;
        StepResult result;
        int current;
    } steps[] = {
        {+1, StepResult::Shown, 1},      {+1, StepResult::PastLast, 2},
        {+1, StepResult::PastLast, 2},   {-1, StepResult::Shown, 1},
        {-1, StepResult::Shown, 0},      {-1, StepResult::BeforeFirst, -1},
        {-1, StepResult::BeforeFirst, -1}, {+1, StepResult::Shown, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(ed.Step(s.delta), s.result);
        EXPECT_EQ(ed.Current, s.current);
        if (s.result == StepResult::Shown) {
            // Buffer is checked only after a step that shows a picture, since at the ends there is
            // none to compare it with.
            EXPECT_EQ(ed.Buffer, ed.ZnakList[s.current]);
        }
    }
    ClassifierEditor empty("");
    EXPECT_EQ(empty.Step(+1), StepResult::PastLast);
    EXPECT_EQ(empty.Step(-1), StepResult::BeforeFirst);
    // A current picture beyond the list (a record number of the file) steps back into it.
    ed.Current = 40;
    // From 40 a step back does not go to 39 but to the last held picture, index 1 of two.
    EXPECT_EQ(ed.Step(-1), StepResult::Shown);
    EXPECT_EQ(ed.Current, 1);
    ed.Grid.Set({1, 1}, true);
    // ToFirst moves Current and clears the grid; it does not load the first picture into the grid.
    ed.ToFirst();
    EXPECT_EQ(ed.Current, 0);
    EXPECT_EQ(ed.Grid.Count(), 0);
}

TEST(ClassifierEditorSteps, ShowingACodeLeavesItsLastPictureInTheGrid) {
    ClassifierEditor ed("");
    ed.ZnakList = {Picture(5, {{1, 1}}), Picture(6, {{2, 2}}), Picture(5, {{3, 3}, {3, 4}})};
    // A cell that none of the pictures has, so that anything left over from the old grid would
    // show.
    ed.Grid.Set({15, 15}, true);
    EXPECT_EQ(ed.ShowCode(5), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(ed.Grid, PictureGrid::FromRecord(ed.ZnakList[2]));
    // A code without pictures gives an empty result and still clears the grid.
    EXPECT_TRUE(ed.ShowCode(9).empty());
    EXPECT_EQ(ed.Grid.Count(), 0);
}

TEST(ClassifierEditorFiles, SavingANewClassifierWritesItsPicturesButNeverOverAnExistingFile) {
    TempDir dir;
    const std::vector<std::string> lines = {"Гидрография...;31;16711680;1;1;8;0;",
                                            "...колодцы;3150;255;1;3;8;16777215;"};
    ClassifierEditor ed("");
    ed.ZnakList = Pictures(2);
    // The extension given is replaced, so "new.txt" leads to new.smn and new.ris side by side.
    const auto saved = ed.Save(dir.file("new.txt"), lines);
    EXPECT_EQ(saved.Classifier, dir.file("new.smn"));
    EXPECT_EQ(saved.Pictures, dir.file("new.ris"));
    EXPECT_TRUE(saved.PicturesWritten);
    EXPECT_EQ(LoadClassifier(saved.Classifier).Lines, lines);
    const Bytes smn = ReadWholeFile(saved.Classifier);
    EXPECT_EQ(std::string(smn.begin(), smn.begin() + 5), "{\\rtf");
    EXPECT_EQ(ReadRecords(saved.Pictures), Pictures(2));
    // After the save the editor takes the new file as its pictures file, so storing a picture goes
    // there from now on.
    EXPECT_EQ(ed.PicturesFile, saved.Pictures);

    ed.ZnakList = Pictures(5);
    // The classifier is overwritten with the one line, but new.ris already exists and keeps its
    // two pictures although five are now held.
    const auto again = ed.Save(dir.file("new.smn"), {lines[0]});
    EXPECT_FALSE(again.PicturesWritten);
    EXPECT_EQ(ReadRecords(saved.Pictures), Pictures(2));  // pictures reach it by "Добавить "
    EXPECT_EQ(LoadClassifier(saved.Classifier).Lines, (std::vector<std::string>{lines[0]}));
}

// A save either writes the classifier with its new pictures file or leaves the folder as it
// was; and it never writes a classifier that cannot be loaded again.
TEST(ClassifierEditorFiles, ASaveIsWholeOrNothingAndReadsBack) {
    TempDir dir;
    // Lists all names in the folder, so a temporary or half-written file left behind by a failed
    // save would be seen too.
    auto entries = [&] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path))
            names.insert(e.path().filename().string());
        return names;
    };
    ClassifierEditor ed("");
    ed.ZnakList = Pictures(3);

    // A folder where the pictures file goes: no classifier without its pictures.
    std::filesystem::create_directory(dir.file("k.ris"));
    EXPECT_THROW(ed.Save(dir.file("k"), {"Лес;71;0;1;1;4;0;"}), TravikError);
    EXPECT_EQ(entries(), (std::set<std::string>{"k.ris"}));
    // A failed save must not change the editor's own file name either.
    EXPECT_TRUE(ed.ClassifierFile.empty());

    // A line longer than a classifier line may be: refused before anything is written.
    const std::string longest = std::string(kMaxTextListLineChars - 8, 'x') + ";71;0;1;";
    // longest is exactly at the limit: its last part, ";71;0;1;", has the 8 characters taken off
    // the run of x. One more character is too many. The second case hides the long part behind a
    // line break, so the limit has to hold for each line of text as it will be read back.
    for (const std::string& line : {longest + "1", "Лес;71;0;1;1;4;0;\n" + longest + "1"}) {
        // Caught by hand instead of with EXPECT_THROW, because the message must name the limit.
        // ADD_FAILURE is reached only if the save went through.
        try {
            ed.Save(dir.file("long"), {"Лес;71;0;1;1;4;0;", line});
            ADD_FAILURE() << "saved";
        } catch (const TravikError& e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(kMaxTextListLineChars)), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"k.ris"}));
    // The same file name with a line exactly at the limit is saved and loaded whole, so the
    // refusals above came from the length alone.
    const auto saved = ed.Save(dir.file("long"), {longest});
    EXPECT_EQ(LoadClassifier(saved.Classifier).Lines, (std::vector<std::string>{longest}));
}

TEST(ClassifierEditorFiles, LoadingTakesEveryPictureOfTheClassifiersFile) {
    TempDir dir;
    WriteTextListFile(dir.file("k.smn"), {"Реки;3101;0;1;1;8;0;"});
    WriteRecords(dir.file("k.ris"), Pictures(901));
    ClassifierEditor ed(dir.file("other.ris"));
    // A position left over from an earlier list, which Load has to set back to 0.
    ed.Current = 7;
    const auto loaded = ed.Load(dir.file("k.smn"));
    EXPECT_EQ(loaded.Lines, (std::vector<std::string>{"Реки;3101;0;1;1;8;0;"}));
    EXPECT_TRUE(loaded.Warning.empty());
    EXPECT_EQ(ed.ZnakList.size(), 901u);  // not only the 900 that are drawn
    EXPECT_EQ(ed.PicturesFile, dir.file("k.ris"));
    EXPECT_EQ(ed.ClassifierFile, dir.file("k.smn"));
    EXPECT_EQ(ed.Current, 0);

    // A classifier without pictures: an empty list, its own pictures file still the target.
    WriteTextListFile(dir.file("bare.smn"), {"Лес;71;0;1;1;4;0;"});
    // Loading replaces the held pictures and does not add to them: the 901 from before are gone.
    ed.Load(dir.file("bare.smn"));
    EXPECT_TRUE(ed.ZnakList.empty());
    EXPECT_EQ(ed.PicturesFile, dir.file("bare.ris"));

    // A classifier that cannot be read changes nothing.
    EXPECT_THROW(ed.Load(dir.file("missing.smn")), TravikError);
    EXPECT_EQ(ed.ClassifierFile, dir.file("bare.smn"));

    // New forgets both paths, so nothing done afterwards goes into the files loaded before.
    ed.New();
    EXPECT_TRUE(ed.PicturesFile.empty());
    EXPECT_TRUE(ed.ClassifierFile.empty());
}

}  // namespace
}  // namespace travik
