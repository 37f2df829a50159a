// The whole drawing of a map: header, tables (line types, layers, text styles), the
// entities of every exported object and name, and the end marker; and the export as the
// window and travik-cli run it, from the choices to the written file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dxf/DxfEntities.h"
#include "dxf/DxfLayers.h"
#include "model/Workspace.h"

namespace travik {

inline constexpr const char* kDxfNoMap = "Откройте файл.";
inline constexpr const char* kDxfNoLayers = "Слои не созданы";
inline constexpr const char* kDxfNoScale = "Масштаб не указан";
inline constexpr const char* kDxfNoFile = "Нет файла ";
inline constexpr const char* kDxfNoMemory = "Недостаточно памяти для экспорта в DXF. Файл не записан.";
inline constexpr const char* kShapeSourceName = "Znak5.shp";
inline constexpr const char* kNamesLayer = "Zemlya";

// The scales the export offers, in the order of the dialog.
inline constexpr int kDxfScales[] = {500, 1000, 2000, 5000, 10000, 25000, 50000, 100000, 200000, 500000};

struct DxfExportOptions {
    int ExportScale = 2000;
    bool ColorByLayer = true;
    // Called before an object when its progress figure is a multiple of 10 (once per figure).
    std::function<void(int percent)> Progress;
};

// The progress figure before object k (from 1) of n: k / (n - 1) as a percentage, at most 100.
int DxfProgressPercent(std::size_t k, std::size_t n);

// The header (its only variable the code page of the texts) and the tables.
void WriteDxfHeaderAndTables(DxfWriter& w, const DxfLayerListT& layers);

// Where the signs lay their marks: the sheet's frame in DXF units widened on every side by
// its own size, and by at least kDxfShownMargin units (10 m of paper), so that objects
// drawn beside the sheet keep theirs while a vertex far off it costs nothing.
inline constexpr double kDxfShownMargin = 100000;
struct DxfTransform;
DxfArea SheetShownArea(const DxfTransform& t, const ViewState& view);

// The whole drawing through `w`, cp1251 text with CR LF line ends.
void WriteDxf(DxfWriter& w, const MapState& map, const ViewState& view,
              const DxfLayerListT& layers, const ShapeNames& shapes,
              const DxfExportOptions& options);

// The whole drawing as one text, cp1251 with CR LF line ends. Positions are taken from the lower
// left corner of the view (XMin, YMin).
std::string BuildDxf(const MapState& map, const ViewState& view, const DxfLayerListT& layers,
                     const ShapeNames& shapes, const DxfExportOptions& options);

// The shape source for a map: "Znak5.shp" beside it, else the one in programDir. None
// when neither exists; the message then names the one beside the map.
std::optional<std::string> FindShapeSource(const std::string& mapPath,
                                           const std::string& programDir);

// The export of the open map to `outPath`: the shape source is read (a missing one throws
// "Нет файла " + the path beside the map), the drawing is built and written through a
// temporary file renamed into place, so a failed export leaves no partial file and an
// existing file stays whole. Throws TravikError with the text to show (kDxfNoMemory when
// memory runs out on the way).
void ExportDxfFile(const MapState& map, const ViewState& view, const DxfLayerListT& layers,
                   const std::string& programDir, const std::string& outPath,
                   const DxfExportOptions& options);

// "dir/name.bim" -> "dir/name.dxf": where the save dialog opens.
std::string DefaultDxfPath(const std::string& mapPath);

}  // namespace travik
