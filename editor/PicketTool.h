// The aids of digitizing that work on the map's pickets: composing an object from existing
// pickets ("Составить объект"), each press taking the picket under it and the right press
// making the object, and showing every picket of the map ("Показать пикеты (все)").
// The pickets taken are ClickPixels and ClickWorld of the click state, counted by the press
// count the tool shares with the rows armed beside it.
#pragma once

#include "editor/Tool.h"

namespace travik {

class PicketTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    PicketTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}

    void SostObjMenuClick();  // "Составить объект"
    void PiketButtonClick();  // "Показать пикеты (все)"

    // Row 10: each press takes the picket under it; the right press finishes.
    bool OnPress(const Press& press) override;

private:
    void FinishCompose();

    PressCount& presses_;
};

}  // namespace travik
