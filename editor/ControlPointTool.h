// Control point entry: typed ("Создать ориентир. точки", at most ten points), the frame
// corners of a named sheet ("Углы рамки по номенклатуре") or the crosses of its grid
// ("Точки сетки", up to a hundred). The points entered so far, in order, the fields of the
// coordinate dialog kept from one point to the next, and what the sheet entries need.
#pragma once

#include <optional>
#include <vector>

#include "editor/EditorDialogs.h"
#include "geodesy/Orientation.h"
#include "geodesy/SheetOrientation.h"

namespace travik {

enum class ControlEntry { Typed, Corners, Grid };

struct ControlPointTool {
    std::vector<ControlPoint> table;
    OrnDialogData fields;
    ControlEntry entry = ControlEntry::Typed;
    std::vector<ControlPoint> corners;  // the sheet's four corners, clicked in this order
    std::vector<ControlPoint> last;     // the points of the last computed orientation
    int sheetScale = 0;                 // of the sheet named or in the passport; 0 unknown
    // The sheet whose corners the points in the table start from (grid crosses keep it);
    // none for typed points.
    std::optional<SheetChoice> sheet;
    // The sheet the orientation in force was computed from, while it is known.
    std::optional<SheetChoice> orientedSheet;
    double limitMm = kDefaultResidualLimitMm;
};

}  // namespace travik
