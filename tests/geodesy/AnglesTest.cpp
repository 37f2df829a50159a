/*
 * Checks the angle helpers and the small linear solver against values worked out by hand. Angles
 * pass from degrees, minutes and seconds to radians and back, and directions and distances are
 * taken between two plane points. The segment test works in whole pixels with a fixed reach. The
 * solver gets systems whose answer is known beforehand, then ones it must report as singular.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/SolveLinear.h"

namespace travik {
namespace {

// The sign of the degrees covers the whole angle, while minutes and seconds add with their own
// sign inside it: -10, -30, 36 is -(10 - 0.5 + 0.01) = -9.51.
TEST(Angles, DmsToRadiansSignRules) {
    struct Case {
        double d, m, s, deg;
    } cases[] = {
        {55, 45, 0, 55.75},    {-55, 45, 0, -55.75},
        {0, 30, 0, 0.5},       {-0.0, 30, 0, 0.5},  // minus zero is not below zero
        {10, -30, 0, 9.5},                          // minutes keep their own sign
        {-10, -30, 36, -9.51}, {72, 0, 0, 72},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DmsToRadians(c.d, c.m, c.s) * 180 / kPi, c.deg, 1e-12)
            << c.d << " " << c.m << " " << c.s;
    EXPECT_GT(DmsToRadians(-0.0, 30, 0), 0);
}

TEST(Angles, RadiansToDmsRoundTrip) {
    struct Case {
        double d, m, s;
    } cases[] = {{55, 45, 0}, {-41, 18, 30.5}, {0, 0, 0.25}, {71, 56, 15}, {179, 59, 59.9}};
    for (const Case& c : cases) {
        const Dms r = RadiansToDms(DmsToRadians(c.d, c.m, c.s));
        // None of the cases is a whole number of degrees, so a minute that slips by rounding
        // cannot change the degrees and they can be compared exactly.
        EXPECT_EQ(r.Degrees, c.d);
        // Truncation of a value a hair below a whole minute may give 59' 60.0"; compare
        // the angle, not the fields, when that happens.
        const double back = std::fabs(r.Degrees) + r.Minutes / 60 + r.Seconds / 3600;
        EXPECT_NEAR(back, std::fabs(c.d) + c.m / 60 + c.s / 3600, 1e-11);
        EXPECT_GE(r.Minutes, 0);
        EXPECT_LT(r.Minutes, 60);
    }
    const Dms neg = RadiansToDms(-0.5 * kPi / 180);
    EXPECT_EQ(neg.Degrees, 0);  // -0: the sign of an angle above -1 degree is lost
    EXPECT_EQ(neg.Minutes, 30);
}

// Angles start at +x and grow towards +y through a full turn, so (0, -5) gives 3/2 pi and not
// -pi/2.
TEST(Angles, DirectionAngleQuadrantsAndAxis) {
    struct Case {
        double x2, y2, angle, dist;
    } cases[] = {
        {5, 0, 0, 5},
        {0, 5, kPi / 2, 5},
        {-5, 0, kPi, 5},
        {0, -5, 3 * kPi / 2, 5},
        {3, 3, kPi / 4, std::sqrt(18.0)},
        {-3, 3, 3 * kPi / 4, std::sqrt(18.0)},
        {-3, -3, 5 * kPi / 4, std::sqrt(18.0)},
        {3, -3, 7 * kPi / 4, std::sqrt(18.0)},
        {1000, 1e-7, 0, 1000},  // within 0.05" of +x
    };
    for (const Case& c : cases) {
        const Direction d = DirectionAngle(0, 0, c.x2, c.y2);
        // The tolerance is what proves the snap to the axis: the last case has a raw angle of 1e-7
        // / 1000 = 1e-10, a hundred times too large to pass as 0.
        EXPECT_NEAR(d.Angle, c.angle, 1e-12) << c.x2 << " " << c.y2;
        EXPECT_NEAR(d.Distance, c.dist, 1e-12);
    }
    // Coinciding points have no direction, so callers must compare with kNoDirection before using
    // the angle.
    EXPECT_EQ(DirectionAngle(2, 3, 2, 3).Angle, kNoDirection);
}

// A point counts when it is less than 5 pixels off the line and strictly between the ends: 4 is
// on, 5 is off, and the ends themselves are off.
TEST(Angles, PointOnSegment) {
    struct Case {
        int px, py;
        bool on;
    } cases[] = {
        {50, 4, true},   {50, -4, true}, {1, 0, true},    {99, 0, true},  {50, 5, false},
        {101, 0, false}, {0, 0, false},  {100, 0, false}, {-1, 0, false}, {50, -5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOnSegment(0, 0, 100, 0, c.px, c.py), c.on) << c.px << "," << c.py;
    // A slanted segment, both directions.
    EXPECT_TRUE(PointOnSegment(10, 10, 90, 70, 50, 40));
    // (52, 38) is 2.8 pixels from the line and (40, 50) is 14.
    EXPECT_TRUE(PointOnSegment(90, 70, 10, 10, 52, 38));
    EXPECT_FALSE(PointOnSegment(10, 10, 90, 70, 40, 50));
    EXPECT_FALSE(PointOnSegment(5, 5, 5, 5, 5, 6));  // a segment of no length
}

TEST(SolveLinear, SolvesAndRefines) {
    LinearSystem s;
    s.n = 2;
    s.A[0][0] = 4;
    s.A[0][1] = 0;
    s.A[1][0] = 0;
    s.A[1][1] = 4;
    s.b[0] = 2;
    s.b[1] = -1;
    LinearSolution r = SolveLinear(s);
    EXPECT_EQ(r.Passes, 1);  // exact after the first solve
    EXPECT_FALSE(r.Singular);
    EXPECT_DOUBLE_EQ(r.x[0], 0.5);
    EXPECT_DOUBLE_EQ(r.x[1], -0.25);

    // A 5 x 5 Hilbert-like system that needs refinement.
    LinearSystem h;
    h.n = 5;
    const double want[5] = {1, -2, 3, -4, 5};
    for (int i = 0; i < 5; ++i) {
        h.b[i] = 0;
        for (int j = 0; j < 5; ++j) {
            h.A[i][j] = 1.0 / (i + j + 1) + (i == j ? 1e-3 : 0);
            // The right side is built as A times want, so the expected solution is known without
            // another solver.
            h.b[i] += h.A[i][j] * want[j];
        }
    }
    r = SolveLinear(h);
    EXPECT_LE(r.Passes, 3);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(r.x[i], want[i], 1e-9) << i;

    LinearSystem one;
    one.n = 1;
    one.A[0][0] = -8;
    one.b[0] = 2;
    EXPECT_DOUBLE_EQ(SolveLinear(one).x[0], -0.25);

    LinearSystem singular;
    // The determinant is -1, yet the zero in the leading place is reported as Singular: a caller
    // has to order the rows so that the first pivot is not zero.
    singular.n = 2;
    singular.A[0][0] = 0;
    singular.A[0][1] = 1;
    singular.A[1][0] = 1;
    singular.A[1][1] = 1;
    EXPECT_TRUE(SolveLinear(singular).Singular);
    singular.n = 6;
    EXPECT_TRUE(SolveLinear(singular).Singular);
}

}  // namespace
}  // namespace travik
