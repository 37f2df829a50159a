// Export of the map to GIS formats through GDAL: GeoPackage, GeoJSON, Shapefile or any
// other vector format GDAL writes. Four layers: points, lines, areas and names, with the
// objects' attributes, eastings as x and northings as y, in the coordinate system given.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Workspace.h"
#include "platform/ChildJob.h"

namespace travik {

struct Classifier;
class PictureFile;

// The layer names, in the order they are written.
inline constexpr const char* kGisLayerNames[] = {"points", "lines", "areas", "names"};

struct GisExportOptions {
    std::string Path;    // the file to write
    std::string Format;  // GDAL's driver name ("GPKG", "GeoJSON", "ESRI Shapefile"); empty:
                         // taken from the extension of Path
    int Epsg = 0;        // the map's coordinate system; 0 writes none
    // The system the features are written in, reprojected from Epsg through PROJ; 0 keeps
    // Epsg. A GeoJSON file in EPSG:4326 is written as RFC 7946 has it (longitude first).
    int TargetEpsg = 0;
    // A database target ("PG:dbname=..."): the schema the tables go to (made when missing;
    // empty: the database's default) and the prefix of the four tables' names
    // ("<prefix>points", ...), so that several maps share one database.
    std::string Schema;
    std::string LayerPrefix;
    // The sign pictures the point markers of the styles are drawn from; null draws the
    // fallback circle.
    const PictureFile* Pictures = nullptr;
    // Told the share of the objects and names written (0 to 1) as the export goes.
    std::function<void(double)> Progress;
};

struct GisExportResult {
    std::string Format;                 // the driver used
    std::vector<std::string> Files;     // the datasets written, one per layer or one for all
    std::vector<std::string> StyleFiles;  // the .sld and .qml files written beside them
    int Counts[4] = {0, 0, 0, 0};       // features per layer, in kGisLayerNames order
    std::vector<std::string> Warnings;  // GDAL's warnings (a text cut to a field's width...)
};

// The driver for a file name's extension: ".gpkg" GPKG, ".geojson" and ".json" GeoJSON,
// ".shp" ESRI Shapefile, "PG:..." a PostgreSQL/PostGIS database, else the first vector driver that writes files of that extension.
// Empty when none does.
std::string GisFormatForPath(const std::string& path);

// True when GDAL has a driver of that name that creates vector datasets.
bool GisFormatWritable(const std::string& format);

// Writes the map. A format that holds one layer per file (GeoJSON, Shapefile, ...) gets one
// file per layer, named "<stem>_<layer><ext>" beside Path. Everything is written into a
// temporary folder beside the target and moved into place only when complete, so a failure
// leaves the old files as they were; the folder
// an export killed on the way left is removed by the next export beside it. Every object
// with vertices is one feature (a point object with several vertices one multipoint); every
// name one line through its placement points (none for a name of one point) with its font.
// The styles go with the data: a GeoPackage holds a QML style per layer in its
// layer_styles table, a file per layer gets a .qml of its name beside it, and an SLD of
// the four layers, "<stem>.sld", goes beside the target. Throws TravikError with GDAL's
// words when anything fails.
GisExportResult ExportGis(const MapState& map, const Classifier& classifier,
                          const GisExportOptions& options);

// The same in a child process of its own (ChildJob), waited for through `wait` (blocking
// without one), options.Progress told in this process: an export that runs out of memory,
// or ends the child otherwise, is reported as TravikError naming the target, and the
// staging folder and temporaries it left beside the target are removed. A wait given up
// ends the export the same way, with JobCancelled.
GisExportResult ExportGisInChild(const MapState& map, const Classifier& classifier,
                                 const GisExportOptions& options, const JobWait& wait = {});

// Removes what an export to `path` killed on the way left beside it: staging folders of
// processes that have ended, and the temporaries of files named after the target's stem.
void RemoveExportLeftovers(const std::string& path);

}  // namespace travik
