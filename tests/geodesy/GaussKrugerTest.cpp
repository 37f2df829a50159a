#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"

namespace travik {
namespace {

constexpr double kDeg = kPi / 180;

// An independent reference: the Krüger series in the third flattening, to fourth order,
// on the Krasovsky ellipsoid (a = 6 378 245 m, 1/f = 298.3), in extended precision.
// Its truncation error is far below a millimetre inside a zone.
struct KrugerRef {
    long double A, alpha[4], beta[4], delta[4];
    KrugerRef() {
        const long double f = 1 / 298.3L;
        const long double n = f / (2 - f);
        const long double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
        A = 6378245.0L / (1 + n) * (1 + n2 / 4 + n4 / 64);
        alpha[0] = n / 2 - 2 * n2 / 3 + 5 * n3 / 16 + 41 * n4 / 180;
        alpha[1] = 13 * n2 / 48 - 3 * n3 / 5 + 557 * n4 / 1440;
        alpha[2] = 61 * n3 / 240 - 103 * n4 / 140;
        alpha[3] = 49561 * n4 / 161280;
        beta[0] = n / 2 - 2 * n2 / 3 + 37 * n3 / 96 - n4 / 360;
        beta[1] = n2 / 48 + n3 / 15 - 437 * n4 / 1440;
        beta[2] = 17 * n3 / 480 - 37 * n4 / 840;
        beta[3] = 4397 * n4 / 161280;
        delta[0] = 2 * n - 2 * n2 / 3 - 2 * n3 + 116 * n4 / 45;
        delta[1] = 7 * n2 / 3 - 8 * n3 / 5 - 227 * n4 / 45;
        delta[2] = 56 * n3 / 15 - 136 * n4 / 35;
        delta[3] = 4279 * n4 / 630;
        e = std::sqrt(f * (2 - f));
    }
    long double e;
    // Latitude and longitude difference in radians to northing, easting from the meridian.
    void Forward(long double B, long double l, long double& x, long double& y) const {
        const long double s = std::sin(B);
        const long double t = std::sinh(std::atanh(s) - e * std::atanh(e * s));
        const long double xi = std::atan2(t, std::cos(l));
        const long double eta = std::atanh(std::sin(l) / std::sqrt(1 + t * t));
        x = xi;
        y = eta;
        for (int j = 1; j <= 4; ++j) {
            x += alpha[j - 1] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
            y += alpha[j - 1] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
        }
        x *= A;
        y *= A;
    }
};

TEST(GaussKruger, PublishedPointsToTheCentimetre) {
    struct Case {
        double bd, bm, ld, lm, l0, x, y;
        int intervals;
    } cases[] = {
        {55, 45, 37, 36, 39, 6181724.28, -87911.16, 128},
        {41, 18, 69, 15, 69, 4574001.32, 20938.50, 0},
    };
    for (const Case& c : cases) {
        const double B = DmsToRadians(c.bd, c.bm, 0);
        const GaussXY g = GeodeticToGauss(B, DmsToRadians(c.ld, c.lm, 0), c.l0 * kDeg);
        EXPECT_NEAR(g.x, c.x, 0.006);
        EXPECT_NEAR(g.y, c.y, 0.006);
        if (c.intervals) {
            EXPECT_EQ(MeridianArcDetail(B).Intervals, c.intervals);
        }
    }
}

TEST(GaussKruger, AgreesWithTheKrugerSeriesAcrossAZone) {
    const KrugerRef ref;
    for (double bdeg = 0; bdeg <= 80; bdeg += 4.25)
        for (double ldeg = -3; ldeg <= 3; ldeg += 0.75) {
            long double rx, ry;
            ref.Forward(bdeg * kDeg, ldeg * kDeg, rx, ry);
            const GaussXY g = GeodeticToGauss(bdeg * kDeg, (57 + ldeg) * kDeg, 57 * kDeg);
            // The program's series stops at l^6 in x and l^5 in y: a few millimetres at
            // the zone's edge, far less near its meridian.
            const double tol = std::fabs(ldeg) <= 1.5 ? 0.002 : 0.02;
            EXPECT_NEAR(g.x, static_cast<double>(rx), tol) << bdeg << " " << ldeg;
            EXPECT_NEAR(g.y, static_cast<double>(ry), tol) << bdeg << " " << ldeg;
        }
}

TEST(GaussKruger, MeridianArcAndTheAxialMeridian) {
    const KrugerRef ref;
    for (double bdeg : {0.0, 1.0, 18.0, 45.0, 64.5, 80.0, 89.0, -30.0}) {
        long double rx, ry;
        ref.Forward(bdeg * kDeg, 0, rx, ry);
        const MeridianArcResult arc = MeridianArcDetail(bdeg * kDeg);
        EXPECT_NEAR(arc.S, static_cast<double>(rx), 0.001) << bdeg;
        EXPECT_LE(arc.Intervals, 256) << bdeg;
        // On the axial meridian y is 0 and x is the arc itself.
        const GaussXY g = GeodeticToGauss(bdeg * kDeg, 0.7, 0.7);
        EXPECT_EQ(g.y, 0.0);
        EXPECT_EQ(g.x, arc.S);
    }
    EXPECT_EQ(MeridianArc(0), 0.0);
    // Beyond the poles the doubling is bounded by the sample table, never past it.
    EXPECT_LE(MeridianArcDetail(400 * kDeg).Intervals, 512);
}

TEST(GaussKruger, RoundTripWithinMillimetresAndTinyAngles) {
    for (double bdeg = 30; bdeg <= 76; bdeg += 2.3)
        for (double ldeg = -3; ldeg <= 3; ldeg += 0.5) {
            const double B = bdeg * kDeg, l = ldeg * kDeg;
            const GaussXY g = GeodeticToGauss(B, 63 * kDeg + l, 63 * kDeg);
            const GeodeticBl back = GaussToGeodetic(g.x, g.y);
            EXPECT_NEAR(back.B / kDeg, bdeg, 1e-7) << bdeg << " " << ldeg;
            EXPECT_NEAR(back.l / kDeg, ldeg, 1e-7) << bdeg << " " << ldeg;
            // Forward again: the plane point reproduced within millimetres.
            const GaussXY again = GeodeticToGauss(back.B, 63 * kDeg + back.l, 63 * kDeg);
            EXPECT_NEAR(again.x, g.x, 0.005);
            EXPECT_NEAR(again.y, g.y, 0.005);
        }
    // The published points come back within 1e-8 degrees.
    const double B = DmsToRadians(55, 45, 0), L = DmsToRadians(37, 36, 0);
    const GaussXY g = GeodeticToGauss(B, L, 39 * kDeg);
    const GeodeticBl back = GaussToGeodetic(g.x, g.y);
    EXPECT_NEAR(back.B / kDeg, 55.75, 1e-8);
    EXPECT_NEAR((back.l + 39 * kDeg) / kDeg, 37.6, 1e-8);
}

TEST(GaussKruger, ZoneRules) {
    struct Case {
        double meanL, axial;
    } zones[] = {{69.5, 69}, {66.0, 69}, {65.99, 63}, {0.5, 3}, {179.9, 177}, {-10, -9}};
    for (const Case& c : zones) EXPECT_EQ(AxialMeridianForLongitude(c.meanL), c.axial) << c.meanL;

    const ZoneEasting z = SplitZoneEasting(12243793.6);
    EXPECT_EQ(z.Zone, 12);
    EXPECT_NEAR(z.y, -256206.4, 1e-6);
    EXPECT_EQ(z.AxialMeridianDeg, 69);
    EXPECT_EQ(SplitZoneEasting(1e300).Zone, 0);
}

}  // namespace
}  // namespace travik
