// The zoom tool of "Увеличить": two presses give the corners of the rectangle the view is
// fitted to, the rectangle following the mouse between them; a right press cancels.
#pragma once

#include "editor/Tool.h"

namespace travik {

class ZoomTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    ZoomTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}
    enum Stage { Off = 0, AwaitFirst = 1, AwaitSecond = 200 };

    // "Увеличить": arms the tool, or disarms it when it is armed. EndZoom disarms it (the
    // view changed otherwise, or was drawn anew).
    void KfUvClick();
    void EndZoom();
    int CurrentStage() const { return stage_; }

    // Every press, before any row is offered it: the rectangle as the last move left it.
    void NotePress(const ClickState& before) {
        shownFrom_ = before.AnchorPixel;
        shownTo_ = before.RubberEnd;
    }
    // Row 11. The press is the zoom's whenever the button is down, even at a stage that
    // takes no corner.
    bool OnPress(const Press& press) override;
    // Move step 7: the rectangle from the last press follows the mouse.
    void OnMove(TGn mouse) override;
    // The rubber rectangle as the last move left it.
    void DrawOverlay(Canvas& canvas) override;

private:
    PressCount& presses_;
    int stage_ = Off;
    TGn firstCorner_;
    TGn shownFrom_, shownTo_;
};

}  // namespace travik
