#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/RasterTransform.h"

namespace travik {
namespace {

// 2 m per pixel, centred on pixel (100, 50), rotated by a small correction.
OrientationRecord SampleRecord(double corrA, double corrB, double sx = 1, double sy = 1) {
    OrientationRecord r;
    r.PixelSize = 2.0;
    r.MeanU = 100;
    r.MeanV = -50;
    r.MeanX = 6000000;
    r.MeanY = 500000;
    r.CorrA = corrA;
    r.CorrB = corrB;
    r.StretchX = sx;
    r.StretchY = sy;
    return r;
}

TEST(RasterTransform, KnownPixelsOfAnUnrotatedRecord) {
    const OrientationRecord r = SampleRecord(0, 0);
    struct Case {
        int col, row;
        double x, y;
    } cases[] = {
        {100, 50, 6000000, 500000},  // the mean pixel is the mean ground point
        {110, 50, 6000000, 500020},  // right = east
        {100, 40, 6000020, 500000},  // up = north
        {0, 0, 6000100, 499800},
    };
    for (const Case& c : cases) {
        const GroundPoint g = RasterToGround(r, c.col, c.row);
        EXPECT_NEAR(g.X, c.x, 1e-9) << c.col << "," << c.row;
        EXPECT_NEAR(g.Y, c.y, 1e-9) << c.col << "," << c.row;
    }
}

TEST(RasterTransform, CorrectionAndStretchFollowTheFittedModel) {
    // X = ((1-a)p + b q) * sx + MeanX, Y = (-b p + (1-a) q) * sy + MeanY
    const double a = 0.01, b = 0.05, sx = 1.02, sy = 0.99;
    const OrientationRecord r = SampleRecord(a, b, sx, sy);
    const int col = 130, row = 20;
    const double p = (-row - r.MeanV) * r.PixelSize;  // 60
    const double q = (col - r.MeanU) * r.PixelSize;   // 60
    const GroundPoint g = RasterToGround(r, col, row);
    EXPECT_NEAR(g.X, ((1 - a) * p + b * q) * sx + r.MeanX, 1e-9);
    EXPECT_NEAR(g.Y, (-b * p + (1 - a) * q) * sy + r.MeanY, 1e-9);
}

TEST(RasterTransform, GroundToRasterReturnsThePixel) {
    // A correction of a proper similarity: (1-a)^2 + b^2 = 1.
    const double theta = 0.03;
    const OrientationRecord r = SampleRecord(1 - std::cos(theta), std::sin(theta), 1.0, 1.0);
    for (int col = -500; col <= 3000; col += 217)
        for (int row = -300; row <= 4000; row += 191) {
            const GroundPoint g = RasterToGround(r, col, row);
            const RasterPixel px = GroundToRaster(r, g.X, g.Y);
            EXPECT_EQ(px.Column, col);
            EXPECT_EQ(px.Row, row);
        }
}

TEST(RasterTransform, HalfPixelsRoundToEvenAndNoOrientationIsDefined) {
    const OrientationRecord r = SampleRecord(0, 0);
    // Half a pixel east of column 100 and of column 101.
    EXPECT_EQ(GroundToRaster(r, 6000000, 500001).Column, 100);
    EXPECT_EQ(GroundToRaster(r, 6000000, 500003).Column, 102);
    // Half a pixel north of row 50 is row 49.5: rounds to 50 (even).
    EXPECT_EQ(GroundToRaster(r, 6000001, 500000).Row, 50);
    // Far beyond the int range the pixel is clamped, not undefined.
    EXPECT_EQ(GroundToRaster(r, 6000000, 1e300).Column, std::numeric_limits<int>::max());
    const RasterPixel none = GroundToRaster(OrientationRecord{}, 1, 2);
    EXPECT_EQ(none.Column, 0);
    EXPECT_EQ(none.Row, 0);
}

}  // namespace
}  // namespace travik
