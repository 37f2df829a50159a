// The zoom tool of "Увеличить": two presses give the corners of the rectangle the view is
// fitted to, the rectangle following the mouse between them; a right press cancels.
#pragma once

#include "model/Obj.h"

namespace travik {

struct ZoomTool {
    enum Stage { Off = 0, AwaitFirst = 1, AwaitSecond = 200 };
    int stage = Off;
    TGn firstCorner;
    // The rubber rectangle as the last move left it, for erasing it when cancelled.
    TGn shownFrom, shownTo;
};

}  // namespace travik
