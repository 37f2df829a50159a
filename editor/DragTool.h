// The picture drag ("Перемещение изображения"): with the button down a press takes hold of
// the picture, which follows the mouse until the button is let go. The switch and the hold
// stay through ResetModes: the drag is the window's, not an editing tool's.
#pragma once

#include "editor/Tool.h"

namespace travik {

class DragTool : public Tool {
public:
    using Tool::Tool;

    // "Перемещение изображения": the drag on or off, measuring and finding off.
    void MoveRastrButtonClick();

    // Row 26: the press takes hold of the picture.
    bool OnPress(const Press& press) override;
    // Move step 8: the picture follows the pointer itself, not a snapped place.
    void OnMove(TGn pointer) override;
    // The button let go: the picture is let go.
    void OnRelease(const Press& press) override;
};

}  // namespace travik
