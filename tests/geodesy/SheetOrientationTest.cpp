// Orienting a scanned sheet by what the sheet itself shows: its frame corners and its
// kilometre grid, drawn on a synthetic scan through a known similarity and paper stretch.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"
#include "geodesy/RasterTransform.h"
#include "geodesy/SheetOrientation.h"
#include "geodesy/Trapezium.h"

namespace travik {
namespace {

// A sheet scanned at 300 dpi, turned by 0.8 degrees on the scanner, its paper stretched by
// 0.4 % north-south and shrunk by 0.3 % east-west: ground = stretch(similarity(raster)).
struct Scan {
    int scale = 10000;
    double pixel = 10000 * 0.0254 / 300;  // metres of ground per pixel
    double theta = 0.8 * kPi / 180;
    double sx = 1.004, sy = 0.997;
    double x0 = 0, y0 = 0;   // ground at raster (0, 0)
    double u0 = 0, v0 = 0;   // raster origin of the stretch
    GroundPoint Ground(double u, double v) const {
        const double p = -(v - v0) * pixel, q = (u - u0) * pixel;
        const double x = std::cos(theta) * p + std::sin(theta) * q;
        const double y = -std::sin(theta) * p + std::cos(theta) * q;
        return {x0 + sx * x, y0 + sy * y};
    }
    // The raster position of a ground point: the inverse of Ground.
    std::pair<double, double> Raster(double X, double Y) const {
        const double x = (X - x0) / sx, y = (Y - y0) / sy;
        const double p = std::cos(theta) * x - std::sin(theta) * y;
        const double q = std::sin(theta) * x + std::cos(theta) * y;
        return {q / pixel + u0, -p / pixel + v0};
    }
};

struct Sheet {
    Trapezium trap;
    SheetCorners corners;
    Scan scan;
};

Sheet MakeSheet() {
    Sheet s;
    const NomenclatureResult nom = ParseNomenclature1942(10000, "K-42-144-Г-г-4");
    EXPECT_TRUE(nom.Ok) << nom.Message;
    s.corners = nom.Sheet;
    s.trap = ComputeTrapezium(nom.Sheet, 10000);
    // The north-west corner 300 pixels in from the scan's top left.
    s.scan.x0 = s.trap.Corner[1].X;
    s.scan.y0 = s.trap.Corner[1].Y;
    s.scan.u0 = 300;
    s.scan.v0 = 300;
    return s;
}

// The corners clicked where the scan shows them, then every grid cross inside the frame.
std::vector<ControlPoint> CornersAndCrosses(const Sheet& s, int maxCrosses) {
    std::vector<ControlPoint> points = SheetCornerPoints(s.corners);
    for (int i = 0; i < 4; ++i) {
        const auto [u, v] = s.scan.Raster(s.trap.Corner[i].X, s.trap.Corner[i].Y);
        points[i].u = u;
        points[i].v = v;
    }
    const double step = GridStepMetres(s.scan.scale);
    const double axial = s.trap.SheetAxialMeridian;
    int added = 0;
    for (double X = std::ceil(s.trap.Corner[0].X / step) * step; X < s.trap.Corner[1].X; X += step)
        for (double Y = std::ceil(s.trap.Corner[1].Y / step) * step;
             Y < s.trap.Corner[2].Y && added < maxCrosses; Y += step, ++added) {
            const auto [u, v] = s.scan.Raster(X, Y);
            // The cross as the operator finds it: the click a few pixels off, the cross from
            // the orientation of the corners.
            const std::optional<GridCross> c = NearestGridCross(X + 30, Y - 40, step);
            EXPECT_TRUE(c);
            points.push_back(GridControlPoint(u, v, *c, kCoordGeographic, axial));
        }
    return points;
}

TEST(SheetOrientation, CornersPromptsAndGridSteps) {
    EXPECT_EQ(CornerPrompt(0), "Укажите угол 1 (юго-западный)");
    EXPECT_EQ(CornerPrompt(3), "Укажите угол 4 (юго-восточный)");
    const std::pair<int, double> steps[] = {{500, 50},      {2000, 200},    {5000, 500},
                                            {10000, 1000},  {50000, 1000},  {100000, 2000},
                                            {200000, 0},    {1000000, 0}};
    for (const auto& [scale, step] : steps) EXPECT_EQ(GridStepMetres(scale), step) << scale;
    EXPECT_EQ(MetresToPaperMm(3.0, 10000), 0.3);
    EXPECT_EQ(FormatPaperMm(0.123), "0.12 мм");
    EXPECT_EQ(SuspectPointMessage(2), "Вероятно, ошибочна точка 3");
}

TEST(SheetOrientation, NearestCrossWithinAQuarterOfTheStep) {
    struct Case {
        double X, Y;
        bool found;
        double cx, cy;
    } cases[] = {
        {6062010, 7498990, true, 6062000, 7499000},
        {6062249, 7499000, true, 6062000, 7499000},   // 249 m off along one axis
        {6062251, 7499000, false, 0, 0},              // past a quarter of a kilometre
        {6062200, 7499200, false, 0, 0},              // 283 m off diagonally
        {6062900, 7499900, true, 6063000, 7500000},
    };
    for (const Case& c : cases) {
        const std::optional<GridCross> g = NearestGridCross(c.X, c.Y, 1000);
        ASSERT_EQ(g.has_value(), c.found) << c.X << " " << c.Y;
        if (!g) continue;
        EXPECT_EQ(g->X, c.cx);
        EXPECT_EQ(g->Y, c.cy);
    }
    EXPECT_FALSE(NearestGridCross(1, 1, 0));
}

// The fit (a similarity, then a stretch along each ground axis) cannot take the paper's
// stretch exactly when the sheet lies turned on the scanner: four corners give the scan back
// to a fifth of a pixel, the corners and twelve crosses to a tenth.
TEST(SheetOrientation, CornersAndCrossesGiveBackTheScanToATenthOfAPixel) {
    const Sheet s = MakeSheet();
    for (auto [crosses, pixels] : {std::pair{0, 0.2}, std::pair{12, 0.1}}) {
        const std::vector<ControlPoint> points = CornersAndCrosses(s, crosses);
        ASSERT_EQ(points.size(), 4u + crosses);
        const OrientationOutcome o = ComputeOrientation(points, {}, kGridPointLimit);
        ASSERT_TRUE(o.Ok) << o.Message;
        const OrientationRecord& r = o.Fit.Record;
        EXPECT_NEAR(r.AxialMeridian, s.trap.SheetAxialMeridian, 1e-12);
        // Anywhere on the sheet the fitted orientation puts a pixel where the scan has it.
        for (double u : {300.0, 1500.0, 3000.0})
            for (double v : {300.0, 2000.0, 4500.0}) {
                const GroundPoint want = s.scan.Ground(u, v);
                const GroundPoint got = RasterToGroundAt(r, u, v);
                EXPECT_LT(std::hypot(want.X - got.X, want.Y - got.Y), pixels * s.scan.pixel)
                    << crosses << " crosses at " << u << "," << v;
            }
        const OrientationCheck check = CheckOrientation(points, o.Fit.Second, false, 10000);
        EXPECT_EQ(check.Suspect, -1);
        EXPECT_LT(check.RmsMm, pixels * 25.4 / 300);
    }
}

TEST(SheetOrientation, ACrossClickedEightPixelsOffIsNamed) {
    const Sheet s = MakeSheet();
    std::vector<ControlPoint> points = CornersAndCrosses(s, 12);
    points[9].u += 8;  // the sixth cross, point 10 of the table
    const OrientationOutcome o = ComputeOrientation(points, {}, kGridPointLimit);
    ASSERT_TRUE(o.Ok) << o.Message;
    const OrientationCheck check = CheckOrientation(points, o.Fit.Second, false, 10000);
    ASSERT_EQ(check.Points.size(), points.size());
    EXPECT_EQ(check.Suspect, 9);
    EXPECT_EQ(SuspectPointMessage(check.Suspect), "Вероятно, ошибочна точка 10");
    // Left out, the wrong click is 8 pixels from where the others put it: 0.68 mm of paper.
    EXPECT_NEAR(check.Points[9].LooMm, 8 * 25.4 / 300, 0.05);
    EXPECT_TRUE(check.Points[9].Marked);
    // The residuals on paper are the metres divided by the scale.
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_DOUBLE_EQ(check.Points[i].dxMm, o.Fit.Second[i].dx / 10);
        EXPECT_DOUBLE_EQ(check.Points[i].dyMm, o.Fit.Second[i].dy / 10);
    }
}

// Clicks fall on whole pixels: the corners and crosses of a sheet as the window takes
// them, some crosses near the points' mean. The second approximation keeps every point
// within the clicks' rounding, its stretch factors are the paper's and it is the one
// offered; a cross clicked far off is named instead of bending the fit.
TEST(SheetOrientation, ClicksToTheWholePixelKeepBothApproximationsClose) {
    const Sheet s = MakeSheet();
    std::vector<ControlPoint> points = CornersAndCrosses(s, 12);
    for (ControlPoint& p : points) {
        p.u = std::round(p.u);
        p.v = std::round(p.v);
    }
    const OrientationOutcome o = ComputeOrientation(points, {}, kGridPointLimit);
    ASSERT_TRUE(o.Ok) << o.Message;
    const double halfPixelMm = 0.5 * 25.4 / 300 * std::sqrt(2.0);
    for (size_t i = 0; i < points.size(); ++i) {
        const double mm = MetresToPaperMm(std::hypot(o.Fit.Second[i].dx, o.Fit.Second[i].dy), 10000);
        EXPECT_LT(mm, halfPixelMm + 0.02) << "point " << i + 1;
    }
    EXPECT_LE(o.Fit.SecondRms, o.Fit.FirstRms);
    // The paper's stretch, seen along the ground axes of the turned scan.
    EXPECT_NEAR(o.Fit.Record.StretchX / o.Fit.Record.StretchY, s.scan.sx / s.scan.sy, 1e-3);
    EXPECT_FALSE(PreferFirstApproximation(o.Fit, 10000));
    EXPECT_EQ(CheckOrientation(points, o.Fit.Second, false, 10000).Suspect, -1);

    points[9].v += 40;  // the sixth cross clicked 40 pixels south of it
    const OrientationOutcome off = ComputeOrientation(points, {}, kGridPointLimit);
    ASSERT_TRUE(off.Ok) << off.Message;
    EXPECT_NEAR(off.Fit.Record.StretchX, o.Fit.Record.StretchX, 0.01);
    EXPECT_NEAR(off.Fit.Record.StretchY, o.Fit.Record.StretchY, 0.01);
    const bool offFirst = PreferFirstApproximation(off.Fit, 10000);
    const OrientationCheck check =
        CheckOrientation(points, offFirst ? off.Fit.First : off.Fit.Second, offFirst, 10000);
    EXPECT_EQ(check.Suspect, 9);
    // The others stay within a few millimetres of paper, not decimetres.
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 9) continue;
        EXPECT_LT(std::hypot(check.Points[i].dxMm, check.Points[i].dyMm), 1.0) << i;
    }
}

TEST(SheetOrientation, NoSuspectAmongThreePoints) {
    const Sheet s = MakeSheet();
    std::vector<ControlPoint> points = CornersAndCrosses(s, 0);
    points.pop_back();
    points[1].u += 30;
    const OrientationOutcome o = ComputeOrientation(points);
    ASSERT_TRUE(o.Ok) << o.Message;
    EXPECT_EQ(CheckOrientation(points, o.Fit.Second, false, 10000).Suspect, -1);
}

}  // namespace
}  // namespace travik
