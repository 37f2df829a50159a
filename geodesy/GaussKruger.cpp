#include "geodesy/GaussKruger.h"

#include <cmath>

namespace travik {

namespace {

// The named intermediates are doubles; the expressions between them are evaluated in
// extended precision, which keeps the long series free of accumulated rounding.
using Ext = long double;

constexpr int kSampleTable = 1000;
// 512 intervals is the most a pass may use: 513 samples fit the table. Latitudes inside
// +-90 degrees settle by 256; beyond that range the last pass is taken as it stands.
constexpr int kMaxIntervals = 512;

double ArcIntegrand(double phi) {
    const double cphi = std::cos(phi);
    const double v = std::sqrt(static_cast<double>(1 + Ext(kSecondEccentricity2) * cphi * cphi));
    return static_cast<double>(Ext(kPolarRadius) / (Ext(v) * v * v));
}

}  // namespace

MeridianArcResult MeridianArcDetail(double B) {
    double f[kSampleTable];
    double previous = 0;
    int n = 4;
    for (;;) {
        const double h = B / n;
        double phi = 0;
        f[0] = ArcIntegrand(phi);
        for (int i = 1; i <= n; ++i) {
            phi = phi + h;  // nodes accumulate by addition
            f[i] = ArcIntegrand(phi);
        }
        Ext s = (Ext(f[0]) - f[n]) / 2;
        for (int j = 1; j <= n - 1; j += 2) s = s + 2 * Ext(f[j]) + f[j + 1];
        const double sn = static_cast<double>(2 * Ext(h) * s / 3);
        if (std::fabs(sn - previous) < 0.0001 || n >= kMaxIntervals) return {sn, n};
        previous = sn;
        n *= 2;
    }
}

GaussXY GeodeticToGauss(double B, double L, double L0) {
    const double e2 = kSecondEccentricity2;
    const double cB = std::cos(B);
    const double sB = std::sin(B);
    const double eta2 = static_cast<double>(Ext(e2) * cB * cB);
    const double V = std::sqrt(1 + eta2);
    const double N = static_cast<double>(Ext(kPolarRadius) / V);
    const double G = static_cast<double>((1 + Ext(eta2)) * cB * cB);

    const double H1 =
        static_cast<double>(2 * (1 + 3 * Ext(eta2)) * sB * sB + (5 + 4 * Ext(eta2)) * G);
    const double H2 = static_cast<double>(4 * Ext(sB) * G * (1 + 6 * Ext(eta2) - 3 * e2));
    const double H3 = static_cast<double>(Ext(G) * (1 + 6 * Ext(eta2) - 4 * e2));
    const double H4 =
        static_cast<double>(-2 * Ext(sB) * G * (5 + 8 * Ext(eta2) + 4 * Ext(eta2) * eta2));

    const double S = MeridianArc(B);

    const double t1 = static_cast<double>(Ext(N) * cB);
    const double t2 = static_cast<double>(-Ext(t1) * sB);
    const double t3 = static_cast<double>(-Ext(t2) * sB - Ext(t1) * G);
    const Ext g2 = 2 * Ext(G) / cB;
    const double t4 = static_cast<double>(-Ext(t3) * sB - Ext(t2) * g2 * g2);
    const double t5 = static_cast<double>(-Ext(t4) * sB * (3 + 6 * Ext(eta2)) - Ext(t3) * H1);
    const double t6 = static_cast<double>(-Ext(t5) * sB * (3 + 6 * Ext(eta2)) -
                                          (Ext(H1) + H3) * t4 - (Ext(H2) + H4) * t3);

    const Ext l = Ext(L) - L0;
    const Ext l2 = l * l;
    GaussXY r;
    r.x = static_cast<double>(S - l2 * t2 / 2 + l2 * l2 * t4 / 24 - l2 * l2 * l2 * t6 / 720);
    r.y = static_cast<double>(t1 * l - l2 * l * t3 / 6 + l2 * l2 * l * t5 / 120);
    return r;
}

GeodeticBl GaussToGeodetic(double x, double y) {
    const double beta = static_cast<double>(Ext(x) / kFootpointRadius);
    const double cb = std::cos(beta);
    const Ext cb2 = Ext(cb) * cb;
    const double B0 =
        static_cast<double>(beta + 1e-10L * std::sin(beta) * cb *
                                       (50221746 + cb2 * (293622 + cb2 * (2350 + 22 * cb2))));
    const double cB0 = std::cos(B0);
    const double k = static_cast<double>(Ext(cB0) * cB0);
    const double N0 = static_cast<double>(kPolarRadiusShort -
                                          Ext(k) * (21562.267L - k * (108.973L - 0.612L * k)));
    const double Z = static_cast<double>(Ext(y) / (Ext(N0) * cB0));
    const double A = static_cast<double>(Ext(std::sin(B0)) * cB0 * (0.5L + 0.0033692L * k));
    const double P = static_cast<double>(0.333333L - k * (0.166667L - 0.001123L * Ext(k)));
    const double Q = static_cast<double>(0.25L + k * (0.16161L + 0.00562L * Ext(k)));
    const double R = static_cast<double>(0.2L - k * (0.1667L - 0.0088L * Ext(k)));
    const Ext z2 = Ext(Z) * Z;
    GeodeticBl r;
    r.B = static_cast<double>(B0 - A * z2 * (1 - z2 * (Q - 0.12L * z2)));
    r.l = static_cast<double>(Z * (1 - z2 * (P - z2 * R)));
    return r;
}

double AxialMeridianForLongitude(double meanLongitudeDeg) {
    // Zones are 6 degrees wide from Greenwich eastward. Rounding down (rather than toward
    // zero) keeps western longitudes in their own zone; for eastern ones both agree.
    return 6 * std::floor(meanLongitudeDeg / 6) + 3;
}

ZoneEasting SplitZoneEasting(double prefixedY) {
    ZoneEasting z;
    const double zone = std::trunc(prefixedY / 1000000);
    // A value no zone can hold leaves the zone at 0 instead of an undefined conversion.
    z.Zone = std::fabs(zone) < 1e9 ? static_cast<int>(zone) : 0;
    z.y = prefixedY - zone * 1000000 - kFalseEasting;
    z.AxialMeridianDeg = 6 * zone - 3;
    return z;
}

}  // namespace travik
