// The map drawn in row bands on every core is the picture one canvas draws.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <string>
#include <vector>

#include "model/View.h"
#include "symbology/DrawObject.h"
#include "platform/qt/CanvasBands.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/Pictures.h"
#include "symbology/Redraw.h"
#include "tests/TempDir.h"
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

// Sign pictures for the generated map's point codes reaching the corners of the picture
// grid, farther from the point than the fallback circle: a band that left out a point
// object whose picture reaches it would show.
PictureFile CornerPictures(const std::string& path) {
    std::vector<PictureRecord> records;
    for (const int code : {12, 50, 60, 70, 3861, 3862, 3970, 3971, 4740, 4741, 4743}) {
        PictureRecord r;
        r.Code = code;
        r.Color = 0x00FF0000u | static_cast<TColor>(code & 0xFF);
        const int cells[][2] = {{kPictureMinOffset, kPictureMinOffset},
                                {kPictureMaxOffset, kPictureMaxOffset},
                                {kPictureAnchor, kPictureMinOffset},
                                {kPictureAnchor, kPictureMaxOffset},
                                {kPictureAnchor, kPictureAnchor}};
        for (const auto& c : cells) {
            r.X[r.Count] = c[0];
            r.Y[r.Count] = c[1];
            ++r.Count;
        }
        records.push_back(r);
    }
    WritePicturesFile(path, records, false);
    return PictureFile(path);
}

TEST(RedrawBands, SyntheticMapInBandsIsThePixelsOfOneCanvas) {
    App();
    test::TempDir dir;
    const PictureFile pictures = CornerPictures(dir.file("signs.ris"));
    struct Case {
        int range, width, bands;
        bool chars, names, nodes;
        double zoom;
        bool pictures = false, filter = false;
    };
    const Case cases[] = {
        {5, 700, 6, true, true, true, 1.0},
        {10, 700, 6, true, true, false, 1.0},
        {5, 611, 13, true, false, true, 2.5},
        {10, 500, 2, false, true, true, 4.0},
        // Narrow bands, most objects off the picture, the state after the list seen by the
        // nodes and by the whole canvas (no names drawn after it).
        {10, 640, 15, true, false, true, 3.0, true},
        {5, 640, 40, true, false, false, 1.5, true},
        // The code filter: codes drawn twice, others not at all.
        {5, 600, 9, true, false, true, 1.0, false, true},
        {10, 600, 9, false, true, true, 2.0, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("range " + std::to_string(k.range) + ", " + std::to_string(k.bands) +
                     " bands, zoom " + std::to_string(k.zoom) +
                     (k.pictures ? ", pictures" : "") + (k.filter ? ", code filter" : ""));
        const auto make = [&] {
            Workspace ws;
            SyntheticMapOptions o;
            o.Objects = 1500;
            o.Vertices = 15000;
            o.Seed = 7 + static_cast<unsigned>(k.range);
            o.Names = 40;
            GenerateSyntheticMap(ws, o);
            // Some characteristics placed well away from their objects, rows of bands the
            // objects' signs do not reach.
            int moved = 0;
            for (const auto& obj : ws.map.ObjectList)
                for (TChars& ch : obj->Chars)
                    if (moved++ % 2 == 0) {
                        const double north = moved % 4 == 1 ? 700 : -700;
                        ch.X1 += north, ch.X2 += north;
                    }
            ws.ScaleRange = static_cast<std::uint8_t>(k.range);
            ws.display.CharsVisible = k.chars;
            ws.view.RasterMode = false;
            FitViewScale(ws.view, k.width);
            ws.view.ViewScale *= k.zoom;
            if (k.filter) {
                ws.display.CodeFilterOn = true;
                ws.display.CodeFilter = {50, 50, 741, 1160, 1160, 2410, 3861, 4010, 4010,
                                         1581, 2541, 2131, 902, 1490, 100, 200};
            }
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
        if (k.pictures) opt.Pictures = &pictures;
        std::vector<int> progressOne, progressBanded;

        QImage a(w, h, QImage::Format_RGB32), b(w, h, QImage::Format_RGB32);
        a.fill(Qt::black);
        b.fill(Qt::black);
        CanvasPen penAfter;
        CanvasBrush brushAfter;
        CanvasFont fontAfter;
        CanvasPoint posAfter;
        {
            QtCanvas c(a, k.width);
            opt.Progress = [&](int p) { progressOne.push_back(p); };
            Redraw(c, one, opt);
            penAfter = c.Pen(), brushAfter = c.Brush(), fontAfter = c.Font();
            posAfter = c.PenPos();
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
            EXPECT_EQ(whole.PenPos(), posAfter);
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

// The box an object is left out by is a promise: every pixel the object's sign draws lies in
// it. Each sign routine of both ranges, short segments (whose marks reach past their ends)
// and long, every pen width a map gives, points with pictures reaching the grid's corners.
TEST(RedrawBands, AnObjectsPixelsLieInItsReach) {
    App();
    test::TempDir dir;
    const PictureFile pictures = CornerPictures(dir.file("signs.ris"));
    const int lineCodes[] = {100,  741,  780,  790,  840,  930,  1891, 2410, 2560, 1581, 1583,
                             1161, 1371, 1152, 1140, 3861, 3862, 3970, 3971, 4740, 4742, 3681,
                             3870, 2131, 902,  1490, 4750, 2222, 2370, 1650};
    const int pointCodes[] = {12, 50, 4740, 999};
    constexpr int kSize = 200;
    SeededRandom rng(91);
    Workspace ws;
    ws.view.XMax = 1000;
    ws.view.YMin = 0;
    ws.view.YMax = kSize;
    ws.view.ViewScale = 1;
    ws.view.RasterMode = false;
    QImage picture(kSize, kSize, QImage::Format_RGB32);
    int checked = 0;
    for (const int range : {5, 10}) {
        ws.ScaleRange = static_cast<std::uint8_t>(range);
        for (int trial = 0; trial < 1200; ++trial) {
            TObj obj;
            const int pick = rng.below(10);
            obj.Kind = pick < 6 ? KindLine : pick < 8 ? KindArea : KindPoint;
            obj.SemCode = obj.Kind == KindPoint ? pointCodes[rng.below(4)]
                                                : lineCodes[rng.below(std::size(lineCodes))];
            obj.PenWidth = rng.below(7);
            obj.PenStyle = static_cast<std::uint8_t>(rng.below(5));
            obj.PenColor = 0x000000;
            obj.BrushStyle = static_cast<std::uint8_t>(rng.below(8));
            obj.BrushColor = 0x0000FF;
            const int n = obj.Kind == KindPoint ? 1 + rng.below(2) : 2 + rng.below(5);
            const double reach = rng.chance(0.5) ? 6 : 40;
            for (int v = 0; v < n; ++v)
                obj.Vertices.push_back({1000 - (kSize / 2 + rng.uniform(-reach, reach)),
                                        kSize / 2 + rng.uniform(-reach, reach)});
            if (obj.Kind == KindArea && rng.chance(0.7)) obj.Vertices.push_back(obj.Vertices[0]);
            PrepareObjectForDrawing(ws, obj);

            TNn pts;
            VerticesToScreen(ws.view, obj.Vertices, pts);
            const PixelReach r = ObjectPixelReach(ws, obj, pts, &pictures);
            ASSERT_EQ(r.What, PixelReach::Box);
            picture.fill(Qt::white);
            {
                QtCanvas canvas(picture, kSize);
                DrawObject(canvas, ws, obj, &pictures);
            }
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                        ++checked;
                        ASSERT_TRUE(x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom)
                            << "range " << range << ", code " << obj.SemCode << ", width "
                            << obj.PenWidth << ": pixel (" << x << ", " << y << ") outside "
                            << r.Left << ".." << r.Right << " x " << r.Top << ".." << r.Bottom;
                    }
        }
    }
    EXPECT_GT(checked, 10000);
}

}  // namespace
}  // namespace travik
