// Control point entry ("Создать ориентир. точки"): the points entered so far, in order (at
// most ten), and the fields of the coordinate dialog, kept from one point to the next.
#pragma once

#include <vector>

#include "editor/Dialogs.h"
#include "geodesy/Orientation.h"

namespace travik {

struct ControlPointTool {
    std::vector<ControlPoint> table;
    OrnDialogData fields;
};

}  // namespace travik
