// "Проверка карты" in the real window: the list of problems, a chosen one shown on the map
// and blinking, "Исправить" as one step that "Отменить" takes back, the list following.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "app/PictureView.h"
#include "model/View.h"
#include "tests/app/WindowTestSupport.h"
#include "tests/model/FaultyMap.h"

namespace travik::test {
namespace {

class ValidateWindowTest : public ::testing::Test {
protected:
    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
    void SetUp() override {
        window = MakeWindow(ui, scratch.ProgramDir());
        const std::string base = scratch.Path("faulty");
        WriteFaultyMap(base);
        WriteBytes(base + ".psp", "\r\n");
        ui.openNames.push_back(base + ".bim");
        window->OpenFileClick();
        ASSERT_EQ(window->ws().map.ObjectList.size(), 11u);
    }
    void TearDown() override { window.reset(); }
    QListWidget* List() { return window->ValidateForm()->ProblemList; }
    std::string Row(int i) { return List()->item(i)->text().toStdString(); }
};

TEST_F(ValidateWindowTest, ListsChoosesMendsAndUndoes) {
    // A window smaller than the picture, so that the view has somewhere to move.
    window->resize(700, 500);
    window->show();
    QApplication::processEvents();
    window->Action("ValidateMenu")->trigger();
    ASSERT_NE(window->ValidateForm(), nullptr);
    EXPECT_TRUE(window->ValidateForm()->isVisible());
    ASSERT_EQ(List()->count(), 7);
    EXPECT_EQ(Row(0), "Висячий конец: объект 3 (100.30, 400.00) *");
    EXPECT_EQ(Row(4), "Объект без протяжённости: объект 7 (850.00, 500.00)");

    // The problem chosen: its object found and blinking, the view over it.
    List()->setCurrentRow(2);
    Workspace& ws = window->ws();
    ASSERT_NE(ws.map.CurrentObject, nullptr);
    EXPECT_EQ(ws.map.CurrentObject->Number, 5);
    EXPECT_EQ(ws.map.PointList.size(), 4u);
    EXPECT_TRUE(ws.display.BlinkOn);
    EXPECT_TRUE(window->Action("BlickButton")->isChecked());
    EXPECT_TRUE(window->Action("DeleteButton")->isEnabled());
    // Where the window shows the crossing, and where the view's whole picture has it.
    const TGn at = WorldToScreen(ws.view, TXY{650, 150});
    const QAbstractScrollArea* box = window->ScrollBox1;
    const int x = at.x, y = at.y;
    const TGn whole{at.x + box->horizontalScrollBar()->value(), at.y + box->verticalScrollBar()->value()};
    // Centred, as far as the picture lets the view go (the crossing is 150 m from the
    // west edge, so the view stays at the left).
    auto centred = [](int at, const QScrollBar* bar, int size) {
        return at - std::clamp(at - size / 2, 0, bar->maximum());
    };
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(x, centred(whole.x, box->horizontalScrollBar(), box->viewport()->width()));
    EXPECT_EQ(y, centred(whole.y, box->verticalScrollBar(), box->viewport()->height()));

    window->ValidateForm()->MendButton->click();
    EXPECT_EQ(List()->count(), 4);
    EXPECT_EQ(ws.map.ObjectList[2]->Vertices.front(), (TXY{100, 400}));
    EXPECT_EQ(window->Action("UndoMenu")->text().toStdString(), "Отменить: Исправить");
    EXPECT_TRUE(window->IsModified());
    EXPECT_FALSE(ws.display.BlinkOn);

    window->Action("UndoMenu")->trigger();
    EXPECT_EQ(ws.map.ObjectList[2]->Vertices.front(), (TXY{100.3, 400}));
    EXPECT_EQ(List()->count(), 7);
    EXPECT_FALSE(window->IsModified());
}

TEST_F(ValidateWindowTest, TheToleranceIsTheForms) {
    window->Action("ValidateMenu")->trigger();
    window->ValidateForm()->ToleranceEdit->setValue(0.2);
    window->ValidateForm()->CheckButton->click();
    ASSERT_EQ(List()->count(), 6);  // 0.3 m short is no dangle at 0.2 m
    EXPECT_EQ(Row(0).rfind("Повторная точка: объект 4", 0), 0u) << Row(0);
}

// A list made before the map changed is made again before a row of it is used: the row's
// object may be gone.
TEST_F(ValidateWindowTest, AStaleListIsMadeAgain) {
    window->Action("ValidateMenu")->trigger();
    window->ValidateForm()->hide();  // so that undo does not refresh it
    List()->setCurrentRow(6);        // the duplicate, object 11
    ASSERT_EQ(window->ws().map.CurrentObject->Number, 11);
    window->Action("DeleteButton")->trigger();
    ASSERT_EQ(window->ws().map.ObjectList.size(), 10u);
    List()->setCurrentRow(5);
    EXPECT_EQ(List()->count(), 6);  // the duplicate went with its object
    EXPECT_NE(window->ValidateForm()->CountLabel->text().toStdString().find("проверена снова"),
              std::string::npos);
}

}  // namespace
}  // namespace travik::test
