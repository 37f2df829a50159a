// The sheet commands of the window: the passport, "Информация", "42" and "63" with their
// scale dialog and trapezium, and joining maps into one open map.
#include <gtest/gtest.h>

#include <filesystem>

#include "WindowTestSupport.h"
#include "geodesy/Angles.h"
#include "model/NamesFile.h"
#include "model/Passport.h"
#include "tests/model/SheetMaps.h"

namespace travik::test {
namespace {

namespace fs = std::filesystem;

// Gives each test a window over its own scratch folder, with its dialogs answered by `ui`. Answers
// have to be queued before a command is triggered, because the command asks for them before it
// returns. The window is declared last and reset in TearDown, so it goes before the script and the
// folder it works with.
class SheetTools : public ::testing::Test {
protected:
    void SetUp() override { window = MakeWindow(ui, scratch.ProgramDir()); }
    void TearDown() override { window.reset(); }
    // Opens a map the way the menu does: the queued name is the answer of the file dialog that
    // OpenFileClick shows.
    void Open(const std::string& path) {
        ui.openNames.push_back(path);
        window->OpenFileClick();
    }
    // Runs a command through its action, by name, and returns when the command has ended, so the
    // results can be checked on the next line.
    void Trigger(const char* name) { window->Action(name)->trigger(); }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
};

// The map is checked before the dialog is shown, so nothing can be typed that would have no file
// to go to.
TEST_F(SheetTools, PassportWithoutAMapIsRefused) {
    Trigger("Psprt");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Нет карты."});
    EXPECT_TRUE(ui.passportOpened.empty());
}

// The passport lives beside the map under the same base name with ".psp". Opening a map does not
// create that file; only saving does.
TEST_F(SheetTools, PassportIsSavedAndShownAgainAndExitWritesNothing) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 2);
    Open(base + ".bim");
    const std::string psp = base + ".psp";
    ASSERT_FALSE(fs::exists(psp));

    TPassport typed = DefaultPassport();
    typed.Entries[0] = "K-42-144";
    typed.Entries[1] = "Условная 1963 г.";  // not one of the list's items
    typed.Entries[10] = "1:100000";
    ui.passports.push_back(typed);
    Trigger("Psprt");
    ASSERT_EQ(ui.passportOpened.size(), 1u);
    EXPECT_EQ(ui.passportOpened[0], DefaultPassport());  // no file: the initial values
    ASSERT_TRUE(fs::exists(psp));
    // Read back from disk, so this checks the file itself and not what the window holds in memory.
    EXPECT_EQ(ReadPassportFile(psp), typed);

    // Reopened: what was saved; "Выход" after editing leaves the file as it was.
    const std::string saved = FileText(psp);
    // The empty answer stands for "Выход". The file is compared as raw text, so even rewriting it
    // in another form would be noticed.
    ui.passports.push_back(std::nullopt);
    Trigger("Psprt");
    ASSERT_EQ(ui.passportOpened.size(), 2u);
    EXPECT_EQ(ui.passportOpened[1], typed);
    EXPECT_EQ(FileText(psp), saved);
}

// A failed write must not cost the operator what was typed: the dialog is shown again with it
// until the write succeeds or the dialog is left.
TEST_F(SheetTools, AFailedPassportWriteKeepsTheDialogWithWhatWasTyped) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 1);
    Open(base + ".bim");
    // Drops anything said while the map was opened, so the count at the end covers the write
    // alone.
    ui.messages.clear();
    fs::create_directory(base + ".psp");  // cannot be replaced by a file
    TPassport typed = DefaultPassport();
    typed.Entries[5] = "Иванов И. И.";
    // The first answer saves and fails; the second leaves the dialog, which ends the repetition.
    ui.passports = {typed, std::nullopt};
    Trigger("Psprt");
    ASSERT_EQ(ui.passportOpened.size(), 2u);
    // The second showing starts from the typed entries, not from the defaults a missing passport
    // file would give.
    EXPECT_EQ(ui.passportOpened[1], typed);
    EXPECT_EQ(ui.messages.size(), 1u);
}

// Twelve objects come from the map and three names from the ".nzm" file beside it. The counts
// differ, so the order of the pair is checked too.
TEST_F(SheetTools, InformationCountsObjectsAndNames) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 12);
    MapState names;
    for (const char* n : {"Ока", "Тула", "Бор"}) {
        auto name = std::make_unique<TNazv>();
        name->OldName = n;
        name->FontName = "Arial";
        name->Points = {{6000500, 7400500}};
        names.NameList.push_back(std::move(name));
    }
    // Written before the map is opened, as the names are read along with it.
    WriteNamesFile(names, base + ".nzm");
    Open(base + ".bim");
    Trigger("InfoFileMenu");
    EXPECT_EQ(ui.fileInfos, (std::vector<std::pair<int, int>>{{12, 3}}));
}

// Corners are kept in radians, so the expected degrees, minutes and seconds are converted before
// comparing.
double Deg(double d, double m, double s = 0) { return DmsToRadians(d, m, s); }

TEST_F(SheetTools, SheetButtonsAskTheScaleThenTheNomenclatureAndShowTheTrapezium) {
    // OK with no scale is refused and the dialog asked again.
    ui.sheetScales = {0, 100000};
    ui.inputs = {std::string("K-42-144")};
    Trigger("NomenklatButton");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Не выбран масштаб"});
    EXPECT_EQ(ui.sheetScaleSystems, (std::vector<int>{1942, 1942}));
    // The refused scale repeats only the scale dialog; the nomenclature is asked once, after a
    // scale has been accepted.
    ASSERT_EQ(ui.inputCalls.size(), 1u);
    EXPECT_EQ(ui.inputCalls[0].caption, "Номенклатура");
    ASSERT_EQ(ui.trapezia.size(), 1u);
    const TrapeziumWindowData& t = ui.trapezia[0];
    EXPECT_EQ(t.Scale, 100000);
    EXPECT_EQ(t.Nomenclature, "K-42-144");
    // K-42 covers 40 to 44 degrees north and 66 to 72 east. At 1:100000 it is cut into 12 rows and
    // 12 columns of 20' by 30', numbered from the north-west, so 144 is the south-east sheet:
    // 40°00' to 40°20' and 71°30' to 72°00'. Corners 0, 1 and 3 are south-west, north-west and
    // south-east.
    EXPECT_NEAR(t.Sheet.Corner[0].B, Deg(40, 0), 1e-12);
    EXPECT_NEAR(t.Sheet.Corner[1].B, Deg(40, 20), 1e-12);
    EXPECT_NEAR(t.Sheet.Corner[0].L, Deg(71, 30), 1e-12);
    EXPECT_NEAR(t.Sheet.Corner[3].L, Deg(72, 0), 1e-12);

    // The earlier answers are used up, so the queues are simply set anew; `trapezia` and the
    // recorded systems keep growing, hence back() and index 1 below.
    ui.sheetScales = {100000};
    ui.inputs = {std::string("25-41")};
    Trigger("N63Button");
    EXPECT_EQ(ui.sheetScaleSystems.back(), 1963);
    ASSERT_EQ(ui.trapezia.size(), 2u);
    EXPECT_NEAR(ui.trapezia[1].Sheet.Corner[1].B, Deg(36, 50), 1e-12);
    EXPECT_NEAR(ui.trapezia[1].Sheet.Corner[0].L, Deg(57, 29), 1e-12);
    EXPECT_EQ(ui.trapezia[1].Sheet.SheetZone, 10);
}

// A missing scale or text stands for a cancelled dialog. Cancelling the scale ends the command
// silently, but cancelling the nomenclature gives the same message as a wrong first letter. Sheet
// 145 is one past the last of the 144 sheets.
TEST_F(SheetTools, SheetFaultsShowTheirMessageAndNoTrapezium) {
    struct Case {
        const char* button;
        std::optional<int> scale;
        std::optional<std::string> text;
        std::vector<std::string> messages;
    } cases[] = {
        {"NomenklatButton", std::nullopt, std::nullopt, {}},  // scale dialog cancelled
        {"NomenklatButton", 1000000, std::string("Ж-42"), {"Первая буква должна быть латинская"}},
        {"NomenklatButton", 100000, std::nullopt, {"Первая буква должна быть латинская"}},
        {"NomenklatButton", 100000, std::string("K-42-145"),
         {"Номер листа должен быть в пределах 1..144."}},
        {"N63Button", 100000, std::string("25-80"), {"Ошибка в номенклатуре масштаба 1:100 000"}},
    };
    for (const Case& c : cases) {
        ui.messages.clear();
        ui.sheetScales = {c.scale};
        ui.inputs = {c.text};
        Trigger(c.button);
        EXPECT_EQ(ui.messages, c.messages) << c.button << " " << c.text.value_or("(cancel)");
        EXPECT_TRUE(ui.trapezia.empty());
        // The nomenclature is asked once when a scale was given and not at all otherwise, so a
        // fault in it ends the command without asking again.
        EXPECT_EQ(ui.inputCalls.size(), c.scale ? 1u : 0u);
        ui.inputCalls.clear();
    }
}

// Two sheets side by side, sharing the edge at 7401000: a lies to the west with two objects and
// one name, b to the east with three objects and one name. The base SetUp runs first, so the
// window exists before the sheets are written.
class JoinInWindow : public SheetTools {
protected:
    std::string a = scratch.Path("a"), b = scratch.Path("b");
    void SetUp() override {
        SheetTools::SetUp();
        WriteSheet(a, "a", {.North = 6001000, .South = 6000000, .East = 7401000,
                            .West = 7400000, .Numbers = {0, 1}, .Names = {"Север"}});
        WriteSheet(b, "b", {.North = 6001000, .South = 6000000, .East = 7402000,
                            .West = 7401000, .Numbers = {0, 1, 7}, .Names = {"Юг"}});
    }
};

TEST_F(JoinInWindow, TheJoinedMapIsWrittenAndOpenUnderItsName) {
    // Three answers for one command: no files, then files without a name, then both. The first two
    // are each refused with a message and the dialog returns; the third joins, and the last
    // message follows the finished join.
    ui.joins = {JoinDialogData{{}, "ab"}, JoinDialogData{{a + ".orm", b + ".orm"}, ""},
                JoinDialogData{{a + ".orm", b + ".orm"}, "ab"}};
    Trigger("JoinMap");
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Не выбрано ни одного файла",
                                        "Не указано имя общего файла", "Заполните паспорт"}));
    // Each new showing starts with what the previous one left.
    ASSERT_EQ(ui.joinOpened.size(), 3u);
    EXPECT_EQ(ui.joinOpened[2].Files.size(), 2u);

    const MapState& map = window->ws().map;
    EXPECT_EQ(map.MapFileName, scratch.Path("ab.bim"));
    // 2 + 3 = 5 objects, in the order of the files, so index 2 is the first object of b. The
    // counter is 7, the highest number in either sheet, and not the count of objects.
    ASSERT_EQ(map.ObjectList.size(), 5u);
    EXPECT_EQ(map.ObjectList[2]->Text, "b:0");
    EXPECT_EQ(map.ObjectCounter, 7);
    EXPECT_EQ(map.NameList.size(), 2u);
    EXPECT_EQ(window->ShownTitle().toStdString(), "ab");
    // Y runs east: the view reaches from the west edge of a to the east edge of b, so both sheets
    // are in sight.
    EXPECT_EQ(window->ws().view.YMax, 7402000);
    EXPECT_EQ(window->ws().view.YMin, 7400000);
    // The joined map is already on disk when it opens, so there is nothing left to save.
    EXPECT_FALSE(window->IsModified());
    for (const char* ext : {".orm", ".bim", ".nzm"})
        EXPECT_TRUE(fs::exists(scratch.Path(std::string("ab") + ext))) << ext;
}

// The dialog stands with its waiting caption while the joined files are written, and goes
// when the join has ended, whether it succeeded or failed.
TEST_F(JoinInWindow, TheDialogWaitsWhileTheJoinRuns) {
    // The successful pass has to come first, because the failing one removes b's file for good.
    for (const bool fails : {false, true}) {
        ui.joinRunning.clear();
        if (fails) fs::remove(b + ".orm");
        std::vector<bool> joinedFileThere;
        // Notes at each call whether the joined map exists: not yet when the dialog appears, and
        // when it goes, only if the join succeeded.
        ui.onJoinRunning = [&](bool) { joinedFileThere.push_back(fs::exists(scratch.Path("ab.bim"))); };
        // Takes away what the first pass wrote, which would otherwise look like a result of the
        // second. Removing a file that is not there is no error.
        fs::remove(scratch.Path("ab.bim"));
        ui.joins = {JoinDialogData{{a + ".orm", b + ".orm"}, "ab"}};
        Trigger("JoinMap");
        EXPECT_EQ(ui.joinRunning, (std::vector<std::pair<std::string, bool>>{{"ab", true}, {"ab", false}}))
            << fails;
        EXPECT_EQ(joinedFileThere, (std::vector<bool>{false, !fails})) << fails;
    }
    // The callback refers to a list that ended with the loop, so it must not stay in the script.
    ui.onJoinRunning = nullptr;
}

// The message has to name the file that could not be read. The open map stays with its four
// objects, and no joined map is left on disk.
TEST_F(JoinInWindow, AFailedJoinKeepsTheOpenMap) {
    WriteMap(scratch.Path("open"), 4);
    Open(scratch.Path("open.bim"));
    ui.messages.clear();
    fs::remove(b + ".orm");
    ui.joins = {JoinDialogData{{a + ".orm", b + ".orm"}, "ab"}};
    Trigger("JoinMap");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(b + ".orm"), std::string::npos) << ui.messages[0];
    EXPECT_EQ(window->ws().map.MapFileName, scratch.Path("open.bim"));
    EXPECT_EQ(window->ws().map.ObjectList.size(), 4u);
    EXPECT_FALSE(fs::exists(scratch.Path("ab.bim")));
}

// Cancelling is not a fault, so there is no message, and the window still has no map.
TEST_F(JoinInWindow, CancellingTheDialogJoinsNothing) {
    ui.joins = {std::nullopt};
    Trigger("JoinMap");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(window->ws().map.MapFileName.empty());
}

}  // namespace
}  // namespace travik::test
