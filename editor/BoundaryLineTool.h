// "Граничная линия": the points laid so far and the end of the rubber line from the last
// one. The tool keeps them itself: the measuring tool armed meanwhile takes the presses and
// counts its points in the shared press count, and a turn dragged meanwhile moves the shared
// RubberEnd, while the line left on the picture must be the one laid press by press.
#pragma once

#include <vector>

#include "model/Obj.h"

namespace travik {

struct BoundaryLineTool {
    std::vector<TGn> pixels;
    TGn rubberTo;
};

}  // namespace travik
