/*
 * Checks the fitting of a raster to ground coordinates from control points, and the export of the
 * result as a world file. Points usually come from a known similarity, sometimes with stretch or
 * noise added, so the expected record can be worked out by hand. `ComputeOrientation` yields a
 * record with residuals for two approximations, the first a similarity and the second with
 * separate stretch along X and Y. `AcceptOrientation` turns one of them into the record that the
 * raster and ground conversions use. `Ok` is asserted before the fit is read, since a refused set
 * carries a message instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"
#include "geodesy/Orientation.h"
#include "geodesy/RasterTransform.h"
#include "geodesy/WorldFile.h"

namespace travik {
namespace {

// Makes control points whose true scale, rotation and shift are known. X is northing and Y is
// easting, the reverse of the usual plotting order.
struct Similarity {
    double scale, theta, x0, y0;
    // The raster frame has north up through -v; the similarity keeps handedness.
    ControlPoint At(double u, double v) const {
        // Rows grow downwards, so north is minus v. With scale 1, theta 0 and origin (5000000,
        // 400000), pixel (1000, 800) gives X = 4999200 and Y = 401000.
        const double p = -v, q = u;
        ControlPoint c;
        c.u = u;
        c.v = v;
        c.X = x0 + scale * (std::cos(theta) * p + std::sin(theta) * q);
        c.Y = y0 + scale * (-std::sin(theta) * p + std::cos(theta) * q);
        return c;
    }
};

TEST(Orientation, ExactSimilarityHasNoResidualsAndNoStretch) {
    const Similarity sim{2.5, 0.3, 6100000, 7400000};
    const std::vector<ControlPoint> pts = {sim.At(100, 200), sim.At(900, 300), sim.At(400, 800)};
    const OrientationOutcome o = ComputeOrientation(pts);
    ASSERT_TRUE(o.Ok) << o.Message;
    const OrientationRecord& r = o.Fit.Record;
    EXPECT_NEAR(r.PixelSize, 2.5, 1e-12);
    // The record keeps the rotation as a departure from none: `CorrA` is 1 - cos and `CorrB` is
    // sin, so both are 0 for an unrotated raster.
    EXPECT_NEAR(r.CorrA, 1 - std::cos(0.3), 1e-12);
    EXPECT_NEAR(r.CorrB, std::sin(0.3), 1e-12);
    EXPECT_NEAR(r.StretchX, 1, 1e-9);
    EXPECT_NEAR(r.StretchY, 1, 1e-9);
    EXPECT_NEAR(r.MeanU, 1400.0 / 3, 1e-9);
    // The mean is kept in the north-up frame, hence the sign: rows 200, 300 and 800 average to
    // 1300/3 and are stored negated.
    EXPECT_NEAR(r.MeanV, -1300.0 / 3, 1e-9);
    // `At` leaves the point kind at its default, so these are plane coordinates and no axial
    // meridian applies.
    EXPECT_EQ(r.CoordKind, kCoordRectangular);
    EXPECT_EQ(r.AxialMeridian, 0);
    EXPECT_EQ(r.OrnState, 2);
    ASSERT_EQ(o.Fit.First.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(o.Fit.First[i].dx, 0, 1e-6);
        EXPECT_NEAR(o.Fit.First[i].dy, 0, 1e-6);
        EXPECT_NEAR(o.Fit.Second[i].dx, 0, 1e-6);
        EXPECT_NEAR(o.Fit.Second[i].dy, 0, 1e-6);
        // The sign of a rounding remainder is chance, so the magnitude alone is formatted.
        EXPECT_EQ(FormatResidual(std::fabs(o.Fit.First[i].dx)), "0.00");
    }
    // Compared exactly: the extremes are the given coordinates themselves, not fitted ones.
    EXPECT_EQ(r.XMax, std::max({pts[0].X, pts[1].X, pts[2].X}));
    EXPECT_EQ(r.YMin, std::min({pts[0].Y, pts[1].Y, pts[2].Y}));
}

// One scale cannot fit both axes here: 800 rows span 816 m of northing while 1000 columns span
// 1000 m of easting. The first approximation must therefore miss, and the second must not.
TEST(Orientation, RectangleStretchedTwoPercentAlongX) {
    // 1 m per pixel along Y, 1.02 m along X, no rotation.
    std::vector<ControlPoint> pts;
    for (auto [u, v] : {std::pair{0.0, 0.0}, {1000.0, 0.0}, {1000.0, 800.0}, {0.0, 800.0}}) {
        ControlPoint c;
        c.u = u;
        c.v = v;
        // Row 0 is the north edge at 5000816 and row 800 the south edge at 5000000. The corners
        // run north-west, north-east, south-east, south-west.
        c.X = 5000000 + 1.02 * (800 - v);
        c.Y = 400000 + u;
        pts.push_back(c);
    }
    const OrientationOutcome o = ComputeOrientation(pts);
    ASSERT_TRUE(o.Ok) << o.Message;
    const OrientationFit& f = o.Fit;
    // First approximation: equal misfits of opposite signs at the corners.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::fabs(f.First[i].dx), std::fabs(f.First[0].dx), 1e-6);
        EXPECT_NEAR(std::fabs(f.First[i].dy), std::fabs(f.First[0].dy), 1e-6);
    }
    EXPECT_GT(std::fabs(f.First[0].dx), 1.0);     // several metres off: the stretch is real
    EXPECT_LT(f.First[0].dx * f.First[3].dx, 0);  // north and south corners disagree
    EXPECT_LT(f.First[0].dy * f.First[1].dy, 0);  // west and east corners disagree
    // Second approximation: fits exactly, the stretch ratio is the 2 %.
    EXPECT_GT(f.Record.StretchX, 1);
    EXPECT_LT(f.Record.StretchY, 1);
    // The common scale s lies between 1 and 1.02, so the factors are 1.02/s and 1/s. Their ratio
    // is 1.02 whatever s the fit settles on.
    EXPECT_NEAR(f.Record.StretchX / f.Record.StretchY, 1.02, 1e-12);
    EXPECT_NEAR(f.Record.CorrB, 0, 1e-12);
    for (const ControlResidual& res : f.Second) {
        EXPECT_NEAR(res.dx, 0, 1e-6);
        EXPECT_NEAR(res.dy, 0, 1e-6);
    }
    // The record reproduces the corners.
    for (const ControlPoint& c : pts) {
        // The conversion takes whole pixels; the corners are whole numbers, so the casts lose
        // nothing.
        const GroundPoint g =
            RasterToGround(f.Record, static_cast<int>(c.u), static_cast<int>(c.v));
        EXPECT_NEAR(g.X, c.X, 1e-6);
        EXPECT_NEAR(g.Y, c.Y, 1e-6);
    }

    // Accepting the first approximation: stretch 1.0 and RasterToGround gives the
    // first-approximation positions, given minus the kept residuals.
    const AcceptedOrientation a = AcceptOrientation(f, true);
    EXPECT_EQ(a.Record.StretchX, 1.0);
    EXPECT_EQ(a.Record.StretchY, 1.0);
    ASSERT_EQ(a.Residuals.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const GroundPoint g =
            RasterToGround(a.Record, static_cast<int>(pts[i].u), static_cast<int>(pts[i].v));
        // A residual is given minus fitted, so taking it from the given coordinate must land on
        // the position the accepted record computes.
        EXPECT_NEAR(g.X, pts[i].X - a.Residuals[i].dx, 1e-6);
        EXPECT_NEAR(g.Y, pts[i].Y - a.Residuals[i].dy, 1e-6);
    }
    const AcceptedOrientation second = AcceptOrientation(f, false);
    // Accepting the second approximation keeps the fitted stretch and hands over the second set of
    // residuals.
    EXPECT_EQ(second.Record.StretchX, f.Record.StretchX);
    EXPECT_EQ(second.Residuals[2].dx, f.Second[2].dx);
}

// For geographic points X holds latitude and Y longitude, both in radians. The zone is chosen from
// the whole-degree longitude fields: 69, 69, 70 and 70 average 69.5, which falls in the zone from
// 66 to 72 with its axis at 69.
TEST(Orientation, GeographicPointsChooseTheZone) {
    const double deg = kPi / 180;
    struct Geo {
        double u, v, bDeg, lDeg, lField;
    } geo[] = {
        {0, 0, 41.2, 69.8, 69},
        {900, 20, 41.21, 69.95, 69},
        {880, 700, 41.05, 70.1, 70},
        {-10, 690, 41.04, 70.2, 70},
    };
    std::vector<ControlPoint> pts;
    for (const Geo& g : geo) {
        ControlPoint c;
        c.Kind = kCoordGeographic;
        c.u = g.u;
        c.v = g.v;
        c.X = g.bDeg * deg;
        c.Y = g.lDeg * deg;
        c.LongitudeDegrees = g.lField;
        pts.push_back(c);
    }
    const OrientationOutcome o = ComputeOrientation(pts);
    ASSERT_TRUE(o.Ok) << o.Message;
    const OrientationRecord& r = o.Fit.Record;
    EXPECT_NEAR(r.AxialMeridian, 69 * deg, 1e-15);  // mean of the fields 69.5
    EXPECT_EQ(r.CoordKind, kCoordGeographic);
    for (size_t i = 0; i < pts.size(); ++i) {
        const GaussXY g = GeodeticToGauss(pts[i].X, pts[i].Y, 69 * deg);
        // `Given` holds the projected plane coordinates, not the angles entered, with 500000 added
        // to the easting so that it stays positive west of the axis too.
        EXPECT_EQ(o.Fit.Given[i].X, g.x);
        EXPECT_EQ(o.Fit.Given[i].Y, g.y + 500000);
        EXPECT_GT(o.Fit.Given[i].Y, 500000);  // east of 69 degrees, no zone prefix
        EXPECT_LT(o.Fit.Given[i].Y, 750000);
    }
    EXPECT_GT(r.YMin, 500000);
    EXPECT_LT(r.YMax, 750000);
}

// Each set must be refused with its own message, so the table also fixes which check answers first
// when a set breaks more than one rule.
TEST(Orientation, RefusedPointSets) {
    auto rect = [](double u, double v, double x, double y) {
        ControlPoint c;
        c.u = u;
        c.v = v;
        c.X = x;
        c.Y = y;
        return c;
    };
    ControlPoint geo = rect(10, 10, 0.7, 1.2);
    geo.Kind = kCoordGeographic;
    ControlPoint pole = geo;
    // Both points of the pole case share raster position (10, 10), yet the latitude message is
    // expected. The latitude check must therefore come before the one for distinct positions.
    pole.X = kPi / 2;
    struct Case {
        const char* what;
        std::vector<ControlPoint> pts;
        const char* messageStart;
    } cases[] = {
        {"none", {}, "Не указаны ориентирные точки."},
        {"one point", {rect(5, 5, 100, 100)}, "Ориентирные точки должны быть хотя бы в двух"},
        {"one raster position",
         {rect(5, 5, 100, 100), rect(5, 5, 200, 300)},
         "Ориентирные точки должны быть хотя бы в двух"},
        {"one ground position",
         {rect(5, 5, 100, 100), rect(50, 60, 100, 100)},
         "Все ориентирные точки имеют одинаковые координаты."},
        {"both kinds", {rect(5, 5, 100, 100), geo}, "Ориентирные точки заданы и"},
        {"pole", {geo, pole}, "Широта ориентирной точки 2"},
        {"not a number", {rect(5, 5, 100, 100), rect(50, 60, NAN, 100)}, "Неверные координаты"},
        // Numbers each, but their squares overflow: the record would hold no numbers, be
        // written beside the map and refused the next time the map opens.
        {"too large", {rect(5, 5, 1e300, 100), rect(50, 60, -1e300, 100)},
         "Координаты ориентирных точек слишком велики"},
    };
    for (const Case& c : cases) {
        const OrientationOutcome o = ComputeOrientation(c.pts);
        EXPECT_FALSE(o.Ok) << c.what;
        // `rfind` with position 0 tests for a prefix, so the remainder of the message is free to
        // change.
        EXPECT_EQ(o.Message.rfind(c.messageStart, 0), 0u) << c.what << ": " << o.Message;
    }
}

// The sum of squares of the second approximation's residuals along X and along Y with the
// stretch factors given, the rest of the fit as computed.
std::pair<double, double> SecondSquares(const OrientationOutcome& o,
                                        const std::vector<ControlPoint>& pts, double sx,
                                        double sy) {
    // Works on a copy of the record, so trial factors never reach the fit under test.
    OrientationRecord r = o.Fit.Record;
    r.StretchX = sx;
    r.StretchY = sy;
    double ex = 0, ey = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // The variant taking fractional pixels is needed, as one of the point sets lies at 500.05
        // and 499.95.
        const GroundPoint g = RasterToGroundAt(r, pts[i].u, pts[i].v);
        ex += (pts[i].X - g.X) * (pts[i].X - g.X);
        ey += (pts[i].Y - g.Y) * (pts[i].Y - g.Y);
    }
    return {ex, ey};
}

// A point at or near the centre of the others is an ordinary point: the stretch factors
// are the least-squares ones, whatever the points' distances from the mean.
TEST(Orientation, PointsAtTheCentreAreFitLikeAnyOther) {
    const Similarity sim{2.0, 0.25, 6100000, 7400000};
    // The four corners average (500, 500), so a fifth point there has no offset from the mean, and
    // a factor taken from its own ratio would divide by zero. At (500.05, 499.95) the offset is
    // 0.04 pixel, or 0.08 m, less than that point's noise of 0.2 and 0.3 m, and such a ratio would
    // be meaningless.
    auto square = [&](double cu, double cv) {
        return std::vector<ControlPoint>{sim.At(100, 100), sim.At(900, 100), sim.At(900, 900),
                                         sim.At(100, 900), sim.At(cu, cv)};
    };
    // Decimetres of noise, as clicks to a pixel give.
    const double noise[5][2] = {{0.3, -0.2}, {-0.25, 0.35}, {0.1, 0.3}, {-0.3, -0.15},
                                {0.2, -0.3}};
    struct Case {
        const char* what;
        std::vector<ControlPoint> pts;
        bool noisy;
    } cases[] = {
        {"exactly on both means", square(500, 500), false},
        {"exactly on both means, noisy", square(500, 500), true},
        {"a decimetre from the mean", square(500.05, 499.95), true},
        // A line along one raster row: no spread along X at all once turned back.
        {"a line", {sim.At(0, 0), sim.At(400, 0), sim.At(800, 0)}, false},
    };
    for (Case& c : cases) {
        if (c.noisy)
            for (size_t i = 0; i < c.pts.size(); ++i) {
                // The noise table has five rows, which suits the square sets; the three-point line
                // is not marked noisy.
                c.pts[i].X += noise[i][0];
                c.pts[i].Y += noise[i][1];
            }
        const OrientationOutcome o = ComputeOrientation(c.pts);
        ASSERT_TRUE(o.Ok) << c.what << ": " << o.Message;
        const OrientationFit& f = o.Fit;
        for (size_t i = 0; i < c.pts.size(); ++i) {
            // Never worse than the similarity alone by more than the noise.
            EXPECT_LT(std::hypot(f.Second[i].dx, f.Second[i].dy), c.noisy ? 1.0 : 1e-6)
                << c.what << " point " << i + 1;
        }
        // Factors of 1 are among the choices open to the second approximation, so a least-squares
        // fit cannot do worse than the first. The small allowance is for rounding.
        EXPECT_LE(f.SecondRms, f.FirstRms + 1e-12) << c.what;
        // Noise of at most 0.35 m over an arm of about 800 m shifts a factor by some 4e-4, well
        // inside 2e-3. For the line, X has no spread to determine its factor, and 1 is expected.
        EXPECT_NEAR(f.Record.StretchX, 1, c.noisy ? 2e-3 : 1e-9) << c.what;
        EXPECT_NEAR(f.Record.StretchY, 1, c.noisy ? 2e-3 : 1e-9) << c.what;
        // Each factor leaves the least sum of squares along its axis.
        const auto [ex, ey] = SecondSquares(o, c.pts, f.Record.StretchX, f.Record.StretchY);
        // Each sum is a parabola in its own factor. If neither neighbour 1e-3 away is lower, the
        // minimum lies within 5e-4 of the fitted value.
        for (double d : {-1e-3, 1e-3}) {
            EXPECT_LE(ex, SecondSquares(o, c.pts, f.Record.StretchX + d, f.Record.StretchY).first +
                              1e-9)
                << c.what;
            EXPECT_LE(ey, SecondSquares(o, c.pts, f.Record.StretchX, f.Record.StretchY + d).second +
                              1e-9)
                << c.what;
        }
    }
}

// The choice falls on the smaller RMS, and a tie goes to the first approximation, as the exact and
// slightly stretched sets show.
TEST(Orientation, TheApproximationOfferedIsTheOneWithTheSmallerRms) {
    const Similarity sim{1.0, 0.0, 5000000, 400000};
    std::vector<ControlPoint> exact = {sim.At(0, 0), sim.At(1000, 0), sim.At(1000, 800),
                                       sim.At(0, 800)};
    std::vector<ControlPoint> stretched = exact;
    // Stretches about the northing of row 0: the south edge moves from 800 m to 816 m below it.
    for (ControlPoint& c : stretched) c.X = 5000000 + 1.02 * (c.X - 5000000);
    std::vector<ControlPoint> slightly = exact;  // 2 mm at the corners at most
    for (ControlPoint& c : slightly) c.X = 5000000 + 1.000005 * (c.X - 5000000);
    struct Case {
        const char* what;
        // Refers to the point sets above without copying them, so they must outlive the table.
        const std::vector<ControlPoint>& pts;
        // Passed to `PreferFirstApproximation` as the map scale; 0 stands in the cases that name
        // no sheet or plan.
        int scale;
        bool first;
    } cases[] = {
        {"a similarity", exact, 0, true},
        {"a similarity on a sheet", exact, 10000, true},
        {"2 % stretched", stretched, 0, false},
        {"2 % stretched on a sheet", stretched, 10000, false},
        // Millimetres of ground: the same figure in both columns.
        {"a trace of stretch", slightly, 0, true},
        {"a trace of stretch on a plan", slightly, 500, true},
    };
    for (const Case& c : cases) {
        const OrientationOutcome o = ComputeOrientation(c.pts);
        ASSERT_TRUE(o.Ok) << c.what << ": " << o.Message;
        EXPECT_EQ(PreferFirstApproximation(o.Fit, c.scale), c.first) << c.what;
        EXPECT_NEAR(o.Fit.FirstRms, ResidualRms(o.Fit.First), 1e-12) << c.what;
        EXPECT_NEAR(o.Fit.SecondRms, ResidualRms(o.Fit.Second), 1e-12) << c.what;
    }
    // Residuals (3, 4) and (0, 0) give 25 / 2 = 12.5 under the root: the sum is divided by the
    // number of points, not of coordinates.
    EXPECT_NEAR(ResidualRms({{3, 4}, {0, 0}}), std::sqrt(12.5), 1e-12);
    // An empty list gives 0 and not the NaN of 0 / 0.
    EXPECT_EQ(ResidualRms({}), 0);
}

TEST(Orientation, OnlyTheFirstTenPointsAndTheRecordsOtherBytesCarry) {
    const Similarity sim{1.5, -0.2, 4000000, 300000};
    std::vector<ControlPoint> pts;
    // The factor `i % 3` scatters the rows: points 0 to 3 get v = 500, 459, 336 and 500, so the
    // set does not fall on one line.
    for (int i = 0; i < 12; ++i) pts.push_back(sim.At(37.0 * i + 3, 500 - 41.0 * i * (i % 3)));
    pts[11].X += 5000;  // beyond the table: must not matter
    OrientationRecord current;
    // Marks bytes the fit has no use for, to show that they pass from the current record into the
    // new one.
    current.Padding[0] = 7;
    current.ReservedBytes[3] = 9;
    const OrientationOutcome o = ComputeOrientation(pts, current);
    ASSERT_TRUE(o.Ok) << o.Message;
    EXPECT_EQ(o.Fit.First.size(), 10u);
    // Had the point moved by 5 km entered the fit, the scale could not come out as 1.5.
    EXPECT_NEAR(o.Fit.Record.PixelSize, 1.5, 1e-9);
    EXPECT_EQ(o.Fit.Record.Padding[0], 7);
    EXPECT_EQ(o.Fit.Record.ReservedBytes[3], 9);
}

TEST(Orientation, GroundToRasterOfRasterToGroundIsThePixel) {
    // A close, not exact, similarity: a few decimetres of noise at the points.
    const Similarity sim{0.8, 0.05, 4500000, 12300000};
    std::vector<ControlPoint> pts = {sim.At(50, 60), sim.At(4000, 90), sim.At(3900, 5000),
                                     sim.At(70, 4800)};
    const double noise[4][2] = {{0.2, -0.1}, {-0.3, 0.15}, {0.1, 0.25}, {-0.05, -0.2}};
    for (int i = 0; i < 4; ++i) {
        pts[i].X += noise[i][0];
        pts[i].Y += noise[i][1];
    }
    const OrientationOutcome o = ComputeOrientation(pts);
    ASSERT_TRUE(o.Ok) << o.Message;
    // Both acceptances are tried, because the inverse has to undo the stretch factors of the
    // second as well as the plain similarity.
    for (bool first : {true, false}) {
        const OrientationRecord r = AcceptOrientation(o.Fit, first).Record;
        for (int u = 0; u <= 4100; u += 293)
            for (int v = 0; v <= 5100; v += 311) {
                const GroundPoint g = RasterToGround(r, u, v);
                // The inverse rounds to a whole pixel, so exact equality holds as long as its
                // error stays under half a pixel, about 0.4 m at this scale.
                const RasterPixel px = GroundToRaster(r, g.X, g.Y);
                EXPECT_EQ(px.Column, u);
                EXPECT_EQ(px.Row, v);
            }
    }
}

TEST(WorldFile, ReproducesRasterToGroundAtTheCorners) {
    std::vector<ControlPoint> pts;
    const Similarity sim{1.25, 0.4, 6000000, 400000};
    for (auto [u, v] : {std::pair{10.0, 20.0}, {2990.0, 35.0}, {2970.0, 1990.0}, {15.0, 1980.0}}) {
        ControlPoint c = sim.At(u, v);
        // The shift grows with the row, reaching 19.9 m at row 1990, so the points no longer fit
        // one similarity.
        c.X += 0.01 * v;  // a slight stretch, so the second approximation differs
        pts.push_back(c);
    }
    const OrientationOutcome o = ComputeOrientation(pts);
    ASSERT_TRUE(o.Ok) << o.Message;
    const OrientationRecord& r = o.Fit.Record;
    std::istringstream in(WorldFileText(r));
    double A, D, B, E, C, F;
    // The text lists its six numbers by column of the matrix: the two column terms, the two row
    // terms, then the shift.
    ASSERT_TRUE(in >> A >> D >> B >> E >> C >> F);
    std::string extra;
    // A seventh token would mean the text holds more than the six numbers.
    EXPECT_FALSE(in >> extra);
    const int W = 3000, H = 2000;
    // The outermost pixels of a 3000 by 2000 raster lie slightly beyond the control points, which
    // tests the matrix where an error in it grows largest.
    for (auto [col, row] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}}) {
        const GroundPoint g = RasterToGround(r, col, row);
        // World files put easting first, so the first equation is checked against Y and the second
        // against X. At pixel (0, 0) C and F alone must equal the ground position, with no
        // half-pixel shift.
        EXPECT_NEAR(A * col + B * row + C, g.Y, 1e-6) << col << "," << row;  // easting
        EXPECT_NEAR(D * col + E * row + F, g.X, 1e-6) << col << "," << row;  // northing
    }
    EXPECT_LT(E, 0);  // rows run south
}

// The raster extension is matched without regard to case, and kinds other than JPEG and BMP get
// `.wld`. A dot in a directory name, or one that begins the file name, does not start an
// extension.
TEST(WorldFile, ExtensionByRasterKind) {
    struct Case {
        const char* raster;
        const char* world;
        const char* prj;
    } cases[] = {
        {"sheets/K-42.jpg", "sheets/K-42.jgw", "sheets/K-42.prj"},
        {"a.JPEG", "a.jgw", "a.prj"},
        {"b.bmp", "b.bpw", "b.prj"},
        {"c.BMP", "c.bpw", "c.prj"},
        {"d.png", "d.wld", "d.prj"},
        {"e.tif", "e.wld", "e.prj"},
        {"dir.v2/noext", "dir.v2/noext.wld", "dir.v2/noext.prj"},
        {"dir/.hidden", "dir/.hidden.wld", "dir/.hidden.prj"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorldFilePath(c.raster), c.world) << c.raster;
        EXPECT_EQ(ProjectionFilePath(c.raster), c.prj) << c.raster;
    }
    EXPECT_EQ(WorldFileExtension("x.jpg"), ".jgw");
}

TEST(Orientation, ResultTexts) {
    // A lone point number is padded to two places, whereas the residual line below starts with the
    // bare number.
    EXPECT_EQ(FormatPointNumber(3), " 3");
    EXPECT_EQ(FormatPointNumber(10), "10");
    EXPECT_EQ(FormatResidual(0.004), "0.00");
    EXPECT_EQ(FormatResidual(-12.345), "-12.35");
    EXPECT_EQ(FormatResidualLine(1, 0.123, -0.05), "1  dx= 0.12  dy= -0.05");
}

}  // namespace
}  // namespace travik
