// The real main window, offscreen: start-up, opening, zooming, saving, the unsaved-changes
// question, the raster backdrop, the semantics box and the object layer.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "app/PictureView.h"
#include "app/SloiObjFrm.h"
#include "app/StatusPanels.h"
#include "model/NamesFile.h"
#include "model/View.h"
#include "platform/Canvas.h"
#include "symbology/ProgramDir.h"

namespace travik::test {
namespace {

namespace fs = std::filesystem;

// Drives a real TForm1 by calling its handlers and actions directly, with the dialogs answered
// from the queues in ui. What the window says or asks is recorded there too, so a test checks
// messages, questions and proposed names after the call returns.
class MainWindowTest : public ::testing::Test {
protected:
    // Widgets need the application object, so App() comes before the first window is made.
    void SetUp() override {
        App();
        Make(scratch.ProgramDir());
    }
    // Starts the program anew inside a test. The old window goes first because it still works with
    // ui; only then is ui replaced by an empty one, which drops queued answers and recorded
    // messages, and the new window reports its start-up messages into the clean record. Anything a
    // test queued before the call is lost.
    void Make(const std::string& programDir) {
        window.reset();
        ui = ScriptedWindowDialogs{};
        window = MakeWindow(ui, programDir);
    }
    void TearDown() override {
        // Nothing unsaved is left, so destroying the window asks nothing.
        window.reset();
    }
    Workspace& ws() { return window->ws(); }
    QAction* A(const char* name) { return window->Action(name); }
    // StatusBar1 is the lower bar and StatusBar2 the upper one. Panels are numbered from 0, and
    // the text comes back as UTF-8, so size() counts bytes, not letters.
    std::string Panel1(int i) { return window->StatusBar1->Text(i).toStdString(); }
    std::string Panel2(int i) { return window->StatusBar2->Text(i).toStdString(); }
    // Queues the name for the scripted open dialog and then runs the command. With nothing queued
    // the dialog counts as cancelled, which is how the cancelling tests call OpenFileClick() by
    // itself.
    void Open(const std::string& path) {
        ui.openNames.push_back(path);
        window->OpenFileClick();
    }
    // A click without movement: press and release at the same point of the picture. Tools that
    // follow the pointer between two clicks need an ImageMouseMove from the test in between.
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        window->ImageMouseDown(b, x, y);
        window->ImageMouseUp(b, x, y);
    }

    // Members are destroyed in reverse order, so the window goes before the dialogs it calls and
    // before the folder its files lie in. Keep window last.
    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
};

// The empty state uses -1 for "none": no code, no layer, and counters that hold the last number
// given rather than a count. After three objects are read ObjectCounter is 2, so the first object
// of an empty map gets number 0.
TEST_F(MainWindowTest, StartsWithNoMapTheFirstRangeAndTheClassifierInTheSemanticsBox) {
    EXPECT_EQ(window->ShownTitle().toStdString(), "TRAVIK - Векторизатор");
    EXPECT_TRUE(ws().map.MapFileName.empty());
    EXPECT_EQ(ws().ScaleRange, 5);
    EXPECT_TRUE(A("Escale5")->isChecked());
    EXPECT_FALSE(A("Escale10")->isChecked());
    EXPECT_EQ(ws().SemanticsFileName, scratch.Path("sem5n.smn"));
    EXPECT_EQ(ws().PicturesFileName, scratch.Path("sem5n.ris"));
    ASSERT_EQ(window->ComboBox1->count(), 4);
    EXPECT_EQ(window->ComboBox1->itemText(0).toStdString(), "Гидрография...");
    EXPECT_EQ(window->ComboBox1->itemText(1).toStdString(), "...реки");
    // No entry is chosen at the start, so the box shows its placeholder; an index of 0 would look
    // like a choice while CurrentSemCode is still -1.
    EXPECT_EQ(window->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(window->ComboBox1->placeholderText().toStdString(), "Семантика");
    EXPECT_EQ(window->ComboBox1->width(), 251);
    EXPECT_EQ(window->ComboBox1->maxVisibleItems(), 45);
    EXPECT_EQ(window->SpinEdit->value(), 1);
    EXPECT_EQ(window->SpinEdit->toolTip().toStdString(), "Толщина линии");
    EXPECT_EQ(ws().sel.CurrentSemCode, -1);
    EXPECT_EQ(ws().sel.CurrentLayer, -1);
    EXPECT_EQ(ws().map.ObjectCounter, -1);
    EXPECT_EQ(ws().map.NodeCount, -1);
    EXPECT_FALSE(ws().view.RasterMode);
    EXPECT_EQ(ws().font.DefaultFontName, "Ariel");
    EXPECT_TRUE(ws().font.DefaultFontItalic);
    // The prefix ends with a space because the path of the first map is appended to it as it
    // stands. The title shown before any map is opened has no such space.
    EXPECT_EQ(ws().TitlePrefix, "TRAVIK - Векторизатор ");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_EQ(window->Timer1->interval(), 500);
}

// The table is compared by position with the tool bar's own list of actions, so inserting a button
// or a separator among these entries shifts the rest and fails from that point on. Buttons
// appended after the last entry are allowed.
TEST_F(MainWindowTest, ToolBarHoldsTheButtonsInOrderWithTheirHintsAndLatching) {
    struct Expected {
        const char* name;
        const char* hint;
        bool latching;
    };
    const Expected expected[] = {
        {"ExitButton", "Выход", false},
        {"SpeedButton2", "Сохранить в файле", false},
        {"KfUv", "Увеличить", true},
        {"KfUm", "Уменьшить", false},
        {"ShowButton", "Обновить экран", false},
        {"FindButton", "Искать объект", true},
        {"BlickButton", "Мигание", true},
        {"ColorButton", "Изменить цвет", false},
        {"VectButton", "Включить/ выключить векторизатор", true},
        {"NachUzelButton", "Начать с узла", true},
        {"EndUzelButton", "Закончить на узле", true},
        {"PiketButton1", "По пикетам", true},
        {"TraceButton", "Трассировка", true},
        {"SnapMenu", "Привязка к вершинам, узлам и отрезкам других объектов (Shift - без привязки)",
         true},
        {"DelLastPiket", "Удалить последний пикет", false},
        {"SloyShowButton", "Слой", false},
        {"LargeButton", "Ввести широну объекта", false},
        {"FontButton", "Шрифт", false},
        {"GeocordButton", "Координаты и расстояния", true},
        {"JoinMap", "Соединить карты", false},
        {"PrnCanv", "Печать", false},
        {"MoveRastrButton", "Перемещение изображения", true},
        {"NomenklatButton", "Коорд.углов рамки в сист. 1942", false},
        {"N63Button", "Коорд.углов рамки в сист. 1963", false},
        {"GranLineButton", "Граничная линия", false},
        {"CalndrButton", "Календарь", true},
        {"AboutButton", "О программе", false},
    };
    QList<QAction*> actions = window->ToolBar2->actions();
    const int n = static_cast<int>(std::size(expected));
    ASSERT_GE(actions.size(), n);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(expected[i].name);
        // Compares the action objects themselves, not their captions: the button in this place has
        // to be the very action that the name finds.
        EXPECT_EQ(actions[i], A(expected[i].name));
        EXPECT_EQ(actions[i]->toolTip().toStdString(), expected[i].hint);
        EXPECT_EQ(actions[i]->isCheckable(), expected[i].latching);
    }
    // One action behind the menu item and the button.
    EXPECT_EQ(A("ExitButton"), A("N6"));
    EXPECT_EQ(A("N6")->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_EQ(A("SpeedButton2"), A("SaveFile"));
    EXPECT_FALSE(A("NachUzelButton")->isEnabled());
    EXPECT_FALSE(A("LargeButton")->isVisible());
    EXPECT_FALSE(A("LargeButton")->isEnabled());
    EXPECT_EQ(window->ToolBar2->height(), 29);
}

// The captions are compared without "&", which marks the access key, so moving an access key does
// not break the test. The spaces inside the captions are compared exactly, among them the trailing
// one and the double one before "AutoCad".
TEST_F(MainWindowTest, MenuItemsStartWithTheirCaptionsTicksAndStates) {
    EXPECT_EQ(A("N1")->text().remove('&').toStdString(), "Файл");
    EXPECT_EQ(A("OpenFile")->text().remove('&').toStdString(), "Открыть");
    EXPECT_EQ(A("SaveAs1")->text().remove('&').toStdString(), "Сохранить как...");
    EXPECT_EQ(A("ExprtMenu")->text().remove('&').toStdString(), "Экспорт ");
    EXPECT_EQ(A("AutoCadMenu")->text().remove('&').toStdString(), "Экспорт в  AutoCad");
    EXPECT_EQ(A("Escale10")->text().remove('&').toStdString(), "1:10 000 - 1:500 000");
    EXPECT_EQ(A("CreaCharsMenu")->text().remove('&').toStdString(), "Создать/добавить ");
    EXPECT_FALSE(A("ImageProp")->isEnabled());
    // These commands need something that does not exist yet, such as nodes, a found object or a
    // composed one, and so start disabled.
    for (const char* name :
         {"ShowUzls", "SaveUzls", "SaveUzlsAs", "ChangeUzl", "UzlsShow", "SloiChangeMenu",
          "DeleteButton", "ChangeOtmGor",
          "SloyToSend", "SloyToFront", "SaveNewObj1", "DeleteOldObj"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(A(name), nullptr);
        EXPECT_FALSE(A(name)->isEnabled());
    }
    for (const char* name : {"NazShow", "SemnShow", "ShowCharMenu", "Escale5"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(A(name)->isChecked());
    }
    EXPECT_FALSE(A("UzlsShow")->isChecked());
    for (const char* name : {"OrnPresizMenu", "FormObjMenu", "Add1"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(A(name)->isVisible());
    }
    EXPECT_TRUE(A("OrntMenu")->isVisible());
}

// The widths are the panels' own, before a long text makes a panel widen into spare room.
TEST_F(MainWindowTest, StatusBarsHaveTheirPanelWidths) {
    const std::vector<int> lower = {100, 50, 60, 250, 300, 250};
    // The fifth upper panel says when the layer filter hides objects.
    const std::vector<int> upper = {300, 270, 50, 50, 160};
    ASSERT_EQ(window->StatusBar1->Count(), 6);
    ASSERT_EQ(window->StatusBar2->Count(), 5);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window->StatusBar1->PanelWidth(i), lower[i]);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(window->StatusBar2->PanelWidth(i), upper[i]);
    // The clock is written at start-up and at every tick.
    EXPECT_EQ(Panel1(1).size(), 8u);
}

// Start-up files that are damaged or too large are reported with their names and the
// window starts all the same, with whatever could be read.
TEST_F(MainWindowTest, DamagedStartUpFilesAreReportedAndTheWindowStarts) {
    // Every case damages one file of a fresh program folder, leaving the others as they were. A
    // classifier that cannot be read leaves the box empty, while damage to the pictures file
    // leaves its 4 entries. In the last case 1912 bytes are written, and the message has to say
    // that 100 of them were skipped.
    const struct {
        const char* file;
        std::string bytes;
        std::vector<std::string> told;  // pieces of the one message
        int boxItems;
    } cases[] = {
        {"sem5n.smn", "{\\rtf1 " + std::string(2'000'000, '{'), {"sem5n.smn: ", "1000"}, 0},
        {"sem5n.smn", std::string(2'000'000, 'a') + ";31;0;1;1;8;0;\r\n", {"sem5n.smn: строка 1", "1000"}, 0},
        {"sem5n.ris", std::string(1812 + 100, '\0'), {"sem5n.ris: пропущено", "100"}, 4},
    };
    for (const auto& c : cases) {
        Scratch dir;
        WriteBytes(dir.Path(c.file), c.bytes);
        ui.messages.clear();
        // The damaged file is written over the good one before the window is made, because the
        // files are read during start-up.
        Make(dir.ProgramDir());
        ASSERT_EQ(ui.messages.size(), 1u) << c.file;
        for (const std::string& piece : c.told)
            EXPECT_NE(ui.messages[0].find(piece), std::string::npos) << ui.messages[0];
        EXPECT_EQ(window->ComboBox1->count(), c.boxItems) << c.file;
        EXPECT_EQ(ws().ScaleRange, 5);
    }
}

// An empty folder lacks both files, and each is reported by its full path, the pictures before the
// classifier. The range still becomes 5 and its menu item is ticked, so the state after a failed
// start matches a normal one except for the empty box.
TEST_F(MainWindowTest, AMissingClassifierIsReportedAndTheRestStartsAsUsual) {
    QTemporaryDir empty;
    Make(empty.path().toStdString());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_NE(ui.messages[0].find(empty.path().toStdString() + "/sem5n.ris"), std::string::npos);
    EXPECT_NE(ui.messages[1].find(empty.path().toStdString() + "/sem5n.smn"), std::string::npos);
    EXPECT_EQ(ws().ScaleRange, 5);
    EXPECT_TRUE(A("Escale5")->isChecked());
    EXPECT_EQ(window->ComboBox1->count(), 0);
    EXPECT_EQ(window->ShownTitle().toStdString(), "TRAVIK - Векторизатор");
    EXPECT_EQ(ws().map.ObjectCounter, -1);
    EXPECT_TRUE(ws().map.ObjectList.empty());
    EXPECT_EQ(ws().sel.CurrentSemCode, -1);
}

// The search goes by the classifier file, not by the folder. The installed folder already exists
// at the first lookup but is empty, so it is passed over; it is returned as soon as sem5n.smn lies
// in it. The steps add one candidate at a time, from the last in rank to the first, so every
// result shows which one wins.
TEST(ProgramDirTest, CurrentDirectoryThenBesideTheProgramThenTheInstalledDataFolder) {
    Scratch with;
    QTemporaryDir without, tree;
    const std::string root = tree.path().toStdString();
    const std::string bin = root + "/bin", installed = root + "/share/travik";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(installed);
    // The installed folder is worked out from the program's own: root/bin gives root/share/travik.
    EXPECT_EQ(InstalledDataDir(bin), installed);

    // Nothing anywhere: the folder beside the program, named by the missing-file message.
    EXPECT_EQ(FindProgramDir(without.path().toStdString(), bin), bin + "/data");
    // An installed program: its data folder under share/.
    std::ofstream(installed + "/sem5n.smn") << "{\\rtf1 }";
    EXPECT_EQ(FindProgramDir(without.path().toStdString(), bin), installed);
    // A build tree beside the program comes before the installed folder...
    std::filesystem::create_directories(bin + "/data");
    std::ofstream(bin + "/data/sem5n.smn") << "{\\rtf1 }";
    EXPECT_EQ(FindProgramDir(without.path().toStdString(), bin), bin + "/data");
    // ...and a classifier in the current directory before both.
    EXPECT_EQ(FindProgramDir(with.ProgramDir(), bin), with.ProgramDir());
}

// The map covers 1000 m by 1500 m, with X pointing up the picture and Y to the right. Fitting 1500
// m to 1024 pixels gives about 0.6827 pixels a metre, so 1000 m take 682.7 rows, rounded to 683.
TEST_F(MainWindowTest, OpeningAMapFitsTheViewSizesThePictureAndShowsTheScale) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, /*passport=*/true);
    Open(base + ".bim");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ws().map.MapFileName, base + ".bim");
    EXPECT_DOUBLE_EQ(ws().view.XMax, 6001000);
    EXPECT_DOUBLE_EQ(ws().view.YMin, 7400000);
    EXPECT_NEAR(static_cast<double>(ws().view.ViewScale), 1024.0 / 1500, 1e-12);
    EXPECT_EQ(window->Picture().width(), 1024);
    EXPECT_EQ(window->Picture().height(), 683);
    EXPECT_EQ(window->ViewExtent(), QSize(1024, 683));  // the frame is the whole view
    EXPECT_NEAR(ws().view.ScaleDenominator, 4758.4, 0.05);
    EXPECT_EQ(Panel1(0), "1: 4758");
    EXPECT_EQ(window->ShownTitle().toStdString(), "TRAVIK - Векторизатор " + base + ".bim");
    // The first title uses the prefix up and empties it, which is why a second map's title below
    // is the bare path.
    EXPECT_TRUE(ws().TitlePrefix.empty());
    ASSERT_EQ(ws().map.ObjectList.size(), 3u);
    EXPECT_EQ(ws().map.ObjectCounter, 2);
    EXPECT_TRUE(ws().display.CharsVisible);
    EXPECT_EQ(ws().map.NamesFileName, base + ".nzm");
    // This menu starts hidden and appears with an open map.
    EXPECT_TRUE(A("OrnPresizMenu")->isVisible());
    // The objects were drawn as they were read: the picture is not all white.
    const QImage& pic = window->Picture();
    int dark = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) dark += pic.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(dark, 0);

    // A second map opened after the first: the title shows its path alone.
    const std::string other = scratch.Path("other");
    WriteMap(other, 1, true);
    Open(other + ".bim");
    EXPECT_EQ(window->ShownTitle().toStdString(), other + ".bim");
    EXPECT_EQ(ws().map.ObjectList.size(), 1u);
}

// The names file is found by the map's own base name with ".nzm", without being asked for. The map
// is written without a passport here, so opening also gives the reminder, which is recorded as
// information as well as among the messages.
TEST_F(MainWindowTest, OpeningReadsTheNamesAndRemindsOfAMissingPassport) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 2);
    MapState names;
    auto name = std::make_unique<TNazv>();
    name->OldName = "Озеро";
    name->Points = {{6000500, 7400500}, {6000500, 7400600}};
    name->FontName = "Ariel";
    name->FontSize = 8;
    names.NameList.push_back(std::move(name));
    WriteNamesFile(names, base + ".nzm");

    Open(base + ".bim");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Заполните паспорт");
    EXPECT_EQ(ui.informations, ui.messages);  // a reminder, not a failure
    ASSERT_EQ(ws().map.NameList.size(), 1u);
    EXPECT_EQ(ws().map.NameList[0]->OldName, "Озеро");
}

// The orientation has to be read before anything of the open map is replaced, or a failure would
// leave half of each. So the test compares the name, the title, the objects, the view and the
// picture's size with those from before.
TEST_F(MainWindowTest, AMissingOrientationFileLeavesEverythingAsItWas) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 2, true);
    Open(base + ".bim");
    const std::string title = window->ShownTitle().toStdString();
    const ViewState before = ws().view;
    const QSize size = window->Picture().size();

    const std::string lone = scratch.Path("lone.bim");
    // Eight 0xFF bytes make a map file without objects, so the missing ".orm" is the one thing
    // wrong here.
    WriteBytes(lone, std::string(8, '\xff'));
    Open(lone);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Нет файла " + scratch.Path("lone.orm"));
    EXPECT_EQ(ws().map.MapFileName, base + ".bim");
    EXPECT_EQ(window->ShownTitle().toStdString(), title);
    EXPECT_EQ(ws().map.ObjectList.size(), 2u);
    EXPECT_EQ(ws().view.XMax, before.XMax);
    EXPECT_EQ(ws().view.ViewScale, before.ViewScale);
    EXPECT_EQ(window->Picture().size(), size);
}

// An orientation whose view asks for a picture beyond the program's limits (tall bounds in
// a file of a hundred bytes) is refused with the file and the limit named; the open map,
// its view and its picture stay as they were.
TEST_F(MainWindowTest, AnOrientationAskingForTooLargeAPictureLeavesEverythingAsItWas) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 2, true);
    Open(base + ".bim");
    const ViewState before = ws().view;
    const QSize size = window->Picture().size();

    const std::string tall = scratch.Path("tall");
    WriteMap(tall, 1, true);
    OrientationRecord rec = ReadOrientationFile(tall + ".orm");
    // The width stays 1500 m and is fitted to 1024 pixels, so 10 000 000 m of height ask for 10
    // 000 000 * 1024 / 1500, about 6 826 667 rows, against a limit of 32767.
    rec.XMax = rec.XMin + 10'000'000;  // 6.8 million pixels high at the screen's width
    WriteOrientationFile(tall + ".orm", rec);
    Open(tall + ".bim");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind(tall + ".orm: изображение 1024x", 0), 0u) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("32767"), std::string::npos) << ui.messages[0];
    EXPECT_EQ(ws().map.MapFileName, base + ".bim");
    EXPECT_EQ(ws().map.ObjectList.size(), 2u);
    EXPECT_EQ(ws().view.XMax, before.XMax);
    EXPECT_EQ(ws().view.ViewScale, before.ViewScale);
    EXPECT_EQ(window->Picture().size(), size);
}

// Blinking is switched off before the dialog appears, so it stays off even when no file is chosen.
// The reminder follows the cancelled dialog too, since the map still open has no passport; the
// message from the first opening is cleared so that the count shows just this one.
TEST_F(MainWindowTest, CancellingTheOpenDialogStillTurnsBlinkingOffAndReminds) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 1);
    Open(base + ".bim");
    ui.messages.clear();
    A("BlickButton")->trigger();
    ASSERT_TRUE(ws().display.BlinkOn);
    window->OpenFileClick();  // no name queued: cancelled
    EXPECT_FALSE(ws().display.BlinkOn);
    EXPECT_FALSE(A("BlickButton")->isChecked());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Заполните паспорт");
    EXPECT_EQ(ws().map.MapFileName, base + ".bim");
}

// Cutting 5 bytes off the end damages the last of three objects, and the two read before it are
// kept. The progress display has to end on this path as well, or the panel would go on showing an
// unfinished reading.
TEST_F(MainWindowTest, ADamagedMapIsReportedWithItsPathAndKeepsWhatWasRead) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, true);
    std::string bytes;
    {
        std::ifstream in(base + ".bim", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    WriteBytes(base + ".bim", bytes.substr(0, bytes.size() - 5));
    Open(base + ".bim");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(base + ".bim"), std::string::npos);
    EXPECT_EQ(ws().map.ObjectList.size(), 2u);
    EXPECT_FALSE(window->StatusBar1->InProgress());
}

// Two opposite corners of a zoom rectangle in picture pixels, in the order they are clicked; name
// labels a failure.
struct ZoomCase {
    const char* name;
    TGn first, second;
};

// The three cases give the same rectangle, columns 100 to 400 and rows 50 to 250, so the corners
// have to be sorted before they are turned into map bounds. The map is opened again in every turn,
// because the previous zoom has changed the view from which the bounds are worked out.
TEST_F(MainWindowTest, ZoomingInGivesTheSameViewWhicheverWayTheRectangleIsDrawn) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 5, true);
    const ZoomCase cases[] = {
        {"top-left to bottom-right", {100, 50}, {400, 250}},
        {"bottom-right to top-left", {400, 250}, {100, 50}},
        {"bottom-left to top-right", {100, 250}, {400, 50}},
    };
    std::vector<ViewState> results;
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(base + ".bim");
        const ViewState before = ws().view;
        A("KfUv")->trigger();
        EXPECT_TRUE(A("KfUv")->isChecked());
        // The stage tells which click is awaited: 1 for the first corner, 200 for the second, 0
        // when no zoom is going on.
        EXPECT_EQ(window->editor().Zoom().CurrentStage(), 1);
        Press(c.first.x, c.first.y);
        EXPECT_EQ(window->editor().Zoom().CurrentStage(), 200);
        window->ImageMouseMove((c.first.x + c.second.x) / 2, (c.first.y + c.second.y) / 2);
        window->ImageMouseMove(c.second.x, c.second.y);
        Press(c.second.x, c.second.y);
        EXPECT_EQ(window->editor().Zoom().CurrentStage(), 0);
        EXPECT_FALSE(A("KfUv")->isChecked());
        const double s = static_cast<double>(before.ViewScale);
        // Rows grow downwards while X grows upwards, so the upper edge is taken from XMax. With
        // about 0.6827 pixels a metre, row 50 lies 73.2 m below the top and row 250 lies 366.2 m
        // below it.
        EXPECT_NEAR(ws().view.XMax, before.XMax - 50 / s, 1e-6);
        EXPECT_NEAR(ws().view.XMin, before.XMax - 250 / s, 1e-6);
        EXPECT_NEAR(ws().view.YMin, before.YMin + 100 / s, 1e-6);
        EXPECT_NEAR(ws().view.YMax, before.YMin + 400 / s, 1e-6);
        // The rectangle is 300 pixels or about 439.5 m wide. Fitting it to 1024 pixels gives 2.33
        // pixels a metre, and the factor 1.447 raises that to about 3.37. The zoomed picture is
        // therefore about 1482 pixels wide, not 1024.
        const double expectedScale = 1024.0 / (300 / s) * 1.447;
        EXPECT_NEAR(static_cast<double>(ws().view.ViewScale), expectedScale, 1e-9);
        PictureSize size = ViewPictureSize(ws().view);
        EXPECT_EQ(window->Picture().size(), QSize(size.Width, size.Height));
        char text[32];
        std::snprintf(text, sizeof text, "1:%6.0f",
                      ScaleDenominator(ws().view, window->Picture().height()));
        EXPECT_EQ(Panel1(0), text);
        results.push_back(ws().view);
    }
    // Exact equality, where the checks inside the loop allow a tolerance: the corners have to be
    // sorted before the arithmetic, so that the same numbers go through it whichever way the
    // rectangle was drawn.
    EXPECT_EQ(results[0].XMax, results[1].XMax);
    EXPECT_EQ(results[0].YMin, results[1].YMin);
    EXPECT_EQ(results[0].ViewScale, results[1].ViewScale);
    EXPECT_EQ(results[0].XMin, results[2].XMin);
}

// Three ways out of a zoom that leave the view alone: a right click at the second corner, a
// rectangle without width or height, and pressing the latched button again. Each has to bring back
// stage 0, raise the button and, where a rubber rectangle was drawn, remove it to the last pixel.
TEST_F(MainWindowTest, ARightClickOrAnEmptyRectangleLeavesTheViewUnchanged) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 5, true);
    Open(base + ".bim");
    const ViewState before = ws().view;
    // A deep copy, so that what the tool draws afterwards cannot change the picture compared with.
    const QImage picture = window->Picture().copy();

    A("KfUv")->trigger();
    Press(100, 100);
    window->ImageMouseMove(200, 180);
    Press(200, 180, Qt::RightButton);
    EXPECT_EQ(window->editor().Zoom().CurrentStage(), 0);
    EXPECT_FALSE(A("KfUv")->isChecked());
    EXPECT_EQ(ws().view.XMax, before.XMax);
    EXPECT_EQ(ws().view.ViewScale, before.ViewScale);
    EXPECT_EQ(window->Picture(), picture);  // the rubber rectangle is gone

    // From (100, 100) the first point gives a rectangle of width 0 and the second one of height 0.
    // A width of 0 has no finite scale when it is fitted to the screen's width, so such a
    // rectangle is dropped without a message.
    for (TGn second : {TGn{100, 300}, TGn{300, 100}}) {
        A("KfUv")->trigger();
        Press(100, 100);
        window->ImageMouseMove(second.x, second.y);
        Press(second.x, second.y);
        EXPECT_EQ(ws().view.XMax, before.XMax);
        EXPECT_EQ(ws().view.YMax, before.YMax);
        EXPECT_EQ(ws().view.ViewScale, before.ViewScale);
        EXPECT_FALSE(A("KfUv")->isChecked());
        EXPECT_EQ(window->editor().Zoom().CurrentStage(), 0);
        EXPECT_EQ(window->Picture(), picture);  // no trace of the rubber rectangle
    }
    EXPECT_EQ(window->Picture().size(), picture.size());

    // Clicking the raised-again button while waiting for a corner ends the zoom.
    A("KfUv")->trigger();
    A("KfUv")->trigger();
    EXPECT_EQ(window->editor().Zoom().CurrentStage(), 0);
    EXPECT_FALSE(A("KfUv")->isChecked());
}

// A rectangle one pixel wide fits its height to the screen's width: the picture that view
// asks for is hundreds of thousands of pixels high. The zoom is refused with the size and
// the limit named; the view, the picture (without the rubber rectangle) and the scale shown
// stay as they were, and the zoom can be tried again.
TEST_F(MainWindowTest, AZoomRectangleAskingForTooLargeAPictureIsRefusedAndTheViewKept) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 5, true);
    Open(base + ".bim");
    ui.messages.clear();
    const ViewState before = ws().view;
    const QImage picture = window->Picture().copy();
    const std::string scale = Panel1(0);

    A("KfUv")->trigger();
    Press(100, 50);
    window->ImageMouseMove(101, 450);
    Press(101, 450);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].rfind("изображение 1482x", 0), 0u) << ui.messages[0];
    EXPECT_NE(ui.messages[0].find("32767"), std::string::npos) << ui.messages[0];
    EXPECT_EQ(window->editor().Zoom().CurrentStage(), 0);
    EXPECT_FALSE(A("KfUv")->isChecked());
    EXPECT_EQ(ws().view.XMax, before.XMax);
    EXPECT_EQ(ws().view.XMin, before.XMin);
    EXPECT_EQ(ws().view.YMin, before.YMin);
    EXPECT_EQ(ws().view.YMax, before.YMax);
    EXPECT_EQ(ws().view.ViewScale, before.ViewScale);
    EXPECT_EQ(window->Picture(), picture);
    EXPECT_EQ(Panel1(0), scale);

    // An ordinary rectangle straight after the refusal: the message count stays at 1 and the scale
    // grows, so no stage or latch was left behind by the refused one.
    A("KfUv")->trigger();
    Press(100, 50);
    window->ImageMouseMove(400, 250);
    Press(400, 250);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_GT(ws().view.ViewScale, before.ViewScale);
}

// The bounds grow about the centre. X runs from 6000000 to 6001000 with its centre at 6000500, so
// the half extent of 500 becomes 1000 and gives 5999500 to 6001500; Y goes the same way from a
// half extent of 750 to 1500. Half the scale over twice the extent leaves the picture's size as it
// was.
TEST_F(MainWindowTest, ZoomingOutHalvesTheScaleAndDoublesTheExtentAboutTheCentre) {
    window->KfUmClick();  // no map: nothing happens
    EXPECT_EQ(ws().view.ViewScale, 0);

    const std::string base = scratch.Path("sheet");
    WriteMap(base, 5, true);
    Open(base + ".bim");
    const ViewState before = ws().view;
    const QSize size = window->Picture().size();
    // A zoom in is started first to show that zooming out ends it and raises its button.
    A("KfUv")->trigger();
    A("KfUm")->trigger();
    EXPECT_FALSE(A("KfUv")->isChecked());
    EXPECT_EQ(ws().view.ViewScale, before.ViewScale / 2);
    EXPECT_DOUBLE_EQ(ws().view.XMax, 6001500);
    EXPECT_DOUBLE_EQ(ws().view.XMin, 5999500);
    EXPECT_DOUBLE_EQ(ws().view.YMax, 7402250);
    EXPECT_DOUBLE_EQ(ws().view.YMin, 7399250);
    EXPECT_EQ(window->Picture().size(), size);
    EXPECT_NEAR(ws().view.ScaleDenominator, 2 * before.ScaleDenominator, 1e-6);
    EXPECT_EQ(Panel1(0), "1: 9517");
}

// With 2000 objects, a repaint for each would cost more than it tells, so the panel is repainted
// in ten steps. The counter belongs to one run: after the redraw it reads 10 again, not 20.
TEST_F(MainWindowTest, RedrawAndOpeningRepaintTheProgressPanelAtMostTenTimes) {
    const std::string base = scratch.Path("big");
    WriteMap(base, 2000, true);
    Open(base + ".bim");
    EXPECT_EQ(window->StatusBar1->ProgressRepaints(), 10);
    EXPECT_FALSE(window->StatusBar1->InProgress());
    window->Redraw();
    EXPECT_EQ(window->StatusBar1->ProgressRepaints(), 10);
    // Redraw draws the same picture the opening drew.
    const QImage opened = window->Picture().copy();
    window->Redraw();
    EXPECT_EQ(window->Picture(), opened);
}

// Changes a layer behind the window's back, marks the map changed and saves. "Save as" then makes
// the new file the open map, so later saves go there, but it does not carry the orientation or
// other companion files along.
TEST_F(MainWindowTest, SavingWritesTheObjectsAndSaveAsWritesOnlyTheMapFile) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, true);
    Open(base + ".bim");
    ws().map.ObjectList[1]->Layer = 6;
    window->SetModified(true);
    EXPECT_TRUE(window->IsModified());
    // The file is removed so that finding it again proves that the command wrote it.
    fs::remove(base + ".bim");
    A("SpeedButton2")->trigger();
    EXPECT_FALSE(window->IsModified());
    ASSERT_TRUE(fs::exists(base + ".bim"));
    MapState back;
    ReadMapFile(back, base + ".bim");
    ASSERT_EQ(back.ObjectList.size(), 3u);
    EXPECT_EQ(back.ObjectList[1]->Layer, 6);

    // A folder of its own, so that listing it shows exactly what "save as" created.
    QTemporaryDir elsewhere;
    const std::string copy = elsewhere.path().toStdString() + "/copy.bim";
    ui.saveNames.push_back(copy);
    A("SaveAs1")->trigger();
    EXPECT_EQ(ws().map.MapFileName, copy);
    EXPECT_EQ(window->ShownTitle().toStdString(), copy);  // the title names the map
    // Of the map's files only the ".bim"; beside it the lock of the map now open under
    // that name.
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(elsewhere.path().toStdString()))
        if (e.path().filename() != "copy.lock") written.push_back(e.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"copy.bim"});
    EXPECT_TRUE(fs::exists(elsewhere.path().toStdString() + "/copy.lock"));

    // Saving a name without the map extension writes the ".bim" of that name.
    const std::string plain = elsewhere.path().toStdString() + "/plain";
    ui.saveNames.push_back(plain);
    A("SaveAs1")->trigger();
    EXPECT_EQ(ws().map.MapFileName, plain + ".bim");
    EXPECT_TRUE(fs::exists(plain + ".bim"));
}

// A map without objects is not written: the file keeps its time and no ".bak" appears beside it.
// In a window without any map the same command asks for a name, and a cancelled dialog leaves the
// name empty.
TEST_F(MainWindowTest, SavingAnEmptyMapWritesNothingAndWithoutANameAsksForOne) {
    const std::string base = scratch.Path("empty");
    WriteMap(base, 0, true);  // an orientation but no objects
    WriteBytes(base + ".bim", std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8));
    Open(base + ".bim");
    const auto stamp = fs::last_write_time(base + ".bim");
    A("SaveFile")->trigger();
    EXPECT_EQ(fs::last_write_time(base + ".bim"), stamp);
    EXPECT_FALSE(fs::exists(base + ".bim.bak"));

    Make(scratch.ProgramDir());
    A("SaveFile")->trigger();  // no map and the dialog cancelled: nothing at all
    EXPECT_TRUE(ws().map.MapFileName.empty());
}

// The title carries "*" from the first unsaved change of the objects, the names or the
// nodes until that part is written (or given up), as Qt shows it in the window's frame.
TEST_F(MainWindowTest, TheTitleIsMarkedWhileChangesAreUnsaved) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 2, true);
    // Shown first because a widget has no windowHandle() before its native window exists, and the
    // title in the frame is read from that handle below.
    window->show();
    Open(base + ".bim");
    const std::string clean = "TRAVIK - Векторизатор " + base + ".bim";
    ASSERT_EQ(window->ShownTitle().toStdString(), clean);
    // Puts a name into the list directly, without a mark, so that SaveNaz has something to write
    // when its turn comes.
    ws().map.NameList.push_back(std::make_unique<TNazv>());
    ws().map.NameList.back()->OldName = "Ока";
    ws().map.NameList.back()->Points = {{6000500, 7400500}, {6000500, 7400600}};
    struct Case {
        const char* part;
        bool objects, names, nodes;
        const char* save;  // the command that writes the part
    };
    const Case cases[] = {
        {"objects", true, false, false, "SaveFile"},
        {"names", false, true, false, "SaveNaz"},
        {"nodes", false, false, true, "SaveUzls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // The nodes are changed with the real tool: a left click places a node and a right click
        // ends the input. The objects and the names need just their flags raised by SetModified.
        if (c.nodes) {
            A("CreaUzls")->trigger();
            Press(100, 100);
            Press(100, 100, Qt::RightButton);
        } else {
            window->SetModified(c.objects, c.names);
        }
        EXPECT_EQ(window->ShownTitle().toStdString(), clean + "*");
        EXPECT_EQ(window->windowHandle()->title().toStdString(), clean + "*");  // Qt's own
        A(c.save)->trigger();
        EXPECT_FALSE(window->IsModified());
        EXPECT_EQ(window->ShownTitle().toStdString(), clean);
        EXPECT_EQ(window->windowHandle()->title().toStdString(), clean);
    }
    // Changes given up by "Нет" when another map is opened leave no mark either.
    window->SetModified(true);
    ui.saveAnswers.push_back(SaveAnswer::No);
    Open(base + ".bim");
    EXPECT_EQ(window->ShownTitle().toStdString(), base + ".bim");
}

// Runs through the three answers in both places that ask, closing and opening another map. The
// questions are counted over the whole sequence, so an extra or a missing question shows in the
// total.
TEST_F(MainWindowTest, UnsavedChangesAreNeverLostSilently) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, true);
    Open(base + ".bim");
    EXPECT_TRUE(window->close());  // nothing changed: no question
    EXPECT_TRUE(ui.questions.empty());

    Make(scratch.ProgramDir());
    Open(base + ".bim");
    // The object is removed from the list directly, which marks nothing by itself; SetModified
    // supplies the mark. The file still holds three objects, so reading back two later proves that
    // it was saved.
    ws().map.ObjectList.pop_back();
    window->SetModified(true);

    ui.saveAnswers = {SaveAnswer::Cancel};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_TRUE(window->IsModified());

    // Opening another map asks too; Cancel keeps the open one.
    const std::string other = scratch.Path("other");
    WriteMap(other, 1, true);
    ui.saveAnswers = {SaveAnswer::Cancel};
    Open(other + ".bim");
    EXPECT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ws().map.MapFileName, base + ".bim");
    EXPECT_EQ(ws().map.ObjectList.size(), 2u);

    // Yes saves before the other map is opened.
    ui.saveAnswers = {SaveAnswer::Yes};
    Open(other + ".bim");
    EXPECT_EQ(ws().map.MapFileName, other + ".bim");
    // Read from the first map's file after the second has been opened: the save has to come before
    // the list is replaced, or the objects of the wrong map would be written.
    MapState back;
    ReadMapFile(back, base + ".bim");
    EXPECT_EQ(back.ObjectList.size(), 2u);

    // No discards and closes.
    ws().map.ObjectList.clear();
    window->SetModified(true);
    ui.saveAnswers = {SaveAnswer::No};
    EXPECT_TRUE(window->close());
    // The emptied list was thrown away with "No", so the file still has its one object.
    MapState unchanged;
    ReadMapFile(unchanged, other + ".bim");
    EXPECT_EQ(unchanged.ObjectList.size(), 1u);
}

// "Yes" is not enough to close: the save that follows can itself be cancelled, here because no
// save name is queued. The close has to be refused then, with the mark still set, or the object
// would be lost. The final "No" lets the window go.
TEST_F(MainWindowTest, AnsweringYesWithoutAMapNameAndCancellingTheDialogKeepsTheWindow) {
    ws().map.ObjectList.push_back(Line(0, 41, {{0, 0}, {1, 1}}));
    window->SetModified(true);
    ui.saveAnswers = {SaveAnswer::Yes};
    EXPECT_FALSE(window->close());  // the save dialog is cancelled: nothing was saved
    EXPECT_TRUE(window->IsModified());
    ui.saveAnswers = {SaveAnswer::No};
    EXPECT_TRUE(window->close());
}

// Writes a plain sheet with one dark pixel in each row, at column y % w, so that it has a known
// background and some detail. A failed ASSERT ends this helper but not the calling test, which
// then goes on and fails where it opens the file.
void WriteRaster(const std::string& path, const char* format, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(200, 180, 120));
    for (int y = 0; y < h; ++y) img.setPixel(y % w, y, qRgb(20, 40, 60));
    ASSERT_TRUE(img.save(QString::fromStdString(path), format, 95));
}

// The scan's path is taken as the map's file name until the map is saved under one of its own.
// Loading also turns the raster mode on, latches its button and enables the picture's properties,
// which report the size as width, then height.
TEST_F(MainWindowTest, LoadingABmpOrJpegSheetMakesItTheDrawingSurface) {
    for (auto [name, format] : {std::pair{"sheet.bmp", "BMP"}, std::pair{"scan.jpg", "JPEG"}}) {
        SCOPED_TRACE(name);
        Make(scratch.ProgramDir());
        const std::string path = scratch.Path(name);
        WriteRaster(path, format, 320, 200);
        ui.rasterNames.push_back(path);
        A("OpenRastr")->trigger();
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(window->Picture().size(), QSize(320, 200));
        EXPECT_TRUE(ws().view.RasterMode);
        EXPECT_TRUE(A("VectButton")->isChecked());
        EXPECT_TRUE(A("ImageProp")->isEnabled());
        EXPECT_TRUE(A("OrntMenu")->isVisible());
        EXPECT_EQ(ws().map.MapFileName, path);
        EXPECT_EQ(window->ShownTitle().toStdString(), "TRAVIK - Векторизатор " + path);
        A("ImageProp")->trigger();
        ASSERT_EQ(ui.imageProperties.size(), 1u);
        EXPECT_EQ(ui.imageProperties[0], std::make_pair(320, 200));
        // A pixel of the sheet itself (JPEG is lossy: near the colour it was saved with).
        QColor c = window->Picture().pixelColor(300, 10);
        EXPECT_NEAR(c.red(), 200, 6);
        EXPECT_NEAR(c.blue(), 120, 6);
    }
}

// The panels that describe a found object or the view of the map open before are cleared
// (or show the new map's scale) once another map is opened or a scan is loaded.
TEST_F(MainWindowTest, PanelsOfThePreviousMapOrViewDoNotStay) {
    const std::string first = scratch.Path("first"), second = scratch.Path("second");
    WriteMap(first, 3, true);
    WriteMap(second, 0, true);
    const std::string scan = scratch.Path("scan.bmp");
    WriteRaster(scan, "BMP", 300, 200);
    struct Case {
        const char* name;
        bool raster;
    };
    for (const Case& c : {Case{"another map", false}, Case{"a scan", true}}) {
        SCOPED_TRACE(c.name);
        Make(scratch.ProgramDir());
        Open(first + ".bim");
        const std::string firstScale = Panel1(0);
        ASSERT_EQ(firstScale.rfind("1:", 0), 0u);
        // A closed square found: its area and perimeter, layer and number are shown.
        const ViewState& v = ws().view;
        // A square of 200 m by 200 m, its first vertex repeated at the end to close it. It is
        // marked as an area and given a text and a characteristic, so that the panels for all of
        // these have something to show.
        ws().map.ObjectList.push_back(Line(7, 41,
                                           {{v.XMin + 100, v.YMin + 100},
                                            {v.XMin + 100, v.YMin + 300},
                                            {v.XMin + 300, v.YMin + 300},
                                            {v.XMin + 300, v.YMin + 100},
                                            {v.XMin + 100, v.YMin + 100}}));
        ws().map.ObjectList.back()->Kind = KindArea;
        ws().map.ObjectList.back()->Text = "кв. 12";
        ws().map.ObjectList.back()->Chars = {TChars{}};
        ws().map.ObjectList.back()->Chars[0].CharText = "5;";
        A("FindButton")->trigger();
        // The middle of the square's upper side: X is XMin + 300 and Y lies halfway between YMin +
        // 100 and YMin + 300. The click falls on the outline, not inside.
        const TGn at = WorldToScreen(v, {v.XMin + 300, v.YMin + 200});
        Press(at.x, at.y);
        ASSERT_EQ(ws().map.CurrentObject, ws().map.ObjectList.back().get());
        ASSERT_EQ(Panel1(5).rfind("Площадь=", 0), 0u);
        ASSERT_EQ(Panel1(3), "кв. 12");
        ASSERT_EQ(Panel2(1), "5; | ");
        ASSERT_EQ(Panel2(3), "ID=7");
        // The object was added without a mark, and taking it out again leaves the map as it was
        // read. The current object is a plain pointer into the list, so it is cleared together
        // with the object it pointed to.
        ws().map.ObjectList.pop_back();  // nothing unsaved: opening asks nothing
        ws().map.CurrentObject = nullptr;

        if (c.raster) {
            ui.rasterNames.push_back(scan);
            A("OpenRastr")->trigger();
            EXPECT_NE(Panel1(0), firstScale);
            // A scan has no map scale until it is oriented, so the panel is emptied instead of
            // keeping the last map's number.
            EXPECT_EQ(Panel1(0), "");
        } else {
            Open(second + ".bim");
            EXPECT_EQ(Panel1(0).rfind("1:", 0), 0u);
            EXPECT_EQ(Panel1(3), "");
            EXPECT_EQ(Panel1(5), "");
            EXPECT_EQ(Panel2(1), "");
            EXPECT_EQ(Panel2(2), "");
            EXPECT_EQ(Panel2(3), "");
        }
    }
}

// A scan cut short (the first 5 000 bytes of a good one) loads as far as it goes, with a
// warning naming the file and how much of it was read; a whole one loads without a word.
TEST_F(MainWindowTest, ADamagedJpegLoadsWithAWarningOfHowMuchWasRead) {
    const std::string good = scratch.Path("good.jpg");
    QImage img(1000, 800, QImage::Format_RGB32);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x)
            img.setPixel(x, y, qRgb(x / 4, y / 4, ((x / 16 + y / 16) % 2) * 200));
    ASSERT_TRUE(img.save(QString::fromStdString(good), "JPEG", 90));
    ASSERT_GT(fs::file_size(good), 15000u);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string cut = scratch.Path("cut.jpg");
    WriteBytes(cut, bytes.substr(0, 5000));

    ui.rasterNames.push_back(good);
    A("OpenRastr")->trigger();
    EXPECT_TRUE(ui.messages.empty());

    ui.rasterNames.push_back(cut);
    A("OpenRastr")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& text = ui.messages[0];
    EXPECT_EQ(text.rfind("Файл " + cut + " повреждён: прочитано строк изображения ", 0), 0u)
        << text;
    EXPECT_NE(text.find(" из 800, остальные показаны серым."), std::string::npos) << text;
    // Takes the number after the last word of the message's opening. Both the position and the
    // length are counted in bytes, which fits the UTF-8 text, and stoi stops at the space after
    // the digits.
    const int rows = std::stoi(text.substr(text.find("изображения ") + std::strlen("изображения ")));
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 100);
    // What was read is shown: the sheet is loaded, its first row as saved, its last grey.
    EXPECT_EQ(window->Picture().size(), QSize(1000, 800));
    EXPECT_EQ(ws().map.MapFileName, cut);
    const QColor top = window->Picture().pixelColor(10, 0), saved = img.pixelColor(10, 0);
    EXPECT_NEAR(top.red(), saved.red(), 12);
    EXPECT_NEAR(top.green(), saved.green(), 12);
    // The last row lies far beyond what was read, so it shows the grey used for missing rows,
    // about 128 in each colour.
    const QColor bottom = window->Picture().pixelColor(500, 799);
    EXPECT_NEAR(bottom.red(), 128, 4);
    EXPECT_NEAR(bottom.green(), 128, 4);
}

// A scan damaged inside (4 000 bytes overwritten in the middle) decodes to its end, the
// decoder getting over the damage: the operator is warned as for a scan cut short, with the
// decoder's own words, not left to orient a sheet whose lower part is wrong.
TEST_F(MainWindowTest, AJpegDamagedInsideLoadsWithAWarning) {
    const std::string good = scratch.Path("good.jpg");
    QImage img(1000, 800, QImage::Format_RGB32);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1000; ++x)
            img.setPixel(x, y, qRgb(x / 4, y / 4, ((x / 16 + y / 16) % 2) * 200));
    ASSERT_TRUE(img.save(QString::fromStdString(good), "JPEG", 90));
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 20000u);
    const size_t middle = bytes.size() / 2;
    // The remainder by 255 gives 0 to 254, so the byte 0xFF, which begins a JPEG marker, cannot
    // appear. The bytes come from a fixed formula, so the damage is the same in every run.
    for (size_t i = 0; i < 4000; ++i)
        bytes[middle + i] = static_cast<char>(((i * 2654435761u) >> 13) % 255);  // no marker
    const std::string damaged = scratch.Path("damaged.jpg");
    WriteBytes(damaged, bytes);

    ui.rasterNames.push_back(damaged);
    A("OpenRastr")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& text = ui.messages[0];
    EXPECT_EQ(text.rfind("Файл " + damaged + " повреждён (", 0), 0u) << text;
    EXPECT_NE(text.find("Corrupt JPEG data"), std::string::npos) << text;  // the decoder's words
    EXPECT_NE(text.find("): часть изображения может быть показана неверно."), std::string::npos)
        << text;
    EXPECT_EQ(window->Picture().size(), QSize(1000, 800));
    EXPECT_EQ(ws().map.MapFileName, damaged);
}

// A map digitized on a scan with no map open has no file yet: saving asks where it goes,
// proposing the scan's name beside it, and writes nothing when the dialog is cancelled.
TEST_F(MainWindowTest, SavingAMapMadeOnAScanAsksWhereItGoes) {
    const std::string path = scratch.Path("sheet.bmp");
    WriteRaster(path, "BMP", 64, 48);
    ui.rasterNames.push_back(path);
    A("OpenRastr")->trigger();
    ws().map.ObjectList.push_back(Line(0, 41, {{0, 0}, {1, 1}}));
    // The object was put into the list by hand, so the counter is set to its number as well,
    // keeping the rule that it holds the last number given.
    ws().map.ObjectCounter = 0;
    window->SetModified(true);
    A("SaveFile")->trigger();
    EXPECT_EQ(ui.saveSuggested, std::vector<std::string>{scratch.Path("sheet.bim")});
    EXPECT_FALSE(fs::exists(scratch.Path("sheet.bim")));
    EXPECT_EQ(ws().map.MapFileName, path);
    EXPECT_TRUE(window->IsModified());

    const std::string chosen = scratch.Path("forest.bim");
    ui.saveNames.push_back(chosen);
    A("SaveFile")->trigger();
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_FALSE(fs::exists(scratch.Path("sheet.bim")));
    EXPECT_EQ(ws().map.MapFileName, chosen);
    EXPECT_FALSE(window->IsModified());
    // The prefix is still here, because loading a scan does not use it up as opening a map does.
    EXPECT_EQ(window->ShownTitle().toStdString(), "TRAVIK - Векторизатор " + chosen);
    // From now on it has its file: saving asks nothing.
    const size_t asked = ui.saveFilters.size();
    window->SetModified(true);
    A("SaveFile")->trigger();
    EXPECT_EQ(ui.saveFilters.size(), asked);
    EXPECT_FALSE(window->IsModified());
}

// "Сохранить" (Ctrl+S) writes every part that changed, the names and the nodes with the
// objects, and the title loses its mark.
TEST_F(MainWindowTest, SavingWritesEveryChangedPart) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 2, true);
    Open(base + ".bim");
    ASSERT_FALSE(fs::exists(base + ".nzm"));
    {
        // There is no SetModified here: the mark on the names comes from the edit step. The braces
        // end the step before the node tool starts, so that the two changes do not fall into one
        // step.
        EditStepScope step(ws().map, "Создать");
        auto name = std::make_unique<TNazv>();
        name->OldName = "Ока";
        name->Points = {{6000500, 7400500}, {6000500, 7400600}};
        ws().map.NameList.push_back(std::move(name));
    }
    A("CreaUzls")->trigger();
    Press(100, 100);
    Press(100, 100, Qt::RightButton);
    ASSERT_TRUE(window->PartModified(PartNames));
    ASSERT_TRUE(window->PartModified(PartNodes));
    A("SaveFile")->trigger();
    EXPECT_FALSE(window->IsModified());
    EXPECT_EQ(window->ShownTitle().toStdString().back(), 'm');  // no "*"
    MapState back;
    ReadNamesFile(back, base + ".nzm");
    ASSERT_EQ(back.NameList.size(), 1u);
    EXPECT_EQ(back.NameList[0]->OldName, "Ока");
    EXPECT_TRUE(fs::exists(base + ".uzl"));
}

// A file that cannot be decoded still becomes the current name and leaves the raster mode on, with
// an empty picture. Code that draws in raster mode therefore has to expect a null picture.
TEST_F(MainWindowTest, ANonPictureEmptiesTheImageAndIsReported) {
    const std::string path = scratch.Path("junk.bmp");
    WriteBytes(path, "not a picture");
    ui.rasterNames.push_back(path);
    A("OpenRastr")->trigger();
    EXPECT_TRUE(window->Picture().isNull());
    EXPECT_TRUE(ws().view.RasterMode);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find(path), std::string::npos);

    // Cancelling the dialog keeps the name and sets the title again.
    window->OpenRastrClick();
    EXPECT_EQ(ws().map.MapFileName, path);
}

// A sheet of each form the window keeps a scan in (grey, a few colours, many colours): the
// picture is the scan as read, and a redraw gives it back exactly over whatever was drawn,
// in copy or not-xor.
TEST_F(MainWindowTest, RedrawOverARasterPutsTheSheetBackFirstSoNothingLeavesAGhost) {
    struct Case {
        const char* name;
        std::function<QRgb(int x, int y)> pixel;
    };
    const Case cases[] = {
        {"two colours", [](int x, int y) { return x % 300 == y ? qRgb(20, 40, 60) : qRgb(200, 180, 120); }},
        {"grey", [](int x, int y) { const int g = (x * 7 + y * 13) % 256; return qRgb(g, g, g); }},
        {"many colours", [](int x, int y) { return qRgb(x % 256, y % 256, (x * y) % 256); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(scratch.ProgramDir());
        const std::string raster = scratch.Path("sheet.bmp");
        QImage img(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, c.pixel(x, y));
        ASSERT_TRUE(img.save(QString::fromStdString(raster), "BMP"));
        ui.rasterNames.push_back(raster);
        A("OpenRastr")->trigger();
        ASSERT_TRUE(ui.messages.empty());
        const QImage sheet = window->Picture().copy();
        EXPECT_EQ(sheet, img);
        // What an object drew on the sheet before it was moved or deleted, and a not-xor
        // line an editing tool left.
        Canvas* canvas = window->editor().DrawCanvas();
        ASSERT_NE(canvas, nullptr);
        canvas->SetPenMode(PenMode::Copy);
        canvas->SetPenColor(0x0000FF);
        canvas->SetPenWidth(3);
        canvas->MoveTo(10, 10);
        canvas->LineTo(250, 150);
        canvas->SetPenMode(PenMode::NotXor);
        canvas->SetPenWidth(1);
        canvas->MoveTo(20, 190);
        canvas->LineTo(290, 5);
        canvas->SetPenMode(PenMode::Copy);
        EXPECT_NE(window->Picture(), sheet);
        window->Redraw();
        EXPECT_EQ(window->Picture(), sheet);
        // The not-xor passes of the tools invert what the redraw put back: twice over, the
        // sheet again.
        canvas = window->editor().DrawCanvas();
        canvas->SetPenMode(PenMode::NotXor);
        for (int i = 0; i < 2; ++i) {
            canvas->MoveTo(5, 5);
            canvas->LineTo(295, 195);
        }
        canvas->SetPenMode(PenMode::Copy);
        EXPECT_EQ(window->Picture(), sheet);
    }

    // Switched off, the redraw fills the picture white; on again, the sheet comes back.
    const QImage sheet = window->Picture().copy();
    A("VectButton")->trigger();
    EXPECT_FALSE(ws().view.RasterMode);
    EXPECT_FALSE(A("OrntMenu")->isVisible());
    window->Redraw();
    EXPECT_EQ(window->Picture().pixel(150, 100), qRgb(255, 255, 255));
    A("VectButton")->trigger();
    EXPECT_TRUE(ws().view.RasterMode);
    EXPECT_TRUE(A("VectButton")->isChecked());
    window->Redraw();
    EXPECT_EQ(window->Picture(), sheet);
}

// The scroll position moves against the pointer. From (500, 400), a move of 50 right and 20 down
// gives (450, 380), which keeps the same point of the scan under the mouse. Movement after the
// release no longer scrolls, though the mode itself stays on until its button is pressed again.
TEST_F(MainWindowTest, DraggingThePictureScrollsItUnderTheMouse) {
    const std::string raster = scratch.Path("big.bmp");
    WriteRaster(raster, "BMP", 3000, 2000);
    window->resize(800, 600);
    window->show();
    ui.rasterNames.push_back(raster);
    A("OpenRastr")->trigger();
    // The scroll bars get their ranges when the layout has run; before that, setValue would be cut
    // to the old range.
    QApplication::processEvents();
    QScrollBar* h = window->ScrollBox1->horizontalScrollBar();
    QScrollBar* v = window->ScrollBox1->verticalScrollBar();
    h->setValue(500);
    v->setValue(400);
    A("MoveRastrButton")->trigger();
    EXPECT_TRUE(window->editor().Modes().ImageDragMode);
    window->ImageMouseDown(Qt::LeftButton, 900, 700);
    EXPECT_TRUE(window->editor().Modes().ImageDragging);
    window->ImageMouseMove(950, 720);  // the picture follows: 50 right, 20 down
    EXPECT_EQ(h->value(), 450);
    EXPECT_EQ(v->value(), 380);
    window->ImageMouseUp(Qt::LeftButton, 950, 720);
    EXPECT_FALSE(window->editor().Modes().ImageDragging);
    window->ImageMouseMove(1000, 800);
    EXPECT_EQ(h->value(), 450);
    // Mouse positions count from the visible corner, and the scroll position is added: 1000 + 450
    // and 800 + 380.
    EXPECT_EQ(Panel1(2), "1450,1180");  // the scan's pixel under the pointer
    A("MoveRastrButton")->trigger();
    EXPECT_FALSE(window->editor().Modes().ImageDragMode);
    EXPECT_FALSE(A("MoveRastrButton")->isChecked());
}

// The code and the pen change with the entry chosen, while the layer is the operator's own choice
// and has to outlast it, whether the same entry is chosen again or another one.
TEST_F(MainWindowTest, ChoosingSemanticsKeepsTheChosenLayer) {
    window->SelectSemantics();  // nothing chosen yet
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Семантика не выбрана");

    window->ComboBox1->setCurrentIndex(2);
    window->SelectSemantics();
    EXPECT_EQ(ws().sel.CurrentSemCode, 41);
    // 255 is pure red: a TColor keeps red in its lowest byte.
    EXPECT_EQ(ws().sel.CurrentPenColor, 255u);
    EXPECT_EQ(ws().sel.CurrentPenWidth, 3);

    ui.layerChoices.push_back({LayerButton::Ok, 4, ObjectLayerNames()[4]});
    A("SloyShowButton")->trigger();
    EXPECT_EQ(ws().sel.CurrentLayer, 4);
    EXPECT_EQ(Panel2(0), "Слой: Гидрография и гидротехнические сооружения");

    window->SelectSemantics();  // the same entry again
    EXPECT_EQ(ws().sel.CurrentLayer, 4);
    EXPECT_EQ(Panel2(0), "Слой: Гидрография и гидротехнические сооружения");

    window->ComboBox1->setCurrentIndex(3);
    window->SelectSemantics();
    EXPECT_EQ(ws().sel.CurrentSemCode, 51);
    EXPECT_EQ(ws().sel.CurrentLayer, 4);
    EXPECT_EQ(Panel2(0), "Слой: Гидрография и гидротехнические сооружения");
    // The next creation starts in that layer, without "Укажите слой!".
    ui.messages.clear();
    A("LineButton")->trigger();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(window->editor().Modes().CreateMode);
}

// The entries of the box belong to one range, so the chosen code is forgotten with them, or new
// objects would get a code from the other classifier. Range 5 reads the sem5n files and range 10
// the sem100n files.
TEST_F(MainWindowTest, SwitchingTheScaleRangeReloadsTheBoxAndForgetsTheCode) {
    window->ComboBox1->setCurrentIndex(0);
    window->SelectSemantics();
    ASSERT_EQ(ws().sel.CurrentSemCode, 31);
    A("Escale10")->trigger();
    EXPECT_EQ(ws().ScaleRange, 10);
    EXPECT_TRUE(A("Escale10")->isChecked());
    EXPECT_FALSE(A("Escale5")->isChecked());
    EXPECT_EQ(ws().sel.CurrentSemCode, -1);
    EXPECT_EQ(ws().SemanticsFileName, scratch.Path("sem100n.smn"));
    EXPECT_EQ(ws().PicturesFileName, scratch.Path("sem100n.ris"));
    ASSERT_EQ(window->ComboBox1->count(), 2);
    EXPECT_EQ(window->ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(window->ComboBox1->currentText().isEmpty());
    A("Escale5")->trigger();
    EXPECT_EQ(ws().ScaleRange, 5);
    EXPECT_EQ(window->ComboBox1->count(), 4);

    // A range whose files are gone: reported, and the check marks stay with the range in use.
    std::filesystem::remove(scratch.Path("sem100n.ris"));
    A("Escale10")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("sem100n.ris"), std::string::npos);
    EXPECT_EQ(ws().ScaleRange, 5);
    EXPECT_TRUE(A("Escale5")->isChecked());
    EXPECT_FALSE(A("Escale10")->isChecked());
}

// Hiding the box is a matter of display: the code chosen in it stays in force for new objects. The
// test asks isHidden() and not isVisible(), since the window itself is not shown here.
TEST_F(MainWindowTest, TheSemanticsItemShowsAndHidesTheBoxAndKeepsTheCode) {
    window->ComboBox1->setCurrentIndex(1);
    window->SelectSemantics();
    A("SemnShow")->trigger();
    EXPECT_FALSE(A("SemnShow")->isChecked());
    EXPECT_TRUE(window->ComboBox1->isHidden());
    EXPECT_EQ(ws().sel.CurrentSemCode, 3101);
    A("SemnShow")->trigger();
    EXPECT_FALSE(window->ComboBox1->isHidden());
}

// Four answers queued for four openings. OK with a layer sets it, OK without one clears the number
// but keeps the name, the frame changes nothing, and "&Закрыть" clears the name too. The last
// check lists the layer the dialog was preset to each time: -1 at first, then 6, then -1 twice.
TEST_F(MainWindowTest, TheLayerDialogSetsClearsOrKeepsTheLayer) {
    ui.layerChoices = {{LayerButton::Ok, 6, ObjectLayerNames()[6]},
                       {LayerButton::Ok, -1, ""},
                       {LayerButton::Dismissed, -1, ""},
                       {LayerButton::Close, -1, ""}};
    A("SloyShowButton")->trigger();
    EXPECT_EQ(ws().sel.CurrentLayer, 6);
    EXPECT_EQ(Panel2(0), "Слой: Растительный покров и грунты ");
    A("SloyShowButton")->trigger();  // OK with nothing selected: no layer, the name stays
    EXPECT_EQ(ws().sel.CurrentLayer, -1);
    EXPECT_EQ(ws().sel.CurrentLayerName, "Растительный покров и грунты ");
    A("SloyShowButton")->trigger();  // closed by its frame: nothing changes
    EXPECT_EQ(ws().sel.CurrentLayer, -1);
    A("SloyShowButton")->trigger();  // "&Закрыть"
    EXPECT_EQ(ws().sel.CurrentLayerName, "");
    EXPECT_EQ(Panel2(0), "Слой: ");
    EXPECT_EQ(ui.layerDialogCurrent, (std::vector<int>{-1, 6, -1, -1}));
}

// Stands in for a search by setting the current object and enabling its commands by hand. After
// the change the command is disabled again, so another change needs the object to be found anew.
// An answer is queued at the end because the map is left with its mark.
TEST_F(MainWindowTest, ChangingTheLayerOfTheFoundObjectMarksTheMapChanged) {
    ws().map.ObjectList.push_back(Line(0, 41, {{0, 0}, {1, 1}}));
    ws().map.CurrentObject = ws().map.ObjectList[0].get();
    window->EnableObjectCommands(true);
    EXPECT_TRUE(A("SloiChangeMenu")->isEnabled());
    ws().sel.CurrentLayer = 2;
    A("SloiChangeMenu")->trigger();
    EXPECT_EQ(ws().map.ObjectList[0]->Layer, 2);
    EXPECT_TRUE(window->IsModified());
    EXPECT_FALSE(A("SloiChangeMenu")->isEnabled());
    ui.saveAnswers = {SaveAnswer::No};
}

// Each block uses a new dialog, since the choice it reports is the result of one closing. The
// buttons are clicked without running the dialog, and the answer is read afterwards. Close and
// Dismissed have to stay apart: the window forgets the layer's name for the first and changes
// nothing for the second.
TEST(SloiObjFrmTest, TheDialogListsTheEightLayersAndAnswersItsButtons) {
    App();
    {
        TSloiObjFrm dialog;
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Слои");
        ASSERT_EQ(dialog.ListBox1->count(), 8);
        EXPECT_EQ(dialog.ListBox1->item(0)->text().toStdString(),
                  "Математическая основа и геодезические пункты");
        EXPECT_EQ(dialog.ListBox1->item(7)->text().toStdString(), "Границы и ограждения");
        dialog.Select(2);
        dialog.BitBtn1->click();
        EXPECT_EQ(dialog.Choice().Button, LayerButton::Ok);
        EXPECT_EQ(dialog.Choice().Index, 2);
        EXPECT_EQ(dialog.Choice().Name, "Пром. сельхоз. и соцкульт. объекты");
    }
    {
        TSloiObjFrm dialog;
        dialog.Select(-1);
        dialog.BitBtn1->click();
        EXPECT_EQ(dialog.Choice().Button, LayerButton::Ok);
        EXPECT_EQ(dialog.Choice().Index, -1);
    }
    {
        TSloiObjFrm dialog;
        dialog.Select(5);
        EXPECT_EQ(dialog.BitBtn2->text().toStdString(), "&Закрыть");
        dialog.BitBtn2->click();
        EXPECT_EQ(dialog.Choice().Button, LayerButton::Close);
    }
    {
        TSloiObjFrm dialog;
        dialog.reject();  // Esc or the frame
        EXPECT_EQ(dialog.Choice().Button, LayerButton::Dismissed);
    }
}

// The blink phase runs on from 16 to 1, not to 0, so a full round has 16 steps. The tick is called
// by hand, and no events are processed in between, so the real timer cannot move the phase as
// well.
TEST_F(MainWindowTest, CalendarCursorsBlinkingAndTheAboutBox) {
    A("CalndrButton")->trigger();
    EXPECT_FALSE(window->MonthCalendar1->isHidden());
    EXPECT_EQ(window->MonthCalendar1->selectedDate(), QDate::currentDate());
    A("CalndrButton")->trigger();
    EXPECT_TRUE(window->MonthCalendar1->isHidden());

    A("CursCrois")->trigger();
    EXPECT_EQ(window->Image->cursor().shape(), Qt::BitmapCursor);
    A("CursDefault")->trigger();
    EXPECT_EQ(window->Image->cursor().shape(), Qt::ArrowCursor);

    A("AboutButton")->trigger();
    EXPECT_EQ(ui.aboutBoxes, 1);

    ws().display.BlinkPhase = 15;
    window->Timer1Timer();
    EXPECT_EQ(ws().display.BlinkPhase, 16);
    window->Timer1Timer();
    EXPECT_EQ(ws().display.BlinkPhase, 1);
}

TEST_F(MainWindowTest, BlinkingDrawsTheFoundObjectRedThenYellowSkippingHiddenVertices) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 0, true);
    Open(base + ".bim");
    ws().map.ObjectList.push_back(Line(0, 41, {{0, 0}, {1, 1}}));
    ws().map.CurrentObject = ws().map.ObjectList[0].get();
    // Screen points given directly, the second outside the left edge. It is skipped and its
    // neighbours are joined, so the line from (10, 10) to (60, 10) covers (35, 10). Had it been
    // kept, the line from (10, 10) to (-5, 40) would pass row 25 at column 2.5, which the check at
    // (2, 25) would catch.
    ws().map.PointList = {{10, 10}, {-5, 40}, {60, 10}};
    A("BlickButton")->trigger();
    ws().display.BlinkPhase = 0;
    window->Timer1Timer();  // phase 1: red
    EXPECT_EQ(window->Picture().pixel(35, 10), qRgb(255, 0, 0));
    EXPECT_EQ(window->Picture().pixel(2, 25), qRgb(255, 255, 255));  // no line to x <= 0
    window->Timer1Timer();                                           // phase 2: yellow
    EXPECT_EQ(window->Picture().pixel(35, 10), qRgb(255, 255, 0));
}

// Blinking paints over the object, so whoever stops it owes the object its own colour. The
// commands just clear BlinkOn; the next timer tick sees that and draws the object again with the
// pen of its code.
TEST_F(MainWindowTest, BlinkingStoppedGivesTheObjectItsOwnColourBack) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 0, true);
    Open(base + ".bim");
    const ViewState& view = ws().view;
    const double north = (view.XMin + view.XMax) / 2;
    ws().map.ObjectList.push_back(
        Line(0, 41, {{north, view.YMin + 100}, {north, view.YMin + 600}}));
    TObj& obj = *ws().map.ObjectList.back();
    ws().map.CurrentObject = &obj;
    // Blinking draws the points in PointList, not the vertices, so they are worked out here as a
    // search would leave them. The line keeps one X value and so runs level on the screen, which
    // puts the point halfway between its ends on the line.
    VerticesToScreen(view, obj.Vertices, ws().map.PointList);
    const TGn a = ws().map.PointList[0], b = ws().map.PointList[1];
    const int x = (a.x + b.x) / 2, y = a.y;
    A("BlickButton")->trigger();
    ws().display.BlinkPhase = 1;
    window->Timer1Timer();  // phase 2: yellow
    ASSERT_EQ(window->Picture().pixel(x, y), qRgb(255, 255, 0));
    // A command stops the blinking while the object shows yellow.
    ws().display.BlinkOn = false;
    window->Timer1Timer();
    EXPECT_EQ(window->Picture().pixel(x, y), qRgb(255, 0, 0));  // its pen, red
}

// PageUp and PageDown move by the visible height, Home and End by the visible width, and the
// arrows by 8 pixels. End and Home are therefore sideways steps, not jumps to the edges: after End
// and Left the position is the width less 8, and the first Home already reaches 0.
TEST_F(MainWindowTest, KeysScrollThePictureByTheClientSizeOrByEightPixels) {
    const std::string raster = scratch.Path("big.bmp");
    WriteRaster(raster, "BMP", 4000, 3000);
    window->resize(800, 600);
    window->show();
    ui.rasterNames.push_back(raster);
    A("OpenRastr")->trigger();
    QApplication::processEvents();
    QScrollBar* h = window->ScrollBox1->horizontalScrollBar();
    QScrollBar* v = window->ScrollBox1->verticalScrollBar();
    window->FormKeyDown(Qt::Key_PageDown);
    EXPECT_EQ(v->value(), window->ClientHeight());
    window->FormKeyDown(Qt::Key_Down);
    EXPECT_EQ(v->value(), window->ClientHeight() + 8);
    window->FormKeyDown(Qt::Key_End);
    EXPECT_EQ(h->value(), window->ClientWidth());
    window->FormKeyDown(Qt::Key_Left);
    EXPECT_EQ(h->value(), window->ClientWidth() - 8);
    window->FormKeyDown(Qt::Key_Home);
    window->FormKeyDown(Qt::Key_Home);
    EXPECT_EQ(h->value(), 0);  // held within the range
}

// At 1600 pixels the measuring texts and the found object's texts are readable whole: a
// panel whose text is longer than the panel widens into the room the bar has to spare; a
// text that cannot fit (a long list of characteristics) is shown whole in the tool tip.
TEST_F(MainWindowTest, MeasuringAndObjectTextsAreShownWholeAtSixteenHundredPixels) {
    const std::string base = scratch.Path("sheet");
    WriteMap(base, 3, true);
    window->resize(1600, 900);
    window->show();
    Open(base + ".bim");
    QApplication::processEvents();
    ASSERT_EQ(window->StatusBar1->width(), 1600);

    // Checks that the lower panels listed have a text and show it whole, and that nothing in the
    // upper bar is cut either. The upper panels may be empty.
    auto checkWhole = [&](const char* step, std::initializer_list<int> panels) {
        SCOPED_TRACE(step);
        for (int i : panels) {
            EXPECT_FALSE(Panel1(i).empty()) << "panel " << i;
            EXPECT_TRUE(window->StatusBar1->ShowsWhole(i)) << Panel1(i);
        }
        for (int i = 0; i < window->StatusBar2->Count(); ++i)
            EXPECT_TRUE(window->StatusBar2->ShowsWhole(i)) << Panel2(i);
    };
    // Measures once with rectangular and once with geographic coordinates, because the texts
    // differ in length. The meridian is 39 degrees in radians, about 0.681. Three left clicks give
    // the running sum, and the right click ends the measuring with the area, so the next turn can
    // start it again.
    for (int coordKind : {1, 0}) {
        ws().view.CoordKind = coordKind;
        ws().view.AxialMeridian = 39.0 * 3.141592653589793 / 180;
        A("GeocordButton")->trigger();
        Press(10, 10);
        Press(600, 500);
        Press(900, 20);
        ASSERT_NE(Panel1(4).find("Сумма="), std::string::npos);
        checkWhole(coordKind ? "three points, rectangular" : "three points, geographic", {4});
        Press(10, 10, Qt::RightButton);
        ASSERT_EQ(Panel1(4).rfind("Площадь=", 0), 0u);
        checkWhole("the area", {4});
    }
    A("FindButton")->trigger();
    const TGn at = WorldToScreen(ws().view, ws().map.ObjectList[1]->Vertices[0]);
    Press(at.x, at.y);
    ASSERT_NE(ws().map.CurrentObject, nullptr);
    checkWhole("a found line", {4, 5});

    // Texts of many lengths, up to twice the panel's own width, in a font without hinting
    // (letters a fraction of a pixel wide, as on many desktops): each shown whole.
    QFont unhinted = window->StatusBar1->font();
    unhinted.setHintingPreference(QFont::PreferNoHinting);
    unhinted.setPointSizeF(9.3);
    window->StatusBar1->setFont(unhinted);
    // The number grows with n and the text is repeated 1 to 6 times: for n = 10 it is "Сумма=127.0
    // м. " five times over. With letters of fractional width the sum has to be rounded up, or a
    // text would lose part of its last letter at some lengths.
    for (int n = 1; n <= 80; ++n) {
        const QString text = QString("Сумма=%1 м. ").arg(n * 12.7, 0, 'f', 1).repeated(1 + n % 6);
        window->StatusBar1->SetText(4, text);
        EXPECT_TRUE(window->StatusBar1->ShowsWhole(4)) << text.toStdString();
    }

    // Whole in the tool tip when even the room to spare is not enough.
    const QString longText = QString("характеристика | ").repeated(80);
    window->StatusBar2->SetText(1, longText);
    EXPECT_FALSE(window->StatusBar2->ShowsWhole(1));
    const QPoint inside = window->StatusBar2->PanelRect(1).center();
    // The tool tip is asked for by an event sent straight to the bar. It carries the position
    // inside the panel, from which the bar finds the text, and the same point on the screen, where
    // the tip appears.
    QHelpEvent help(QEvent::ToolTip, inside, window->StatusBar2->mapToGlobal(inside));
    QApplication::sendEvent(window->StatusBar2, &help);
    EXPECT_EQ(QToolTip::text(), longText);
}

// The scroll keys scroll the picture whatever has the focus, once a press, and never
// change the box that has it: the pen width, the semantics entry (and with it the layer),
// the calendar's day.
TEST_F(MainWindowTest, ScrollKeysMoveThePictureAndLeaveTheFocusedBoxAlone) {
    const std::string raster = scratch.Path("big.bmp");
    WriteRaster(raster, "BMP", 4000, 3000);
    window->resize(1400, 600);  // the whole tool bar shows
    window->show();
    // Qt gives the keyboard focus to a widget of the active window, so the window is made active
    // before any setFocus.
    QApplication::setActiveWindow(window.get());
    ui.rasterNames.push_back(raster);
    A("OpenRastr")->trigger();
    A("CalndrButton")->trigger();  // shown, so that it can take the focus
    QApplication::processEvents();
    QScrollBar* h = window->ScrollBox1->horizontalScrollBar();
    QScrollBar* v = window->ScrollBox1->verticalScrollBar();
    const int cw = window->ClientWidth(), ch = window->ClientHeight();

    struct Key {
        Qt::Key key;
        int dx, dy;
    };
    const Key keys[] = {
        {Qt::Key_PageUp, 0, -ch}, {Qt::Key_PageDown, 0, ch}, {Qt::Key_Home, -cw, 0},
        {Qt::Key_End, cw, 0},     {Qt::Key_Left, -8, 0},    {Qt::Key_Right, 8, 0},
        {Qt::Key_Up, 0, -8},      {Qt::Key_Down, 0, 8},
    };
    QWidget* const boxes[] = {window->SpinEdit, window->ComboBox1, window->MonthCalendar1,
                              window->Image};
    const QDate today = window->MonthCalendar1->selectedDate();
    for (QWidget* box : boxes) {
        for (const Key& k : keys) {
            SCOPED_TRACE(box->objectName().toStdString() + " " +
                         QKeySequence(k.key).toString().toStdString());
            // Every turn starts from the same state, because a failure in one would otherwise
            // carry over. The semantics are chosen before the code and the pen width are noted, as
            // the choice sets both, and the layer dialog gets a fresh answer each time.
            window->SpinEdit->setValue(5);
            window->ComboBox1->setCurrentIndex(1);
            window->SelectSemantics();
            ui.layerChoices.push_back({LayerButton::Ok, 4, ObjectLayerNames()[4]});
            A("SloyShowButton")->trigger();
            const int code = ws().sel.CurrentSemCode, width = ws().sel.CurrentPenWidth;
            const std::string layer = Panel2(0);
            h->setValue(1000);
            v->setValue(1000);
            box->setFocus();
            QApplication::processEvents();
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            // The calendar, for one, is made of inner widgets that can take the focus in its
            // place, so a child of the box counts as well. The key is sent to whichever widget
            // really has it.
            ASSERT_TRUE(focus == box || box->isAncestorOf(focus));

            QTest::keyClick(focus, k.key);
            // The scroll bars hold the positions within their ranges.
            EXPECT_EQ(h->value(), std::clamp(1000 + k.dx, 0, h->maximum()));
            EXPECT_EQ(v->value(), std::clamp(1000 + k.dy, 0, v->maximum()));
            EXPECT_EQ(window->SpinEdit->value(), 5);
            EXPECT_EQ(ws().sel.CurrentPenWidth, width);
            EXPECT_EQ(window->ComboBox1->currentIndex(), 1);
            EXPECT_EQ(ws().sel.CurrentSemCode, code);
            EXPECT_EQ(Panel2(0), layer);
            EXPECT_EQ(window->MonthCalendar1->selectedDate(), today);
        }
    }
}

// The picture has the keyboard from the start and gets it back once a box has been used;
// a box clicked into takes what is typed.
TEST_F(MainWindowTest, TheKeyboardGoesBackToThePictureAfterAChoiceInABox) {
    window->show();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window->Image);

    QTest::mouseClick(window->SpinEdit, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), window->SpinEdit);
    // The old value 1 is selected so that the typed 7 replaces it; without this the box would hold
    // two digits.
    window->SpinEdit->selectAll();
    QTest::keyClicks(window->SpinEdit, "7");
    QTest::keyClick(window->SpinEdit, Qt::Key_Return);
    EXPECT_EQ(window->SpinEdit->value(), 7);
    EXPECT_EQ(QApplication::focusWidget(), window->Image);

    window->ComboBox1->setFocus();
    window->ComboBox1->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user, so
    // the test emits it. The code becomes 41 through that signal alone, since SelectSemantics is
    // not called here.
    emit window->ComboBox1->activated(2);
    QApplication::processEvents();
    EXPECT_EQ(ws().sel.CurrentSemCode, 41);
    EXPECT_EQ(QApplication::focusWidget(), window->Image);
}

}  // namespace
}  // namespace travik::test
