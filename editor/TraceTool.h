// Tracing ("Трассировка"): while it is down over a raster, a press that adds a vertex to a
// line or an area being digitized follows the line drawn on the scan from the previous
// vertex instead. Each traced stretch is remembered, so that taking the last point back
// takes the whole stretch.
#pragma once

#include <vector>

#include "platform/Trace.h"

namespace travik {

struct TraceTool {
    bool on = false;
    ScanPixels scan;  // the raster under the map; no pixels without one
    struct Stretch {
        int end = 0;   // the point count once the stretch was added
        int size = 0;  // how many vertices it added
    };
    std::vector<Stretch> stretches;
};

}  // namespace travik
