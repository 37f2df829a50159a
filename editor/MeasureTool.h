// The coordinates and distances tool: each press shows the point's coordinates and the
// distance from the one before; a right press closes the polygon and shows its area.
// The tool keeps its points and the end of its rubber line here: the modes that run beside
// it (a turn being dragged, a node moved, a fragment or a name waiting) reset or move the
// shared click state, and the lines the tool takes off at the end must be the ones it laid.
#pragma once

#include <vector>

#include "model/Obj.h"

namespace travik {

struct MeasureTool {
    bool precision = false;  // "Точные измерения": points snap to the vertices found
    double sum = 0;          // metres measured since the tool was armed
    // The points from index 1 (index 0 is not used): their pixels as pressed and their
    // ground positions; empty before the first point.
    std::vector<TGn> pixels;
    std::vector<TXY> world;
    // The last point on the ground as the view places it (`world` holds the zone in front of
    // the easting in geographic coordinates), for its pixel when the view has changed.
    TXY lastGround;
    // Where the rubber line from the last point ends on the picture.
    TGn rubberTo;
    // The point the segments on the picture start at: the first one, or the one the tool
    // was at when the picture was last drawn anew (the segments before it went with that).
    int shownFrom = 1;

    int Count() const { return pixels.empty() ? 0 : static_cast<int>(pixels.size()) - 1; }
    void Clear() {
        pixels.clear();
        world.clear();
        shownFrom = 1;
    }
};

}  // namespace travik
