// The transformation between raster pixels and ground coordinates that an orientation
// defines. Every drawing and pick over an oriented raster goes through these two.
#pragma once

#include "geodesy/OrientationRecord.h"

namespace travik {

struct GroundPoint {
    double X = 0;  // northing, metres
    double Y = 0;  // easting, metres
};

struct RasterPixel {
    int Column = 0;  // grows to the right
    int Row = 0;     // grows downward from the top edge
};

// Raster pixel (column, row) to ground X/Y through the record's similarity, correction
// and stretch. Meaningful only for an oriented record (StretchX != 0).
GroundPoint RasterToGround(const OrientationRecord& orn, int column, int row);
// The same at any raster position, whole or not (the world file and the fit use it).
GroundPoint RasterToGroundAt(const OrientationRecord& orn, double column, double row);

// Ground X/Y to the nearest raster pixel (halves to even). It applies the transposed
// correction without dividing by its determinant, which stays close to 1 because the
// scale is fixed first; this is the inverse used for all drawing. A record without an
// orientation (stretch 0) yields pixel (0, 0) rather than an undefined value.
RasterPixel GroundToRaster(const OrientationRecord& orn, double x, double y);

// The same position before rounding: column and row in real numbers (0, 0 without an
// orientation). GroundToRaster is this rounded halves to even.
struct RasterPosition {
    double Column = 0;
    double Row = 0;
};
RasterPosition GroundToRasterAt(const OrientationRecord& orn, double x, double y);

}  // namespace travik
