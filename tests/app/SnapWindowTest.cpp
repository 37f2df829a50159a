// Snapping in the real window: the menu item and the tool button are one switch, the
// marker shows at the target before the press, and the press lands on it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QToolBar>

#include "app/PictureView.h"
#include "model/View.h"
#include "symbology/MapLayers.h"
#include "tests/app/WindowTestSupport.h"

namespace travik::test {
namespace {

class SnapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = MakeWindow(ui, scratch.ProgramDir());
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
        const std::string base = scratch.Path("sheet");
        WriteMap(base, 3, true);
        ui.openNames.push_back(base + ".bim");
        window->Action("OpenFile")->trigger();
        window->ComboBox1->setCurrentIndex(2);  // "Дороги", code 41
        window->SelectSemantics();
        ui.layerChoices.push_back({LayerButton::Ok, 4, ObjectLayerNames()[4]});
        window->Action("SloyShowButton")->trigger();
    }
    void TearDown() override { window.reset(); }
    Workspace& ws() { return window->ws(); }
    QPoint Pixel(const TXY& p) {
        const TGn g = WorldToScreen(ws().view, p);
        return {g.x, g.y};
    }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
};

TEST_F(SnapWindowTest, TheMarkerShowsBeforeThePressAndThePressLandsOnIt) {
    QAction* snap = window->Action("SnapMenu");
    ASSERT_NE(snap, nullptr);
    EXPECT_FALSE(snap->isChecked());
    snap->trigger();
    EXPECT_TRUE(window->editor().SnapOn());

    window->Action("LineButton")->trigger();
    ASSERT_TRUE(window->editor().Modes().CreateMode);
    const TXY vertex = ws().map.ObjectList[1]->Vertices[1];
    // The lines lie a few pixels apart: the press is on the vertex's own pixel, whose
    // ground is not the vertex's.
    const QPoint near = Pixel(vertex);
    ASSERT_NE(ScreenToWorld(ws(), TGn{near.x(), near.y()}), vertex);
    window->ImageMouseMove(near.x(), near.y());
    EXPECT_EQ(window->Image->Marker(), PictureView::VertexMarker);
    EXPECT_EQ(window->Image->MarkerAt(), Pixel(vertex));
    window->ImageMouseDown(Qt::LeftButton, near.x(), near.y());
    window->ImageMouseUp(Qt::LeftButton, near.x(), near.y());
    ASSERT_EQ(window->editor().Click().ClickWorld.size(), 1u);
    EXPECT_EQ(window->editor().Click().ClickWorld[0], vertex);

    // Beside every target: no marker.
    window->ImageMouseMove(near.x() + 300, near.y() - 300);
    EXPECT_EQ(window->Image->Marker(), PictureView::NoMarker);
    window->ImageMouseMove(near.x(), near.y());
    ASSERT_EQ(window->Image->Marker(), PictureView::VertexMarker);

    // The tool button is the same command: off, and the marker goes with the next move.
    EXPECT_TRUE(window->ToolBar2->actions().contains(snap));
    snap->trigger();
    EXPECT_FALSE(window->editor().SnapOn());
    EXPECT_EQ(window->Image->Marker(), PictureView::NoMarker);
}

TEST_F(SnapWindowTest, TheToleranceIsAskedAndKept) {
    ui.inputs.push_back("14");
    window->Action("SnapToleranceMenu")->trigger();
    EXPECT_EQ(window->editor().SnapTolerance(), 14);
    ui.inputs.push_back("0");
    window->Action("SnapToleranceMenu")->trigger();
    EXPECT_EQ(window->editor().SnapTolerance(), 14);
    EXPECT_EQ(ui.messages.back(), "Допуск привязки - целое число от 1 до 100.");
}

}  // namespace
}  // namespace travik::test
