// Conversions between geodetic latitude/longitude and plane Gauss-Krüger coordinates in
// 6-degree zones on the Krasovsky 1940 ellipsoid, and the zone rules of their callers.
#pragma once

namespace travik {

// Ellipsoid constants in the form the conversions use.
inline constexpr double kPolarRadius = 6399698.9018;          // c, forward conversion
inline constexpr double kPolarRadiusShort = 6399698.902;      // c, inverse series
inline constexpr double kSecondEccentricity2 = 0.0067385254;  // e'^2
inline constexpr double kFootpointRadius = 6367558.4969;      // first latitude estimate
inline constexpr double kFalseEasting = 500000.0;

struct GaussXY {
    double x = 0;  // northing from the equator, metres
    double y = 0;  // easting from the axial meridian, metres (no false easting)
};

struct GeodeticBl {
    double B = 0;  // latitude, radians
    double l = 0;  // longitude from the axial meridian, radians (l = L - L0)
};

struct MeridianArcResult {
    double S = 0;       // metres from the equator
    int Intervals = 0;  // Simpson intervals of the accepted pass
};

// Meridian arc from the equator to latitude B by the composite Simpson rule, doubling the
// number of intervals until two passes agree within 0.1 mm.
MeridianArcResult MeridianArcDetail(double B);
inline double MeridianArc(double B) { return MeridianArcDetail(B).S; }

// B, L and the axial meridian L0 in radians to x and y (y from the axial meridian).
// B = +-90 degrees lies outside the domain (the series divides by cos B).
GaussXY GeodeticToGauss(double B, double L, double L0);

// x and y (from the axial meridian) to B and l = L - L0, radians; the caller adds L0.
GeodeticBl GaussToGeodetic(double x, double y);

// Axial meridian, in degrees, of the 6-degree zone holding a mean longitude in degrees.
double AxialMeridianForLongitude(double meanLongitudeDeg);

// A zone-prefixed easting (zone * 1 000 000 + 500 000 + y) split into its parts.
struct ZoneEasting {
    int Zone = 0;
    double y = 0;                 // from the axial meridian, metres
    double AxialMeridianDeg = 0;  // 6 * zone - 3
};
ZoneEasting SplitZoneEasting(double prefixedY);

}  // namespace travik
