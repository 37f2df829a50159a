// "Вставить фрагмент": the new points are collected in ClickPixels, from the start vertex
// at index 0. The end of the rubber line from the last one is the tool's own: the measuring
// tool armed meanwhile takes the presses and counts its points in the shared press count,
// while the lines taken off at the end must be the ones laid.
#pragma once

#include "model/Obj.h"

namespace travik {

struct FragmentTool {
    TGn rubberTo;  // where the rubber line from the last point ends on the picture
};

}  // namespace travik
