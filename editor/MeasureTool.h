// The coordinates and distances tool: each press shows the point's coordinates and the
// distance from the one before; a right press closes the polygon and shows its area.
#pragma once

namespace travik {

struct MeasureTool {
    bool precision = false;  // "Точные измерения": points snap to the vertices found
    double sum = 0;          // metres measured since the tool was armed
    // The point the segments on the picture start at: the first one, or the one the tool
    // was at when the picture was last drawn anew (the segments before it went with that).
    int shownFrom = 1;
};

}  // namespace travik
