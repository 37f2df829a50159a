// The view transform: rounding of pixels, the round trip, the raster path, fitting and the
// shown scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "geodesy/RasterTransform.h"
#include "geodesy/Rounding.h"
#include "model/View.h"
#include "tests/model/ObjTestSupport.h"
#include "tools/SyntheticMap.h"

namespace travik {
namespace {

// A view of 100 by 100 ground units at one pixel per unit, so expected pixels can be read straight
// from the coordinates: x = Y and y = 100 - X.
ViewState UnitView() {
    ViewState v;
    v.XMax = 100;
    v.XMin = 0;
    v.YMin = 0;
    v.YMax = 100;
    v.ViewScale = 1;
    return v;
}

// The case 2.5 tells this rule from the usual one, since rounding halves up or away from zero
// would give 3. The negative halves check that the rule is the same left of the view.
TEST(View, WorldToScreenRoundsHalvesToEven) {
    const ViewState v = UnitView();
    struct Case {
        double Y;  // east; x = Y - YMin at scale 1
        int x;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.49, 3}, {3.51, 4}, {-0.5, 0}, {-1.5, -2}};
    for (const Case& c : cases) {
        EXPECT_EQ(WorldToScreen(v, 50, c.Y).x, c.x) << c.Y;
        // The same rule downward: y = XMax - X.
        EXPECT_EQ(WorldToScreen(v, 100 - c.Y, 0).y, c.x) << c.Y;
    }
}

// Pixels are worked out in double and, near a half, again in extended precision: either
// way they must be the pixels of the extended computation.
TEST(View, PixelsAreThoseOfTheExtendedComputation) {
    // A fixed seed makes a failing point come up again on the next run.
    SeededRandom r(11);
    ViewState v;
    v.XMax = 6066600.125;
    v.YMin = 7497800.375;
    for (int i = 0; i < 20000; ++i) {
        v.ViewScale = static_cast<long double>(r.uniform(0.01, 40));
        const long double s = v.ViewScale;
        // Every other point is put a hair off the middle between two pixels.
        double Y = v.YMin + r.uniform(0, 3800);
        double X = v.XMax - r.uniform(0, 4600);
        // k is the whole pixel to the left of the point, and (k + 0.5) / s is the ground distance
        // of the middle between it and the next. Storing the sum as a double shifts it slightly:
        // near 7.5 million, neighbouring doubles lie about 1e-9 apart. That tiny shift decides
        // which pixel is right.
        if (i % 2 == 1) {
            const long double k = std::floor((static_cast<long double>(Y) - v.YMin) * s);
            Y = static_cast<double>(v.YMin + (k + 0.5L) / s);
            const long double m = std::floor((static_cast<long double>(v.XMax) - X) * s);
            X = static_cast<double>(v.XMax - (m + 0.5L) / s);
        }
        const TGn p = WorldToScreen(v, X, Y);
        // The expected value is worked out wholly in long double and rounded by nearbyint, which
        // in the default rounding mode sends halves to even.
        EXPECT_EQ(p.x,
                  static_cast<int>(std::nearbyint((static_cast<long double>(Y) - v.YMin) * s)));
        EXPECT_EQ(p.y,
                  static_cast<int>(std::nearbyint((static_cast<long double>(v.XMax) - X) * s)));
    }
}

TEST(View, FarPointsAndNaNGetDefinedPixels) {
    ViewState v = UnitView();
    v.ViewScale = 1000;
    // Held within kScreenPixelReach of the corner, room left for what signs add.
    EXPECT_EQ(WorldToScreen(v, -1e12, 1e12), (TGn{kScreenPixelReach, kScreenPixelReach}));
    EXPECT_EQ(WorldToScreen(v, 1e12, -1e12), (TGn{-kScreenPixelReach, -kScreenPixelReach}));
    EXPECT_EQ(WorldToScreen(v, std::nan(""), std::nan("")), (TGn{0, 0}));
}

TEST(View, FollowsTheAxesOfThePicture) {
    ViewState v = UnitView();
    v.ViewScale = 2;
    v.YMin = 1000;
    v.XMax = 5000;
    // Top-left corner of the view is pixel (0, 0); north is up and east is right.
    EXPECT_EQ(WorldToScreen(v, 5000, 1000), (TGn{0, 0}));
    // Thirty units east at scale 2 is x = 60, and ten units south of the top edge is y = 20.
    EXPECT_EQ(WorldToScreen(v, 4990, 1030), (TGn{60, 20}));
    const TXY w = ScreenToWorld(v, 60, 20);
    EXPECT_DOUBLE_EQ(w.X, 4990);
    EXPECT_DOUBLE_EQ(w.Y, 1030);
}

TEST(View, PixelToGroundAndBackIsTheSamePixel) {
    ViewState v;
    v.XMax = 6066600.25;
    v.XMin = 6062000;
    v.YMin = 7497800.75;
    v.YMax = 7501600;
    // The scales run from 20 ground units per pixel to 17.3 pixels per unit, and the pixels
    // include some far outside an ordinary screen. Each must survive the trip to ground and back
    // without slipping to a neighbour.
    for (long double scale : {0.05L, 1024.0L / 3800.0L, 1.447L, 3.0L, 17.3L}) {
        v.ViewScale = scale;
        for (int x : {0, 1, 7, 333, 1023, 4000}) {
            for (int y : {0, 2, 511, 999, 7000}) {
                const TXY w = ScreenToWorld(v, x, y);
                EXPECT_EQ(WorldToScreen(v, w), (TGn{x, y})) << static_cast<double>(scale);
            }
        }
    }
}

TEST(View, RasterModeGoesThroughTheOrientation) {
    ViewState v = UnitView();
    // With RasterMode set, the conversion has to go through the orientation record and leave the
    // bounds and the scale of UnitView out of it.
    v.RasterMode = true;
    OrientationRecord& o = v.Orientation;
    o.MeanU = 400;
    o.MeanV = -300;
    o.MeanX = 6064000;
    o.MeanY = 7499000;
    o.PixelSize = 0.5;
    o.CorrA = 0.00001;
    o.CorrB = -0.00002;
    o.StretchX = 1.0001;
    o.StretchY = 0.9999;
    for (TGn p : {TGn{0, 0}, TGn{400, 300}, TGn{812, 17}, TGn{5, 990}}) {
        const GroundPoint g = RasterToGround(o, p.x, p.y);
        const TXY w = ScreenToWorld(v, p);
        // Compared exactly: ScreenToWorld must return the very doubles RasterToGround gives, not
        // merely close ones.
        EXPECT_EQ(w.X, g.X);
        EXPECT_EQ(w.Y, g.Y);
        const RasterPixel back = GroundToRaster(o, w.X, w.Y);
        EXPECT_EQ(WorldToScreen(v, w), (TGn{back.Column, back.Row}));
        // Besides agreeing with GroundToRaster, the way back must reach the pixel it started from,
        // even with the small turn and stretch set above.
        EXPECT_EQ(WorldToScreen(v, w), p);
    }
    // Leaving raster mode returns to the view bounds.
    v.RasterMode = false;
    EXPECT_EQ(WorldToScreen(v, 90, 10), (TGn{10, 10}));
}

TEST(View, ViewWithoutScaleGivesTheTopLeftCorner) {
    ViewState v = UnitView();
    // A scale of zero would mean dividing by zero, so whatever pixel is asked for, the answer is
    // the corner (XMax, YMin).
    v.ViewScale = 0;
    const TXY w = ScreenToWorld(v, 120, 45);
    EXPECT_EQ(w.X, 100);
    EXPECT_EQ(w.Y, 0);
}

TEST(View, FitsTheScaleToTheScreenAndShowsTheScale) {
    ViewState v;
    v.XMin = 6062000;
    v.XMax = 6063000;  // 1000 m north-south
    v.YMin = 7497000;
    v.YMax = 7498500;  // 1500 m east-west
    // The scale comes from the east-west extent alone: 1024 pixels over 1500 m is about 0.683
    // pixels per metre, and 1000 m north-south then gives 682.7, shown as 683 rows.
    FitViewScale(v, 1024);
    EXPECT_EQ(v.ViewScale, 1024.0L / 1500.0L);
    const PictureSize size = ViewPictureSize(v);
    EXPECT_EQ(size.Width, 1024);
    EXPECT_EQ(size.Height, 683);
    EXPECT_NEAR(ScaleDenominator(v, size.Height), 4758.4, 0.05);
    // A picture without height has no scale to show; the result is 0 instead of a division by
    // zero.
    EXPECT_EQ(ScaleDenominator(v, 0), 0);

    // No east-west extent: the scale stays.
    v.YMax = v.YMin;
    v.ViewScale = 2.5;
    FitViewScale(v, 1024);
    EXPECT_EQ(v.ViewScale, 2.5L);
}

TEST(View, ZoomInOnARectangleDrawnEitherWay) {
    ViewState start;
    start.XMin = 6062000;
    start.XMax = 6063000;
    start.YMin = 7497000;
    start.YMax = 7498500;
    FitViewScale(start, 1024);
    const long double s = start.ViewScale;

    ViewState a = start, b = start;
    // The same two corners are passed in both orders, and the views that result must be identical
    // to the last bit.
    ASSERT_TRUE(ZoomToRectangle(a, {100, 50}, {612, 306}, 1024));
    ASSERT_TRUE(ZoomToRectangle(b, {612, 306}, {100, 50}, 1024));
    EXPECT_EQ(a.XMax, b.XMax);
    EXPECT_EQ(a.XMin, b.XMin);
    EXPECT_EQ(a.YMin, b.YMin);
    EXPECT_EQ(a.YMax, b.YMax);
    EXPECT_EQ(a.ViewScale, b.ViewScale);
    // Rows grow southward, so the smaller y, 50, gives the new northern bound and the larger, 306,
    // the southern one.
    EXPECT_NEAR(a.XMax, static_cast<double>(start.XMax - 50 / s), 1e-6);
    EXPECT_NEAR(a.XMin, static_cast<double>(start.XMax - 306 / s), 1e-6);
    EXPECT_NEAR(a.YMin, static_cast<double>(start.YMin + 100 / s), 1e-6);
    EXPECT_NEAR(a.YMax, static_cast<double>(start.YMin + 612 / s), 1e-6);
    // 512 pixels of the old picture fill the screen, then 1.447 times more.
    EXPECT_NEAR(static_cast<double>(a.ViewScale / s), 2 * 1.447, 1e-9);

    // Rectangles without width or height are refused.
    for (auto [p, q] : {std::pair<TGn, TGn>{{10, 10}, {10, 90}}, {{10, 10}, {90, 10}}}) {
        // Refusal must leave the view as it was, so a caller may ignore the false result and go on
        // drawing.
        ViewState c = start;
        EXPECT_FALSE(ZoomToRectangle(c, p, q, 1024));
        EXPECT_EQ(c.XMax, start.XMax);
        EXPECT_EQ(c.ViewScale, start.ViewScale);
    }
}

TEST(View, ZoomOutDoublesTheExtentsAboutTheCentreAndKeepsThePicture) {
    ViewState v;
    v.XMin = 6062000;
    v.XMax = 6063000;
    v.YMin = 7497000;
    v.YMax = 7498500;
    FitViewScale(v, 1024);
    const PictureSize before = ViewPictureSize(v);
    const double scaleBefore = ScaleDenominator(v, before.Height);
    ZoomOutView(v);
    // The centre stays at X = 6062500 and Y = 7497750 while the half extents grow from 500 to 1000
    // and from 750 to 1500.
    EXPECT_EQ(v.XMax, 6063500);
    EXPECT_EQ(v.XMin, 6061500);
    EXPECT_EQ(v.YMin, 7496250);
    EXPECT_EQ(v.YMax, 7499250);
    // The scale halves as the extents double, so the picture keeps its 1024 by 683 pixels and the
    // denominator doubles.
    EXPECT_EQ(v.ViewScale, 512.0L / 1500.0L);
    const PictureSize after = ViewPictureSize(v);
    EXPECT_EQ(after.Width, before.Width);
    EXPECT_EQ(after.Height, before.Height);
    EXPECT_NEAR(ScaleDenominator(v, after.Height), 2 * scaleBefore, 1e-6);
}

// The window shows the view's whole picture from its origin: every pixel moves by exactly
// the origin, halves included, and a pixel goes back to the ground the whole picture has
// at the pixel plus the origin.
TEST(View, TheWindowOriginMovesEveryPixelByWholePixels) {
    ViewState whole;
    whole.XMin = 6062000;
    whole.XMax = 6063000;
    whole.YMin = 7497000;
    whole.YMax = 7498500;
    FitViewScale(whole, 1024);
    whole.ViewScale *= 5.3;
    const TXY points[] = {{6062500, 7497750}, {6063000, 7497000}, {6062000.25, 7498499.5},
                          // on a half pixel of the whole picture: rounds to even there
                          {6063000 - 10.5 / static_cast<double>(whole.ViewScale),
                           7497000 + 20.5 / static_cast<double>(whole.ViewScale)}};
    for (const TGn origin : {TGn{0, 0}, TGn{1, 1}, TGn{3, -7}, TGn{1001, 2999}, TGn{-640, 480}}) {
        ViewState window = whole;
        window.OriginX = origin.x;
        window.OriginY = origin.y;
        for (const TXY& g : points) {
            const TGn w = WorldToScreen(whole, g);
            EXPECT_EQ(WorldToScreen(window, g), (TGn{w.x - origin.x, w.y - origin.y}));
        }
        for (const TGn p : {TGn{0, 0}, TGn{17, 250}, TGn{-3, 900}}) {
            const TXY a = ScreenToWorld(window, p);
            const TXY b = ScreenToWorld(whole, TGn{p.x + origin.x, p.y + origin.y});
            EXPECT_EQ(a.X, b.X);
            EXPECT_EQ(a.Y, b.Y);
            EXPECT_EQ(WorldToScreen(window, a), p);
        }
        // A zoom rectangle dragged on the window is the one of the whole picture.
        ViewState z1 = window, z2 = whole;
        ASSERT_TRUE(ZoomToRectangle(z1, {100, 50}, {612, 306}, 1024));
        ASSERT_TRUE(ZoomToRectangle(z2, {100 + origin.x, 50 + origin.y},
                                    {612 + origin.x, 306 + origin.y}, 1024));
        EXPECT_EQ(z1.XMax, z2.XMax);
        EXPECT_EQ(z1.YMin, z2.YMin);
        EXPECT_EQ(z1.ViewScale, z2.ViewScale);
    }
}

// Over a scan the window shows each scan pixel as a square of the zoom's size from the
// origin: a ground point lands in the square of its scan pixel, the window pixel goes back
// to the scan pixel whose square holds it, and at 1 with no origin nothing changes.
TEST(View, OverAScanTheZoomMakesEachScanPixelASquareOfTheWindow) {
    ViewState v;
    v.RasterMode = true;
    OrientationRecord& o = v.Orientation;
    o.MeanU = 400;
    o.MeanV = -300;
    o.MeanX = 6064000;
    o.MeanY = 7499000;
    o.PixelSize = 0.5;
    o.CorrA = 0.00001;
    o.CorrB = -0.00002;
    o.StretchX = 1.0001;
    o.StretchY = 0.9999;
    struct Case {
        double zoom;
        TGn origin;
    };
    for (const Case c : {Case{1, {0, 0}}, Case{1, {250, -40}}, Case{4, {0, 0}}, Case{4, {1203, 377}},
                         Case{1.4142135623730951, {55, 9}}, Case{0.25, {0, 0}}, Case{0.125, {-30, 12}}}) {
        SCOPED_TRACE(c.zoom);
        v.RasterZoom = c.zoom;
        v.OriginX = c.origin.x;
        v.OriginY = c.origin.y;
        for (const TGn scan : {TGn{0, 0}, TGn{400, 300}, TGn{812, 17}, TGn{5, 990}}) {
            const GroundPoint g = RasterToGround(o, scan.x, scan.y);
            // Where the orientation puts the ground point on the scan (its inverse is not
            // exact to the last fraction of a pixel), and the window pixel of that.
            const RasterPosition at = GroundToRasterAt(o, g.X, g.Y);
            const TGn w = WorldToScreen(v, TXY{g.X, g.Y});
            EXPECT_EQ(w, RasterToWindow(v, at.Column, at.Row));
            // The window pixel's centre lies in the square of the scan pixel it shows.
            const TGn shown = ScanPixelAt(v, w.x, w.y);
            const double cx = (w.x + c.origin.x + 0.5) / c.zoom, cy = (w.y + c.origin.y + 0.5) / c.zoom;
            EXPECT_GE(cx, shown.x);
            EXPECT_LT(cx, shown.x + 1);
            EXPECT_GE(cy, shown.y);
            EXPECT_LT(cy, shown.y + 1);
            // Zoomed in, that is the scan pixel of the ground point; and the window pixel
            // goes back to the ground of its centre on the scan, within half a window pixel.
            if (c.zoom >= 1) {
                EXPECT_EQ(shown, (TGn{RoundHalfEven(at.Column), RoundHalfEven(at.Row)}));
                const ScanPosition centre = WindowToRaster(v, w.x, w.y);
                EXPECT_NEAR(centre.Column, at.Column, 0.5 / c.zoom + 1e-9);
                EXPECT_NEAR(centre.Row, at.Row, 0.5 / c.zoom + 1e-9);
                const TXY back = ScreenToWorld(v, w);
                const GroundPoint expect = RasterToGroundAt(o, centre.Column, centre.Row);
                EXPECT_EQ(back.X, expect.X);
                EXPECT_EQ(back.Y, expect.Y);
            }
            if (c.zoom == 1) {
                const RasterPixel p = GroundToRaster(o, g.X, g.Y);
                EXPECT_EQ(w, (TGn{p.Column - c.origin.x, p.Row - c.origin.y}));
            }
        }
    }
}

}  // namespace
}  // namespace travik
