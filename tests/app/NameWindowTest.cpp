// Names and nodes in the real window: a name placed with the mouse and the name dialog,
// saved, found again after the map is opened anew; nodes created and saved from the menu.
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "WindowTestSupport.h"
#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "model/NamesFile.h"
#include "model/View.h"

namespace travik::test {
namespace {

namespace fs = std::filesystem;

using NameWindowTest = OneLineMapWindow;

TEST_F(NameWindowTest, PlacedSavedAndFoundAgainAfterReopening) {
    ASSERT_TRUE(A("CreaNazv")->isEnabled());
    const int before = Dark(90, 150, 520, 260);
    A("CreaNazv")->trigger();
    EXPECT_EQ(window->StatusBar1->Text(4).toStdString(), "Укажите местоположение названия.");
    Click(100, 200);
    Click(300, 240);
    Click(500, 200);
    ui.nameAnswers.push_back({true, {"Ока", "Река Ока", 4}});
    Click(500, 200, Qt::RightButton);
    ASSERT_EQ(ui.nameDialogs.size(), 1u);
    ASSERT_EQ(ws().map.NameList.size(), 1u);
    EXPECT_GT(Dark(90, 150, 520, 260), before);  // the letters are on the picture
    const TNazv placed = *ws().map.NameList[0];
    EXPECT_EQ(placed.PointCount(), 3);
    EXPECT_EQ(placed.FontName, "Ariel");
    EXPECT_TRUE(window->IsModified());  // closing now would ask

    A("SaveNaz")->trigger();
    ASSERT_TRUE(fs::exists(base + ".nzm"));
    EXPECT_FALSE(window->IsModified());

    // Another session on the same map: the names come back with it, and are shown.
    ws().map.NameList.clear();
    ws().map.CurrentName = nullptr;
    Open();
    ASSERT_EQ(ws().map.NameList.size(), 1u);
    EXPECT_EQ(*ws().map.NameList[0], placed);
    const int shownAtOpening = Dark(90, 150, 520, 260);
    EXPECT_GT(shownAtOpening, before);

    // "Корректировать" finds it under its middle point and shows its texts.
    A("KorrNazv")->trigger();
    const TGn middle = WorldToScreen(ws().view, placed.Points[1]);
    Click(middle.x, middle.y);
    ASSERT_EQ(ui.nameDialogs.size(), 2u);
    EXPECT_EQ(ui.nameDialogs[1].NewName, "Река Ока");
    EXPECT_EQ(ui.nameDialogs[1].OldName, "Ока");
    EXPECT_EQ(ui.nameDialogs[1].NameLayer, 4);
    EXPECT_TRUE(ui.messages.empty());

    // "Вывести" draws them again over themselves: the picture stays as it was.
    A("VyvNazv")->trigger();
    EXPECT_EQ(Dark(90, 150, 520, 260), shownAtOpening);
    // With "Названия карты" off a map opens without them.
    A("NazShow")->trigger();
    ASSERT_FALSE(A("NazShow")->isChecked());
    Open();
    EXPECT_EQ(Dark(90, 150, 520, 260), before);
}

// A scan loaded after a map renames the map's files after it: names placed on the scan,
// saved from the menu or on leaving the program, go beside the scan, and the file of the
// map opened before is neither rewritten nor backed up.
TEST_F(NameWindowTest, NamesPlacedOnALoadedScanGoBesideTheScan) {
    // The opened map with a names file of its own.
    A("CreaNazv")->trigger();
    Click(100, 200);
    Click(300, 200);
    ui.nameAnswers.push_back({true, {"Ока", "Ока", 1}});
    Click(300, 200, Qt::RightButton);
    A("SaveNaz")->trigger();
    ASSERT_TRUE(fs::exists(base + ".nzm"));
    const auto mapNamesSize = fs::file_size(base + ".nzm");
    const auto mapNamesTime = fs::last_write_time(base + ".nzm");

    struct Case {
        const char* how;
        bool onExit;
    };
    for (const Case& c : {Case{"Сохранить названия", false}, Case{"exit, Да", true}}) {
        SCOPED_TRACE(c.how);
        const std::string scan = scratch.Path(c.onExit ? "scan2" : "scan1");
        QImage img(400, 300, QImage::Format_RGB32);
        img.fill(qRgb(230, 220, 200));
        ASSERT_TRUE(img.save(QString::fromStdString(scan + ".bmp"), "BMP"));
        ui.rasterNames.push_back(scan + ".bmp");
        A("OpenRastr")->trigger();
        ASSERT_EQ(ws().map.MapFileName, scan + ".bmp");

        A("CreaNazv")->trigger();
        Click(50, 50);
        Click(150, 60);
        ui.nameAnswers.push_back({true, {"Луга", "Луга", 2}});
        Click(150, 60, Qt::RightButton);
        ASSERT_EQ(ui.nameDialogs.size(), c.onExit ? 3u : 2u);
        if (c.onExit) {
            A("CreaUzls")->trigger();
            Click(200, 200);
            Click(200, 200, Qt::RightButton);
            ui.saveAnswers.push_back(SaveAnswer::Yes);
            EXPECT_TRUE(window->close());
            EXPECT_TRUE(fs::exists(scan + ".uzl"));
        } else {
            A("SaveNaz")->trigger();
        }
        ASSERT_TRUE(fs::exists(scan + ".nzm"));
        MapState back;
        ReadNamesFile(back, scan + ".nzm");
        ASSERT_FALSE(back.NameList.empty());
        EXPECT_EQ(back.NameList.back()->NewName, "Луга");
        // The other map's names file is as it was saved, with no backup made of it.
        EXPECT_EQ(fs::file_size(base + ".nzm"), mapNamesSize);
        EXPECT_EQ(fs::last_write_time(base + ".nzm"), mapNamesTime);
        EXPECT_FALSE(fs::exists(base + ".nzm.bak"));
        EXPECT_FALSE(fs::exists(base + ".uzl"));
    }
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
