// The move of the found object ("Переместить объект") and its parallel copy
// ("Параллельный"), which share their presses. A plain move needs only the press in hand;
// the copy's pick press saves the source's attributes and the ground position of the
// picked vertex, from which the drag to the copy is measured.
#pragma once

#include "model/Geometry.h"
#include "model/Obj.h"

namespace travik {

struct MoveTool {
    bool parallel = false;  // the drop makes a displaced copy and leaves the object
    ParallelSource source;
    TXY start;
};

}  // namespace travik
