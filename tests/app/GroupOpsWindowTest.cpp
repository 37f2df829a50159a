// The group commands in the real window: composing two lines into one and removing the old
// ones, the areas sent to the back, a code replaced through its dialog; every change marked
// unsaved and found again after saving and opening the map anew.
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "app/SemChangeFrm.h"
#include "editor/SemChange.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "model/View.h"
#include "tests/app/WindowTestSupport.h"

namespace travik {
namespace {

using test::Line;

class GroupOpsWindow : public test::OneLineMapWindow {
protected:
    static constexpr double kX = 6000000, kY = 7400000;
    void SetUp() override {
        window = test::MakeWindow(ui, scratch.ProgramDir());
        base = scratch.Path("group");
        OrientationRecord rec;
        rec.XMin = kX;
        rec.XMax = kX + 1000;
        rec.YMin = kY;
        rec.YMax = kY + 1500;
        rec.CoordKind = 1;
        WriteOrientationFile(base + ".orm", rec);
        // A road in two pieces, the second drawn towards the end of the first, and a pond
        // drawn before them.
        MapState map;
        auto pond = Line(0, 51, {{kX + 100, kY + 100}, {kX + 100, kY + 300}, {kX + 300, kY + 300},
                                 {kX + 100, kY + 100}});
        pond->Kind = KindArea;
        map.ObjectList.push_back(std::move(pond));
        map.ObjectList.push_back(Line(1, 41, {{kX + 500, kY + 200}, {kX + 500, kY + 600}}));
        map.ObjectList.push_back(Line(2, 41, {{kX + 500, kY + 1000}, {kX + 500, kY + 600}}));
        map.ObjectCounter = 2;
        WriteMapFile(map, base + ".bim");
        test::WriteBytes(base + ".psp", "\r\n");
        Open();
    }
    TGn PixelOf(double x, double y) { return WorldToScreen(ws().view, TXY{x, y}); }
    void ChooseSemantics(int index) {
        window->ComboBox1->setCurrentIndex(index);
        window->SelectSemantics();
    }
    std::vector<int> Numbers() {
        std::vector<int> n;
        for (const auto& o : ws().map.ObjectList) n.push_back(o->Number);
        return n;
    }
    // Both pieces of the road found and added, the second turned after the first.
    void PickRoad() {
        Click(PixelOf(kX + 500, kY + 400));
        A("Add1")->trigger();
        Click(PixelOf(kX + 500, kY + 800));
        A("Add1")->trigger();
    }
    void ComposeTheRoad() {
        A("OtborObj")->trigger();
        PickRoad();
        A("Formir")->trigger();
    }
    void SaveAndReopen() {
        A("SaveFile")->trigger();
        EXPECT_FALSE(window->IsModified());
        Open();
    }
};

TEST_F(GroupOpsWindow, TwoLinesComposedIntoOneTheOldOnesRemovedAndTheAreasSentBack) {
    EXPECT_FALSE(A("FormObjMenu")->isVisible());
    A("ToolsCre")->trigger();
    EXPECT_TRUE(A("FormObjMenu")->isVisible());
    EXPECT_FALSE(A("Add1")->isVisible());
    ChooseSemantics(2);  // "Дороги", 41
    ws().sel.CurrentLayer = 5;

    A("OtborObj")->trigger();
    EXPECT_TRUE(A("OtborObj")->isChecked());
    ASSERT_TRUE(A("Add1")->isVisible());
    Click(PixelOf(kX + 500, kY + 400));
    ASSERT_EQ(ws().map.CurrentObject, ws().map.ObjectList[1].get());
    A("Add1")->trigger();
    Click(PixelOf(kX + 500, kY + 800));
    ASSERT_EQ(ws().map.CurrentObject, ws().map.ObjectList[2].get());
    A("Add1")->trigger();
    EXPECT_FALSE(A("SaveNewObj1")->isEnabled());
    A("Formir")->trigger();
    EXPECT_FALSE(A("Add1")->isVisible());
    EXPECT_FALSE(A("Formir")->isEnabled());
    ASSERT_TRUE(A("SaveNewObj1")->isEnabled());
    A("SaveNewObj1")->trigger();
    EXPECT_FALSE(A("OtborObj")->isChecked());
    ASSERT_TRUE(A("DeleteOldObj")->isEnabled());
    A("DeleteOldObj")->trigger();
    EXPECT_FALSE(A("DeleteOldObj")->isEnabled());
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(A("UndoMenu")->text().toStdString(), "Отменить: Убрать старые");

    A("SendToBack")->trigger();
    EXPECT_EQ(Numbers(), (std::vector<int>{3, 0}));
    EXPECT_EQ(ui.messages, std::vector<std::string>{});

    SaveAndReopen();
    ASSERT_EQ(Numbers(), (std::vector<int>{3, 0}));
    const TObj& road = *ws().map.ObjectList[0];
    EXPECT_EQ(road.Kind, KindLine);
    EXPECT_EQ(road.SemCode, 41);
    EXPECT_EQ(road.Layer, 5);
    EXPECT_EQ(road.Vertices, (TDn{{kX + 500, kY + 200}, {kX + 500, kY + 600},
                                  {kX + 500, kY + 600}, {kX + 500, kY + 1000}}));
    EXPECT_EQ(ws().map.ObjectCounter, 3);
}

// The picked and composed objects belong to the map they came from: opening a map gives
// them up, and "Запомнить" has nothing to put into it. A refused open keeps them.
TEST_F(GroupOpsWindow, OpeningAMapGivesUpTheComposedObject) {
    ChooseSemantics(2);
    ComposeTheRoad();
    ASSERT_NE(window->editor().Compose().ComposedObject(), nullptr);
    Open();  // the turn is unsaved; the save question is cancelled
    EXPECT_NE(window->editor().Compose().ComposedObject(), nullptr);
    EXPECT_TRUE(A("SaveNewObj1")->isEnabled());

    ui.saveAnswers.push_back(SaveAnswer::No);
    Open();
    EXPECT_EQ(window->editor().Compose().ComposedObject(), nullptr);
    EXPECT_FALSE(A("SaveNewObj1")->isEnabled());
    EXPECT_FALSE(A("OtborObj")->isChecked());
    window->editor().Compose().SaveNewObj1Click();
    EXPECT_EQ(Numbers(), (std::vector<int>{0, 1, 2}));
}

// An undo or redo empties the picked list: the composing ends with it, and an object
// composed of what the members were is given up.
TEST_F(GroupOpsWindow, UndoAndRedoEndTheComposing) {
    ChooseSemantics(2);
    A("OtborObj")->trigger();
    PickRoad();
    A("UndoMenu")->trigger();  // the turn of the second piece
    EXPECT_FALSE(A("OtborObj")->isChecked());
    EXPECT_FALSE(A("Add1")->isVisible());
    A("RedoMenu")->trigger();
    EXPECT_FALSE(A("Add1")->isVisible());

    ComposeTheRoad();
    ASSERT_TRUE(A("SaveNewObj1")->isEnabled());
    A("UndoMenu")->trigger();
    EXPECT_EQ(window->editor().Compose().ComposedObject(), nullptr);
    EXPECT_FALSE(A("SaveNewObj1")->isEnabled());
    EXPECT_EQ(ui.messages, std::vector<std::string>{});
}

TEST_F(GroupOpsWindow, ACodeReplacedThroughItsDialogIsUnsavedAndKept) {
    ui.semChanges.push_back({{test::SemChangeStep::Old, 2},
                             {test::SemChangeStep::New, 1},
                             {test::SemChangeStep::Replace}});
    A("SemChangeGrup")->trigger();
    ASSERT_EQ(ui.semChangeShown.size(), 1u);
    EXPECT_EQ(ui.semChangeShown[0].Items, test::SmallClassifier5().size());
    EXPECT_TRUE(window->IsModified());
    SaveAndReopen();
    std::vector<int> codes;
    for (const auto& o : ws().map.ObjectList) codes.push_back(o->SemCode);
    EXPECT_EQ(codes, (std::vector<int>{51, 3101, 3101}));
}

// The dialog itself: its boxes list the classifier, a choice shows in its caption, and
// "Заменить" replaces.
TEST_F(GroupOpsWindow, TheReplacementDialogShowsTheChoicesAndReplaces) {
    const Classifier classifier = ClassifierFromLines(test::SmallClassifier5());
    SemChangeSession session(ws(), classifier, ui, *window);
    TSemChangeFrm dialog(session, window.get());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Замена семантики");
    ASSERT_EQ(dialog.ComboBox1->count(), 4);
    EXPECT_EQ(dialog.ComboBox2->itemText(1).toStdString(), "...реки");
    EXPECT_EQ(dialog.StaticText1->text().toStdString(), "Старая:");
    dialog.ComboBox1->setCurrentIndex(2);
    emit dialog.ComboBox1->activated(2);
    EXPECT_EQ(dialog.StaticText1->text().toStdString(), "Старая: Дороги");
    dialog.Button1->click();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Не указана новая семантика"});
    dialog.ComboBox2->setCurrentIndex(3);
    emit dialog.ComboBox2->activated(3);
    EXPECT_EQ(dialog.StaticText2->text().toStdString(), "Новая: Постройки");
    dialog.Button1->click();
    EXPECT_EQ(ws().map.ObjectList[1]->SemCode, 51);
    EXPECT_EQ(ws().map.ObjectList[2]->SemCode, 51);
    EXPECT_TRUE(window->IsModified());
}

}  // namespace
}  // namespace travik
