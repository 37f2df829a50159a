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

// The six lines, in the world file's easting/northing order: easting per column,
// northing per column, easting per row, northing per row, then the easting and northing
// of the centre of the top-left pixel. Each value is written so that it reads back to
// the same double. Meaningful only for an oriented record.
std::string WorldFileText(const OrientationRecord& orn);

}  // namespace travik
