// The parallel copy ("Параллельный"): the pick press saves the source's attributes and the
// ground position of the picked vertex, from which the drag to the copy is measured.
#pragma once

#include "model/Geometry.h"
#include "model/Obj.h"

namespace travik {

struct ParallelTool {
    ParallelSource source;
    TXY start;
};

}  // namespace travik
