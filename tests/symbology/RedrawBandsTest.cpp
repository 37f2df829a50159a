// The map drawn in row bands on every core is the picture one canvas draws.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <string>
#include <vector>

#include "model/View.h"
#include "platform/qt/CanvasBands.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/Redraw.h"
#include "tools/SyntheticMap.h"

namespace travik {
namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "test_symbology";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(RedrawBands, SyntheticMapInBandsIsThePixelsOfOneCanvas) {
    App();
    struct Case {
        int range, width, bands;
        bool chars, names, nodes;
        double zoom;
    };
    const Case cases[] = {
        {5, 700, 6, true, true, true, 1.0},
        {10, 700, 6, true, true, false, 1.0},
        {5, 611, 13, true, false, true, 2.5},
        {10, 500, 2, false, true, true, 4.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("range " + std::to_string(k.range) + ", " + std::to_string(k.bands) +
                     " bands, zoom " + std::to_string(k.zoom));
        const auto make = [&] {
            Workspace ws;
            SyntheticMapOptions o;
            o.Objects = 1500;
            o.Vertices = 15000;
            o.Seed = 7 + static_cast<unsigned>(k.range);
            o.Names = 40;
            GenerateSyntheticMap(ws, o);
            ws.ScaleRange = static_cast<std::uint8_t>(k.range);
            ws.display.CharsVisible = k.chars;
            ws.view.RasterMode = false;
            FitViewScale(ws.view, k.width);
            ws.view.ViewScale *= k.zoom;
            return ws;
        };
        Workspace one = make(), banded = make();
        const PictureSize size = ViewPictureSize(one.view);
        // A zoomed view shows the top-left part of the sheet on a picture of the screen's size.
        const int w = k.width, h = std::min(size.Height, k.width * 3 / 4);
        RedrawOptions opt;
        opt.PictureWidth = w;
        opt.PictureHeight = h;
        opt.ShowNames = k.names;
        opt.ShowNodes = k.nodes;
        std::vector<int> progressOne, progressBanded;

        QImage a(w, h, QImage::Format_RGB32), b(w, h, QImage::Format_RGB32);
        a.fill(Qt::black);
        b.fill(Qt::black);
        CanvasPen penAfter;
        CanvasBrush brushAfter;
        CanvasFont fontAfter;
        {
            QtCanvas c(a, k.width);
            opt.Progress = [&](int p) { progressOne.push_back(p); };
            Redraw(c, one, opt);
            penAfter = c.Pen(), brushAfter = c.Brush(), fontAfter = c.Font();
        }
        {
            QtCanvas whole(b, k.width);
            QtCanvasBands bands(b, k.width, k.bands);
            ASSERT_GT(bands.Canvases().size(), 1u);
            opt.Progress = [&](int p) { progressBanded.push_back(p); };
            Redraw(whole, bands.Canvases(), banded, opt);
            // The whole canvas goes on with the state one canvas would have been left in.
            EXPECT_EQ(whole.Pen(), penAfter);
            EXPECT_EQ(whole.Brush(), brushAfter);
            EXPECT_EQ(whole.Font(), fontAfter);
        }
        EXPECT_EQ(DifferingPixels(a, b), 0);
        EXPECT_EQ(progressBanded, progressOne);
        EXPECT_EQ(progressOne.back(), 100);
        // The objects were changed alike (figures cut to three points, widths raised).
        ASSERT_EQ(one.map.ObjectList.size(), banded.map.ObjectList.size());
        for (std::size_t i = 0; i < one.map.ObjectList.size(); ++i) {
            EXPECT_EQ(one.map.ObjectList[i]->Vertices, banded.map.ObjectList[i]->Vertices);
            EXPECT_EQ(one.map.ObjectList[i]->PenWidth, banded.map.ObjectList[i]->PenWidth);
        }
        // Enough of the picture was painted for the comparison to tell.
        int painted = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) painted += (a.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(painted, w * h / 50);
    }
}

}  // namespace
}  // namespace travik
