// The orientation record: the map's bounds and the raster-to-ground transformation,
// kept in memory for the whole run and stored as the 132-byte ".orm" record.
#pragma once

#include <cstdint>

namespace travik {

struct OrientationRecord {
    double XMax = 0, XMin = 0, YMax = 0, YMin = 0;
    double MeanV = 0;  // mean of minus pixel row of the control points
    double MeanU = 0;  // mean pixel column
    double AxialMeridian = 0;  // radians; 0 for rectangular control points
    double MeanX = 0, MeanY = 0;
    double CorrA = 0, CorrB = 0;
    double PixelSize = 0;  // ground metres per raster pixel
    std::uint8_t CoordKind = 0;  // 1 rectangular, 2 geographic
    std::uint8_t OrnState = 0;
    std::uint8_t Padding[2] = {0, 0};
    double StretchX = 0, StretchY = 0;
    std::uint8_t ReservedBytes[16] = {};

    // A record whose StretchX is 0 holds no orientation.
    bool IsOriented() const { return StretchX != 0; }
};

}  // namespace travik
