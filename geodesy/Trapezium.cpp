/*
 * Projects the four corners of a sheet to plane coordinates, measures its sides on paper, converts
 * single points back to latitude and longitude, and formats the results as fixed-width text.
 * ComputeTrapezium must fill all the corners before it measures, because SideCm reads their X and
 * Y.
 */
#include "geodesy/Trapezium.h"

#include <cstdio>

#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"

namespace travik {

namespace {

std::string Printf(const char* fmt, double a) {
    char buf[64];
    // snprintf cuts off text that does not fit, so an extreme value cannot overrun the buffer.
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string Printf3(const char* fmt, double a, double b, double c) {
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

double SideCm(const TrapeziumCorner& a, const TrapeziumCorner& b, int scale) {
    const Direction d = DirectionAngle(a.X, a.Y, b.X, b.Y);
    // Metres on the ground to centimetres on paper: 4813 m at 1:10 000 is 0.4813 m, or 48.13 cm.
    return d.Distance / scale * 100;
}

}  // namespace

Trapezium ComputeTrapezium(const SheetCorners& sheet, int scale) {
    Trapezium t;
    t.SheetAxialMeridian = sheet.SheetAxialMeridian;
    t.SheetZone = sheet.SheetZone;
    for (int i = 0; i < 4; ++i) {
        TrapeziumCorner& c = t.Corner[i];
        c.B = sheet.Corner[i].B;
        c.L = sheet.Corner[i].L;
        const GaussXY g = GeodeticToGauss(c.B, c.L, sheet.SheetAxialMeridian);
        c.X = g.x;
        // The false easting is the same for every corner, so it cancels out of the side lengths.
        c.Y = g.y + kFalseEasting;
    }
    // A scale of zero or less leaves the side lengths at 0, while the corners are still filled in.
    if (scale > 0) {
        t.NorthCm = SideCm(t.Corner[1], t.Corner[2], scale);
        t.SouthCm = SideCm(t.Corner[0], t.Corner[3], scale);
        t.WestCm = SideCm(t.Corner[0], t.Corner[1], scale);
        t.DiagonalCm = SideCm(t.Corner[1], t.Corner[3], scale);
    }
    return t;
}

TrapeziumPoint ConvertTrapeziumPoint(double X, double prefixedY) {
    const ZoneEasting z = SplitZoneEasting(prefixedY);
    const GeodeticBl g = GaussToGeodetic(X, z.y);
    TrapeziumPoint p;
    p.Zone = z.Zone;
    p.B = g.B;
    // g.l is counted from the zone's axial meridian, which is held in whole degrees and has to
    // become radians before the sum.
    p.L = g.l + DmsToRadians(z.AxialMeridianDeg, 0, 0);
    return p;
}

std::string FormatCornerAngle(double radians) {
    const Dms d = RadiansToDms(radians);
    return Printf3("%2.0f %3.0f %4.1f", d.Degrees, d.Minutes, d.Seconds);
}

std::string FormatCornerX(double X) { return Printf("%7.1f", X); }

std::string FormatCornerY(double zone, double Y) {
    // The zone is written as its own column and is not combined with Y, so Y must come without a
    // prefix.
    return Printf("%2.0f", zone) + " " + Printf("%7.1f", Y);
}

std::string FormatSideCm(double cm) { return Printf("%4.2f", cm); }

std::string FormatPointAngle(double radians) {
    const Dms d = RadiansToDms(radians);
    return Printf3("%2.0f %2.0f %2.1f", d.Degrees, d.Minutes, d.Seconds);
}

std::string ScaleCaption(int scale) { return "Масштаб 1:" + std::to_string(scale); }

std::string NomenclatureCaption(const std::string& nomenclature) {
    return "Номенклатура  " + nomenclature;
}

}  // namespace travik
