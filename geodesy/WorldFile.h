// The world file beside a raster: six lines of the affine transform of pixel centres
// onto ground coordinates, so other GIS programs show the sheet where the map lies.
#pragma once

#include <string>
#include <string_view>

#include "geodesy/OrientationRecord.h"

namespace travik {

// ".jgw" for a JPEG raster, ".bpw" for BMP, ".wld" for any other, chosen by the raster's
// extension (letter case ignored).
std::string WorldFileExtension(std::string_view rasterPath);
// The raster's path with its extension replaced by the world file's.
std::string WorldFilePath(std::string_view rasterPath);
// The ".prj" beside the world file: the raster's coordinate system, for GIS programs.
std::string ProjectionFilePath(std::string_view rasterPath);

// GDAL's side file of the raster ("SCAN.jpg.aux.xml"), where GDAL and QGIS read a raster's
// coordinate system from.
std::string AuxXmlPath(std::string_view rasterPath);

// What goes beside the world file: the system's ".prj" and ".aux.xml" texts (each written
// when not empty), and the size of the raster the orientation is written for (0 when not
// known: no check).
struct WorldFileSides {
    std::string PrjText;
    std::string AuxXmlText;
    int RasterWidth = 0, RasterHeight = 0;
};

// True when the orientation's control points lie on a raster of that size: the centre of
// the points and the corners of their ground bounds, taken back to pixels, fall inside it
// (within a twentieth of a side, for a sheet scanned a little turned). A raster of another
// size than the one oriented fails.
bool ControlPointsOnRaster(const OrientationRecord& orn, int width, int height);

// The warning shown when they do not.
std::string ControlPointsOffRasterMessage(const std::string& rasterPath, int width, int height);

// The six lines, in the world file's easting/northing order: easting per column,
// northing per column, easting per row, northing per row, then the easting and northing
// of the centre of the top-left pixel. Each value is written so that it reads back to
// the same double. Meaningful only for an oriented record.
std::string WorldFileText(const OrientationRecord& orn);

}  // namespace travik
