// Placing a map name ("Создать" of the names): the name being placed is owned here until
// it is finished and joins NameList (CurrentName points to it meanwhile).
// The tool keeps the pixels of its points and the end of its rubber line itself: the
// measuring tool armed meanwhile counts its points in the shared ClickCount, and a turn
// dragged meanwhile moves the shared RubberEnd, while the lines the name takes off when it
// is finished must be the ones it laid.
#pragma once

#include <memory>
#include <vector>

#include "model/Nazv.h"
#include "model/Obj.h"

namespace travik {

struct NameTool {
    std::unique_ptr<TNazv> newName;
    // The name's points on the picture, as pressed; empty before the first point.
    std::vector<TGn> pixels;
    // Where the rubber line from the last point ends on the picture.
    TGn rubberTo;
    // The point the segments on the picture start at: the first one, or the one the name
    // was at when the picture was last drawn anew (the segments before it went with that).
    size_t shownFrom = 0;
};

}  // namespace travik
