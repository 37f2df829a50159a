/*
 * Converts raster positions to ground coordinates and back through one orientation record, with
 * all the arithmetic in the two real-valued functions, so a changed sign or term in one needs its
 * counterpart in the other.
 */
#include "geodesy/RasterTransform.h"

#include "geodesy/Rounding.h"

namespace travik {

GroundPoint RasterToGround(const OrientationRecord& orn, int column, int row) {
    return RasterToGroundAt(orn, column, row);
}

GroundPoint RasterToGroundAt(const OrientationRecord& orn, double column, double row) {
    // The raster frame is turned north-up by working with minus the row.
    const double t1 = (-row - orn.MeanV) * orn.PixelSize;
    const double t2 = (column - orn.MeanU) * orn.PixelSize;
    const double p = t1 - (t1 * orn.CorrA - t2 * orn.CorrB);
    const double q = t2 - (t1 * orn.CorrB + t2 * orn.CorrA);
    GroundPoint g;
    g.X = p * orn.StretchX + orn.MeanX;
    g.Y = q * orn.StretchY + orn.MeanY;
    return g;
}

RasterPosition GroundToRasterAt(const OrientationRecord& orn, double x, double y) {
    if (orn.StretchX == 0 || orn.StretchY == 0 || orn.PixelSize == 0) return {};
    // Mean minus point, so a and b are the negatives of the forward p and q; the signs in the
    // return line undo this.
    const double a = (orn.MeanX - x) / orn.StretchX;
    const double b = (orn.MeanY - y) / orn.StretchY;
    // With CorrA 0.001 and CorrB 0, a pixel 1000 columns from MeanU comes back about 998 columns
    // from it.
    const double s1 = a - a * orn.CorrA - b * orn.CorrB;
    const double s2 = b + a * orn.CorrB - b * orn.CorrA;
    return {orn.MeanU - s2 / orn.PixelSize, s1 / orn.PixelSize - orn.MeanV};
}

RasterPixel GroundToRaster(const OrientationRecord& orn, double x, double y) {
    const RasterPosition p = GroundToRasterAt(orn, x, y);
    return {RoundHalfEven(p.Column), RoundHalfEven(p.Row)};
}

}  // namespace travik
