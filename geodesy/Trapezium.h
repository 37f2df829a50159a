// The trapezium of a map sheet: its corners in Gauss-Krüger coordinates, the lengths of
// its sides on paper, the point conversion, and the texts the trapezium window shows.
#pragma once

#include <string>

#include "geodesy/Nomenclature.h"

namespace travik {

struct TrapeziumCorner {
    double B = 0, L = 0;  // radians
    double X = 0;         // northing, metres
    double Y = 0;         // easting with the false easting, without the zone prefix
};

struct Trapezium {
    TrapeziumCorner Corner[4];  // 1 SW, 2 NW, 3 NE, 4 SE
    double SheetAxialMeridian = 0;
    double SheetZone = 0;
    // Plane distances on paper at the sheet's scale, centimetres.
    double NorthCm = 0;     // corners 2-3
    double SouthCm = 0;     // corners 1-4
    double WestCm = 0;      // corners 1-2
    double DiagonalCm = 0;  // corners 2-4
};

// Corners converted in the sheet's own zone; scale is the denominator (must be > 0).
Trapezium ComputeTrapezium(const SheetCorners& sheet, int scale);

// The point conversion: X and a zone-prefixed easting to latitude and longitude.
struct TrapeziumPoint {
    int Zone = 0;
    double B = 0, L = 0;  // radians
};
TrapeziumPoint ConvertTrapeziumPoint(double X, double prefixedY);

// Texts as the trapezium window writes them.
// Corner B or L: degrees in 2, minutes in 3, seconds in 4 with one decimal ("40   0  0.0").
std::string FormatCornerAngle(double radians);
// Corner X: one decimal in at least 7 characters.
std::string FormatCornerX(double X);
// Corner Y: the zone in 2 characters, a space, the easting with one decimal ("12 243793.6").
std::string FormatCornerY(double zone, double Y);
// A side on paper: two decimals in at least 4 characters ("48.13").
std::string FormatSideCm(double cm);
// Converted point B or L: degrees in 2, minutes in 2, seconds in 2 with one decimal.
std::string FormatPointAngle(double radians);
// The captions: "Масштаб 1:" and the scale; "Номенклатура" with two spaces and the name.
std::string ScaleCaption(int scale);
std::string NomenclatureCaption(const std::string& nomenclature);

}  // namespace travik
