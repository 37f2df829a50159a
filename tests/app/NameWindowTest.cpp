// Names and nodes in the real window: a name placed with the mouse and the name dialog,
// saved, found again after the map is opened anew; nodes created and saved from the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "model/View.h"

namespace travik::test {
namespace {

namespace fs = std::filesystem;

// The scripted window answers, with the name dialog answered from a queue.
class NameUi : public ScriptedUi {
public:
    std::deque<std::pair<bool, NameDialogData>> answers;
    std::vector<NameDialogData> asked;
    bool AskName(NameDialogData& data) override {
        asked.push_back(data);
        if (answers.empty()) return false;
        auto [ok, d] = answers.front();
        answers.pop_front();
        data.NameLayer = d.NameLayer;
        if (ok) data = d;
        return ok;
    }
};

class NameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = MakeWindow(ui, scratch.ProgramDir());
        base = scratch.Path("sheet");
        WriteMap(base, 1, /*passport=*/true);
        Open();
    }
    void TearDown() override { window.reset(); }
    void Open() {
        ui.openNames.push_back(base + ".bim");
        window->OpenFileClick();
    }
    void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        window->ImageMouseMove(x, y);
        window->ImageMouseDown(b, x, y);
        window->ImageMouseUp(b, x, y);
    }
    QAction* A(const char* name) { return window->Action(name); }
    // Pixels that are not white inside the box.
    int Dark(int x1, int y1, int x2, int y2) {
        const QImage& pic = window->Picture();
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += pic.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    }
    Workspace& ws() { return window->ws(); }

    Scratch scratch;
    NameUi ui;
    std::unique_ptr<TForm1> window;
    std::string base;
};

TEST_F(NameWindowTest, PlacedSavedAndFoundAgainAfterReopening) {
    ASSERT_TRUE(A("CreaNazv")->isEnabled());
    const int before = Dark(90, 150, 520, 260);
    A("CreaNazv")->trigger();
    EXPECT_EQ(window->StatusBar1->Text(4).toStdString(), "Укажите местоположение названия.");
    Click(100, 200);
    Click(300, 240);
    Click(500, 200);
    ui.answers.push_back({true, {"Ока", "Река Ока", 4}});
    Click(500, 200, Qt::RightButton);
    ASSERT_EQ(ui.asked.size(), 1u);
    ASSERT_EQ(ws().map.NameList.size(), 1u);
    EXPECT_GT(Dark(90, 150, 520, 260), before);  // the letters are on the picture
    const TNazv placed = *ws().map.NameList[0];
    EXPECT_EQ(placed.PointCount(), 3);
    EXPECT_EQ(placed.FontName, "Ariel");
    EXPECT_TRUE(window->IsModified());  // closing now would ask

    A("SaveNaz")->trigger();
    ASSERT_TRUE(fs::exists(base + ".nzm"));
    EXPECT_FALSE(window->IsModified());

    // Another session on the same map: the names come back with it.
    ws().map.NameList.clear();
    ws().map.CurrentName = nullptr;
    Open();
    ASSERT_EQ(ws().map.NameList.size(), 1u);
    EXPECT_EQ(*ws().map.NameList[0], placed);

    // "Корректировать" finds it under its middle point and shows its texts.
    A("KorrNazv")->trigger();
    const TGn middle = WorldToScreen(ws().view, placed.Points[1]);
    Click(middle.x, middle.y);
    ASSERT_EQ(ui.asked.size(), 2u);
    EXPECT_EQ(ui.asked[1].NewName, "Река Ока");
    EXPECT_EQ(ui.asked[1].OldName, "Ока");
    EXPECT_EQ(ui.asked[1].NameLayer, 4);
    EXPECT_TRUE(ui.messages.empty());

    // "Вывести" draws the names read with the map.
    const int shownBefore = Dark(90, 150, 520, 260);
    A("VyvNazv")->trigger();
    EXPECT_GT(Dark(90, 150, 520, 260), shownBefore);
}

TEST_F(NameWindowTest, NodesCreatedFromTheMenuAreSavedBesideTheMap) {
    EXPECT_FALSE(A("SaveUzls")->isEnabled());
    A("CreaUzls")->trigger();
    EXPECT_TRUE(A("SaveUzls")->isEnabled());
    EXPECT_TRUE(A("UzlsShow")->isEnabled());
    Click(100, 100);
    Click(200, 120);
    Click(200, 120, Qt::RightButton);
    ASSERT_EQ(ws().map.NodeList.size(), 2u);
    EXPECT_TRUE(window->IsModified());
    A("SaveUzls")->trigger();
    EXPECT_FALSE(window->IsModified());
    ASSERT_TRUE(fs::exists(base + ".uzl"));
    EXPECT_EQ(fs::file_size(base + ".uzl"), 48u);
    EXPECT_EQ(ws().map.MapFileName, base + ".bim");
}

}  // namespace
}  // namespace travik::test
