// The turn of the found object ("Вращать объект"): a pivot, a handle, then the drag. It
// works on a copy of its own, the object's vertices and their pixels, turned by the mouse
// and given to the object by the last press; the turn is armed without ending digitizing,
// composing or measuring, so its copy is kept apart from the points their presses collect.
#pragma once

#include <vector>

#include "model/Obj.h"

namespace travik {

struct TurnTool {
    std::vector<TXY> world;
    std::vector<TGn> pixels;
};

}  // namespace travik
