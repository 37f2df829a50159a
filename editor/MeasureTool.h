// The coordinates and distances tool: each press shows the point's coordinates and the
// distance from the one before; a right press closes the polygon and shows its area.
#pragma once

namespace travik {

struct MeasureTool {
    bool precision = false;  // "Точные измерения": points snap to the vertices found
    double sum = 0;          // metres measured since the tool was armed
};

}  // namespace travik
