// Characteristics and measuring in the real window: a characteristic placed on a found
// object through the menu and the dialog, saved, found again after the map is opened anew;
// the coordinates tool from its tool-bar button.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include <QAction>
#include <deque>

#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "model/View.h"
#include "platform/NumberLocale.h"
#include "tests/NumberText.h"

namespace travik::test {
namespace {

class CharsWindowTest : public OneLineMapWindow {
protected:
    int Dark(TGn c, int r) { return OneLineMapWindow::Dark(c.x - r, c.y - r, c.x + r, c.y + r); }
    // The find tool pressed on the map's one object.
    void FindTheObject() {
        if (!A("FindButton")->isChecked()) A("FindButton")->trigger();
        ASSERT_EQ(ws().map.ObjectList.size(), 1u);
        Click(WorldToScreen(ws().view, ws().map.ObjectList[0]->Vertices[0]));
        ASSERT_EQ(ws().map.CurrentObject, ws().map.ObjectList[0].get());
    }
};

// The commands of "Характеристики" taken before an object is found (a press inside an area
// finds none) say what they need and arm nothing.
TEST_F(CharsWindowTest, CommandsBeforeAnObjectIsFoundSaySo) {
    for (const char* command : {"CreaCharsMenu", "DeleteCharsMenu", "CharsChangeMenu"}) {
        SCOPED_TRACE(command);
        ui.messages.clear();
        ASSERT_TRUE(A(command)->isEnabled());
        A(command)->trigger();
        EXPECT_EQ(ui.messages, std::vector<std::string>{kFindObjectFirst});
        EXPECT_EQ(window->editor().Armed(), ArmedTool::None);
        EXPECT_TRUE(ui.charsOpened.empty());
    }
    // Found, then let go by an edit: the same.
    FindTheObject();
    A("OtmenaRedk")->trigger();
    ui.messages.clear();
    A("CreaCharsMenu")->trigger();
    EXPECT_EQ(ui.messages, std::vector<std::string>{kFindObjectFirst});
}

TEST_F(CharsWindowTest, PlacedSavedAndFoundAgainAfterReopening) {
    FindTheObject();
    EXPECT_EQ(Panel1(4), "Дороги  41");
    EXPECT_EQ(Panel2(1), "");
    ASSERT_TRUE(A("CreaCharsMenu")->isEnabled());

    CharsDialogData typed;
    typed.Kind = 2;
    typed.Edit[2] = "ель";
    typed.Edit[3] = "12";
    ui.charsAnswers.push_back(typed);
    A("CreaCharsMenu")->trigger();
    EXPECT_EQ(Panel1(4), "Укажите точку привязки.");
    const TGn anchor{300, 300};
    const int before = Dark(anchor, 40);
    Click(anchor);
    TObj& obj = *ws().map.ObjectList[0];
    ASSERT_EQ(obj.CharsCount(), 1);
    EXPECT_EQ(obj.Chars[0].CharText, "ель;12;");
    EXPECT_EQ(Panel1(4), "");
    EXPECT_GT(Dark(anchor, 40), before);  // the block is on the picture
    EXPECT_TRUE(window->IsModified());
    const TChars placed = obj.Chars[0];

    A("SaveFile")->trigger();
    EXPECT_FALSE(window->IsModified());

    // Another session on the same map: the characteristic comes back with its object.
    Open();
    ASSERT_EQ(ws().map.ObjectList.size(), 1u);
    ASSERT_EQ(ws().map.ObjectList[0]->CharsCount(), 1);
    EXPECT_EQ(ws().map.ObjectList[0]->Chars[0], placed);
    FindTheObject();
    EXPECT_EQ(Panel2(1), "ель;12; | ");

    // "Корректировать" finds it at its anchor and opens it with its values.
    A("CharsChangeMenu")->trigger();
    Click(anchor);
    ASSERT_EQ(ui.charsOpened.size(), 2u);
    EXPECT_EQ(ui.charsOpened[1].Kind, 2);
    EXPECT_EQ(ui.charsOpened[1].Edit[2], "ель");
    EXPECT_EQ(ui.charsOpened[1].Edit[3], "12");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(CharsWindowTest, CoordinatesToolFromItsButton) {
    ASSERT_TRUE(A("GeocordButton")->isEnabled());
    A("GeocordButton")->trigger();
    EXPECT_TRUE(A("GeocordButton")->isChecked());
    const TXY a = ScreenToWorld(ws().view, 100, 100), b = ScreenToWorld(ws().view, 100, 200);
    Click({100, 100});
    EXPECT_EQ(Panel1(4).rfind("X=", 0), 0u) << Panel1(4);
    Click({100, 200});
    EXPECT_NE(Panel1(4).find(" Сумма="), std::string::npos) << Panel1(4);
    EXPECT_DOUBLE_EQ(window->editor().Measuring().Sum(), a.X - b.X);
    Click({100, 200}, Qt::RightButton);
    EXPECT_EQ(Panel1(4).rfind("Площадь=", 0), 0u) << Panel1(4);
    EXPECT_FALSE(A("GeocordButton")->isChecked());

    A("Precision")->trigger();
    EXPECT_TRUE(A("Precision")->isChecked());
    EXPECT_TRUE(window->editor().Measuring().Precision());
}

// On a Russian desktop the C library would write 4.29 as "4,29"; the window writes the
// point as everywhere else, and the numbers it shows read back.
TEST_F(CharsWindowTest, MeasuringTextsKeepTheDecimalPointOnARussianDesktop) {
    ASSERT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)).rfind("ru_RU", 0), 0u)
        << "the ru_RU.UTF-8 locale is not installed (scripts/deps)";
    EXPECT_TRUE(NumbersUseThePoint());
    const TXY a = ScreenToWorld(ws().view, 100, 100), b = ScreenToWorld(ws().view, 100, 600),
              c = ScreenToWorld(ws().view, 700, 600);
    const double hectares = std::abs((b.X - a.X) * (c.Y - a.Y) - (c.X - a.X) * (b.Y - a.Y)) / 2 / 1e4;
    ASSERT_GT(hectares, 0.1);  // big enough for its decimals to show
    A("GeocordButton")->trigger();
    Click({100, 100});
    Click({100, 600});
    Click({700, 600});
    Click({100, 100});  // the closing press, on the first point
    Click({100, 100}, Qt::RightButton);
    const std::string text = Panel1(4);
    ASSERT_EQ(text.rfind("Площадь=", 0), 0u) << text;
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    EXPECT_NEAR(LeadingNumber(std::string_view(text).substr(text.rfind('=') + 1)), hectares, 0.006)
        << text;
}

}  // namespace
}  // namespace travik::test
