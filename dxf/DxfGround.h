// The map as a drawing in ground coordinates, for CAD and GIS programs that place it beside
// other data: metres of the map's Gauss-Krüger system (CAD x the easting Y, CAD y the
// northing X), each line one polyline, areas hatched in their brush, point signs as blocks
// drawn by the paper sign routines, names as texts along their line, characteristics laid
// out as on paper. Written as the map is walked, entity by entity, so the drawing is never
// held whole.
#pragma once

#include <functional>
#include <string>

#include "dxf/DxfLayers.h"
#include "dxf/DxfWriter.h"
#include "model/Workspace.h"

namespace travik {

struct DxfGroundOptions {
    // The scale the signs and the names take their size from (the map printed at 1:N):
    // a sign's block is drawn in millimetres of paper and inserted at N / 1000.
    int ExportScale = 2000;
    // Lines, outlines and signs in their layer's colour; fills keep their brush.
    bool ColorByLayer = true;
    // Called before an object when its progress figure is a multiple of 10 (once per figure).
    std::function<void(int percent)> Progress;
};

// The layer of the names.
inline constexpr const char* kGroundNamesLayer = "Zemlya";

// The whole drawing through `w`: cp1251 text with CR LF line ends, DXF of AutoCAD 2004
// (true colours beside the colour index), with handles, owners and the tables a reader of
// that version requires. Objects whose code is in no layer of `layers` are left out.
void WriteGroundDxf(DxfWriter& w, const MapState& map, const DxfLayerListT& layers,
                    const DxfGroundOptions& options);

std::string BuildGroundDxf(const MapState& map, const DxfLayerListT& layers,
                           const DxfGroundOptions& options);

// The drawing to `outPath` and, when `prjText` is not empty, the coordinate system beside it
// as "name.prj", both put in place as one set (a failure leaves the old files as they were).
// Throws TravikError with the text to show (kDxfNoMemory when memory runs out).
void ExportGroundDxfFile(const MapState& map, const DxfLayerListT& layers,
                         const std::string& outPath, const std::string& prjText,
                         const DxfGroundOptions& options);

// "dir/name.dxf" -> "dir/name.prj".
std::string GroundPrjPath(const std::string& dxfPath);

}  // namespace travik
