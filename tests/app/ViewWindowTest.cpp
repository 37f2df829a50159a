// The window's view in the real window: the frame is the window's part of the view's whole
// picture, the wheel zooms about the pointer, panning moves the view by whole pixels, the
// zoom commands work over the scan, and presses land where the pointer is at any zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "app/PictureView.h"
#include "app/StatusPanels.h"
#include "symbology/MapLayers.h"
#include "model/View.h"
#include "platform/qt/RasterPicture.h"
#include "platform/qt/ScanLayer.h"
#include "tests/app/WindowTestSupport.h"

namespace travik {
namespace {

using test::MakeWindow;
using test::ScriptedWindowDialogs;
using test::Scratch;
using test::WriteMap;

// A scan with something on every row and column, so that a wrong crop shows.
void WriteScan(const std::string& path, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x % 251, y % 241, (x * 7 + y * 3) % 256));
    ASSERT_TRUE(img.save(QString::fromStdString(path), "BMP"));
}

class ViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = scratch.Path("sheet");
        WriteMap(base, 40, /*passport=*/true);
        scan = scratch.Path("scan.bmp");
        WriteScan(scan, 1500, 1100);
        window = MakeWindow(ui, scratch.ProgramDir());
        window->resize(800, 600);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override { window.reset(); }

    void OpenMap(TForm1& w) {
        ui.openNames.push_back(base + ".bim");
        w.OpenFileClick();
        w.Redraw();
    }
    void OpenScan(TForm1& w) {
        ui.rasterNames.push_back(scan);
        w.OpenRastrClick();
    }
    // The view's whole picture as a window never shown holds it: the picture the frame
    // shows its part of.
    QImage WholePicture(bool overScan) {
        auto whole = MakeWindow(ui, scratch.ProgramDir());
        overScan ? OpenScan(*whole) : OpenMap(*whole);
        return whole->Picture().copy();
    }
    QSize Port() const { return window->ScrollBox1->viewport()->size(); }
    QPoint Origin() { return {ws().view.OriginX, ws().view.OriginY}; }
    Workspace& ws() { return window->ws(); }
    QAction* A(const char* name) { return window->Action(name); }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
        window->ImageMouseMove(x, y);
        window->ImageMouseDown(b, x, y);
        window->ImageMouseUp(b, x, y);
    }
    void MiddleDrag(QPoint from, QPoint to) {
        QTest::mousePress(window->Image, Qt::MiddleButton, {}, from);
        QTest::mouseMove(window->Image, to);
        QTest::mouseRelease(window->Image, Qt::MiddleButton, {}, to);
    }
    // The frame drawn afresh for the view as it stands, with no tool's marks on it.
    QImage Afresh() {
        window->Redraw();
        return window->Picture().copy();
    }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
    std::string base, scan;
};

TEST_F(ViewWindowTest, TheFrameIsTheWindowsPartOfTheWholePictureAtEveryOrigin) {
    for (const bool overScan : {false, true}) {
        SCOPED_TRACE(overScan ? "scan" : "map");
        const QImage whole = WholePicture(overScan);
        overScan ? OpenScan(*window) : OpenMap(*window);
        QApplication::processEvents();
        ASSERT_GT(whole.width(), Port().width());
        ASSERT_GT(whole.height(), Port().height());
        EXPECT_EQ(window->Picture().size(), Port());
        EXPECT_EQ(window->ViewExtent(), whole.size());
        const QPoint last(whole.width() - Port().width(), whole.height() - Port().height());
        for (const QPoint origin : {QPoint(0, 0), QPoint(100, 37), QPoint(1, 1), last}) {
            window->PanTo(origin.x(), origin.y());
            ASSERT_EQ(Origin(), origin);
            if (!overScan) window->Redraw();
            const QImage part = whole.copy(QRect(origin, Port()));
            int differing = 0;
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x)
                    differing += window->Picture().pixel(x, y) != part.pixel(x, y);
            EXPECT_EQ(differing, 0) << origin.x() << "," << origin.y();
            EXPECT_EQ(window->ScrollBox1->horizontalScrollBar()->value(), origin.x());
            EXPECT_EQ(window->ScrollBox1->verticalScrollBar()->value(), origin.y());
            EXPECT_EQ(window->ScrollBox1->horizontalScrollBar()->maximum(), last.x());
            EXPECT_EQ(window->ScrollBox1->verticalScrollBar()->maximum(), last.y());
        }
        // Beyond the picture the view holds at its edge.
        window->PanTo(-50, last.y() + 500);
        EXPECT_EQ(Origin(), QPoint(0, last.y()));
    }
}

TEST_F(ViewWindowTest, TheWheelZoomsAboutThePointerInStepsOfRootTwoAndComesBackExactly) {
    for (const bool overScan : {false, true}) {
        SCOPED_TRACE(overScan ? "scan" : "map");
        overScan ? OpenScan(*window) : OpenMap(*window);
        // Zoomed in first, so that no step below leaves a picture smaller than the window,
        // which would hold the view at its corner.
        window->ZoomStep(2, QPoint(400, 250));
        window->PanTo(600, 400);
        window->Redraw();
        const QImage before = window->Picture().copy();
        const long double scale = ws().view.ViewScale;
        const double zoom = ws().view.RasterZoom;
        const QPoint at(300, 200);
        const TXY under = ScreenToWorld(ws().view, at.x(), at.y());
        const ScanPosition onScan = WindowToRaster(ws().view, at.x(), at.y());
        for (const int steps : {1, 1, 1, -1, -1, -1, -1, 1}) {
            const int redraws = window->FrameRedraws();
            QWheelEvent wheel(QPointF(at), window->Image->mapToGlobal(QPointF(at)), QPoint(),
                              QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(window->Image, &wheel);
            EXPECT_EQ(window->FrameRedraws(), redraws + 1);  // one step, one redraw
            // What was under the pointer stays under it, to a pixel.
            if (overScan) {
                const ScanPosition now = WindowToRaster(ws().view, at.x(), at.y());
                EXPECT_NEAR(now.Column, onScan.Column, 1.0 / ws().view.RasterZoom);
                EXPECT_NEAR(now.Row, onScan.Row, 1.0 / ws().view.RasterZoom);
            } else {
                const TGn p = WorldToScreen(ws().view, under);
                EXPECT_LE(std::abs(p.x - at.x()), 1);
                EXPECT_LE(std::abs(p.y - at.y()), 1);
            }
        }
        if (overScan) {
            EXPECT_EQ(ws().view.RasterZoom, zoom);
        } else {
            EXPECT_EQ(ws().view.ViewScale, scale);
        }
        EXPECT_EQ(Origin(), QPoint(600, 400));
        EXPECT_EQ(window->Picture(), before);
        // A step in doubles the scale shown every second step.
        window->ZoomStep(2, at);
        if (overScan)
            EXPECT_EQ(ws().view.RasterZoom, 2 * zoom);
        else
            EXPECT_EQ(ws().view.ViewScale, 2 * scale);
        window->ZoomStep(-2, at);
    }
}

TEST_F(ViewWindowTest, TheScaleShownIsTheTrueScaleOfTheView) {
    OpenMap(*window);
    const double fitted = ws().view.ScaleDenominator;
    ASSERT_GT(fitted, 0);
    // The scale follows the zoom, to the rounding of the whole picture's height to pixels.
    window->ZoomStep(2);
    EXPECT_NEAR(ws().view.ScaleDenominator, fitted / 2, 2e-3 * fitted);
    EXPECT_EQ(ws().view.ScaleDenominator, ScaleDenominator(ws().view, window->ViewExtent().height()));
    window->ZoomStep(-4);
    EXPECT_NEAR(ws().view.ScaleDenominator, fitted * 2, 4e-3 * fitted);
    char text[64];
    std::snprintf(text, sizeof text, "1:%6.0f", ws().view.ScaleDenominator);
    EXPECT_EQ(window->StatusBar1->Text(0).toStdString(), text);
    window->ZoomStep(2);
    EXPECT_EQ(ws().view.ScaleDenominator, fitted);
}

TEST_F(ViewWindowTest, TheZoomCommandsWorkOverTheScan) {
    OpenScan(*window);
    EXPECT_TRUE(A("KfUv")->isEnabled());
    EXPECT_TRUE(A("KfUm")->isEnabled());
    // "Показать весь лист": the whole sheet in the window.
    A("ViewFit")->trigger();
    EXPECT_LE(window->ViewExtent().width(), Port().width());
    EXPECT_LE(window->ViewExtent().height(), Port().height());
    EXPECT_TRUE(window->ViewExtent().width() == Port().width() ||
                window->ViewExtent().height() == Port().height());
    EXPECT_EQ(window->Picture().size(), window->ViewExtent());
    EXPECT_EQ(Origin(), QPoint(0, 0));
    // The zoom rectangle: its width on the screen, 1.447 times, its corner at the window's.
    const double fitZoom = ws().view.RasterZoom;
    const ScanPosition corner = WindowToRaster(ws().view, 40, 30);
    A("KfUv")->trigger();
    Press(40, 30);
    Press(140, 90);
    EXPECT_FALSE(A("KfUv")->isChecked());
    EXPECT_NEAR(ws().view.RasterZoom, fitZoom * 1024 / 100 * 1.447, 1e-9);
    const ScanPosition atCorner = WindowToRaster(ws().view, 0, 0);
    EXPECT_NEAR(atCorner.Column, corner.Column, 1 / ws().view.RasterZoom);
    EXPECT_NEAR(atCorner.Row, corner.Row, 1 / ws().view.RasterZoom);
    // "Уменьшить": half the zoom.
    const double zoomed = ws().view.RasterZoom;
    A("KfUm")->trigger();
    EXPECT_NEAR(ws().view.RasterZoom, zoomed / 2, 1e-12);
    // "1:1": a scan pixel to a screen pixel, the frame then the scan's own pixels.
    A("ViewOneToOne")->trigger();
    EXPECT_EQ(ws().view.RasterZoom, 1);
    const QImage sheet(QString::fromStdString(scan));
    EXPECT_EQ(window->Picture(),
              sheet.convertToFormat(QImage::Format_RGB32).copy(QRect(Origin(), Port())));
}

TEST_F(ViewWindowTest, AMiddleDragPansTheViewWithTheHand) {
    OpenMap(*window);
    window->PanTo(100, 150);
    MiddleDrag({300, 300}, {260, 330});
    EXPECT_EQ(Origin(), QPoint(140, 120));
    EXPECT_EQ(window->ScrollBox1->horizontalScrollBar()->value(), 140);
    EXPECT_EQ(window->ScrollBox1->verticalScrollBar()->value(), 120);
    // A middle press is the view's, never the tools'.
    EXPECT_EQ(ws().map.ObjectList.size(), 40u);
}

// Digitizing at four times the fitted scale, the view panned by a middle drag between two
// vertices: each vertex is the ground under the press, and finishing leaves the frame as a
// frame drawn afresh, with no line of the outline left on it.
TEST_F(ViewWindowTest, DigitizingAtFourTimesLandsEveryVertexUnderThePressAndLeavesNoLine) {
    OpenMap(*window);
    window->ZoomStep(4, QPoint(400, 300));
    window->ComboBox1->setCurrentIndex(2);  // "Дороги", code 41
    window->SelectSemantics();
    ui.layerChoices.push_back({LayerButton::Ok, 4, ObjectLayerNames()[4]});
    A("SloyShowButton")->trigger();
    A("LineButton")->trigger();
    std::vector<TXY> expected;
    const auto vertex = [&](int x, int y) {
        expected.push_back(ScreenToWorld(ws().view, x, y));
        Press(x, y);
    };
    vertex(100, 120);
    vertex(250, 140);
    window->ImageMouseMove(300, 200);  // a rubber line hangs from the last vertex
    MiddleDrag({400, 400}, {330, 370});
    vertex(280, 260);
    window->ZoomStep(-1, QPoint(280, 260));
    vertex(320, 200);
    window->ImageMouseMove(360, 230);
    Press(360, 230, Qt::RightButton);
    ASSERT_EQ(ws().map.ObjectList.size(), 41u);
    const TObj& line = *ws().map.ObjectList.back();
    ASSERT_GE(line.Vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(line.Vertices[i].X, expected[i].X, 1e-6) << i;
        EXPECT_NEAR(line.Vertices[i].Y, expected[i].Y, 1e-6) << i;
    }
    const QImage shown = window->Picture().copy();
    EXPECT_EQ(shown, Afresh());
}

// A pan within the window moves the kept frame and draws only the strips it uncovers: the
// frame is then the one a full redraw gives for the new view, over the map and over the
// scan, and no full redraw was made.
TEST_F(ViewWindowTest, APanMovesTheKeptFrameAndDrawsOnlyWhatItUncovers) {
    for (const bool overScan : {false, true}) {
        SCOPED_TRACE(overScan ? "scan" : "map");
        overScan ? OpenScan(*window) : OpenMap(*window);
        window->ZoomStep(overScan ? 1 : 2, QPoint(200, 200));  // room to pan, the scan scaled
        window->PanTo(200, 100);
        window->Redraw();
        struct Move {
            int dx, dy;
        };
        for (const Move m : {Move{100, 0}, Move{-37, 21}, Move{5, -60}, Move{-1, -1}, Move{0, 33}}) {
            SCOPED_TRACE(std::to_string(m.dx) + "," + std::to_string(m.dy));
            const int redraws = window->FrameRedraws();
            const QPoint to = Origin() + QPoint(m.dx, m.dy);
            window->PanTo(to.x(), to.y());
            ASSERT_EQ(Origin(), to);
            EXPECT_EQ(window->FrameRedraws(), redraws);  // moved, not drawn anew
            const QImage moved = window->Picture().copy();
            EXPECT_EQ(moved, Afresh());
        }
        // A change of the map is not moved: the next pan draws the frame anew.
        window->MapChanged();
        const int redraws = window->FrameRedraws();
        window->PanTo(Origin().x() + 10, Origin().y());
        EXPECT_EQ(window->FrameRedraws(), redraws + 1);
    }
}

// A scan is kept compact as it is read, so that one wider than a picture may be (32 767
// pixels) opens, the window showing its part; one beyond a sheet's limits is refused with
// its size and the limits, before anything is read.
TEST_F(ViewWindowTest, AScanBeyondAWholePictureOpensAndOneBeyondASheetsLimitsIsRefused) {
    const std::string wide = scratch.Path("wide.jpg");
    QImage img(40000, 32, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x % 256, y * 8, 90));
    ASSERT_TRUE(img.save(QString::fromStdString(wide), "JPEG", 90));
    ui.rasterNames.push_back(wide);
    A("OpenRastr")->trigger();
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0];
    EXPECT_EQ(ws().map.MapFileName, wide);
    // The window's part of the sheet, one pixel to a pixel from its corner.
    const SheetRaster sheet = LoadRasterSheet(wide);
    const ScanLayer layer(sheet);
    QImage part(window->Picture().size(), QImage::Format_RGB32);
    layer.Paint(part, ws().view.OriginX, ws().view.OriginY, ws().view.RasterZoom);
    EXPECT_EQ(ws().view.RasterZoom, 1);
    EXPECT_EQ(window->Picture(), part);

    std::string bytes;
    {
        std::ifstream in(wide, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    bytes[sof + 5] = static_cast<char>(40000 >> 8);  // the height, as the width is
    bytes[sof + 6] = static_cast<char>(40000 & 0xFF);
    const std::string huge = scratch.Path("huge.jpg");
    test::WriteBytes(huge, bytes);
    ui.messages.clear();
    ui.rasterNames.push_back(huge);
    A("OpenRastr")->trigger();
    ASSERT_EQ(ui.messages.size(), 1u);
    const std::string& text = ui.messages[0];
    EXPECT_EQ(text.rfind(huge + ": изображение 40000x40000 больше, чем может обработать программа", 0), 0u) << text;
    EXPECT_NE(text.find("65535"), std::string::npos) << text;
    EXPECT_NE(text.find("1000 млн"), std::string::npos) << text;
}

}  // namespace
}  // namespace travik
