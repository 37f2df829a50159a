// The coordinate system of a map for GIS programs: Pulkovo 1942 / Gauss-Kruger, told from
// the map's eastings and its orientation, as an EPSG code, and the ".prj" text of a code.
#pragma once

#include <string>

#include "model/Workspace.h"

namespace travik {

inline constexpr int kEpsgGaussKrugerZone = 28400;  // + zone: eastings with the zone prefix
inline constexpr int kEpsgGaussKrugerCm = 28460;    // + zone: 500 000 at the axial meridian

struct MapCrs {
    int Epsg = 0;        // 0: not known
    std::string Reason;  // when not known: why, in the words shown to the operator
};

// The map's coordinate system. Geographic control points (CoordKind 2 with an axial
// meridian) give eastings of 500 000 at the meridian: EPSG 28460 + zone, when every easting
// lies between 0 and 1 000 000. Otherwise eastings that all carry one zone prefix
// (zone * 1 000 000 + 500 000 + y) give EPSG 28400 + zone. The eastings are those of every
// object vertex and name point; a map without any takes the view bounds. A zone for which
// no such code exists, or anything else, leaves the system unknown.
MapCrs MapCrsOf(const MapState& map, const ViewState& view);

// "EPSG:N" or "N" as typed after --crs; 0 when it is neither.
int ParseEpsgArg(const std::string& text);

// True when PROJ's database knows the code.
bool EpsgKnown(int epsg);

// Why the code cannot be the map's system, in the words shown to the operator: a
// geographic system (degrees) for the map's metres, or the map's coordinates, read in that
// system, lying outside the region it is defined for (another zone's prefix). Empty when
// it can be the map's. Throws TravikError when PROJ does not know the code.
std::string CrsMismatch(const MapState& map, const ViewState& view, int epsg);

// The short name GIS programs show for the code ("Pulkovo 1942 / Gauss-Kruger zone 7").
std::string EpsgName(int epsg);

// The ".prj" text of the code: the ESRI form of its WKT, one line. Throws TravikError when
// PROJ does not know the code.
std::string EsriPrjText(int epsg);

// The text of GDAL's side file of a raster (".aux.xml") holding the code's system with the
// axis order of world files (easting, northing), as GDAL writes it. `current` is the side
// file there already (empty for none): what else it holds (statistics, metadata) is kept
// and only its system is replaced. Throws TravikError when PROJ does not know the code.
std::string AuxXmlWithCrs(int epsg, const std::string& current);

// The raster's width and height in pixels as GDAL reads them from its header; false when
// GDAL cannot open it as a raster.
bool RasterPixelSize(const std::string& path, int& width, int& height);

// The ".prj" text of the map's own system; empty when it is not known.
std::string MapPrjText(const MapState& map, const ViewState& view);

}  // namespace travik
