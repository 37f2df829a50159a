// The picture drag: the button that switches it, the press that takes hold of the picture,
// the mouse it follows and the release that lets it go.
#include "editor/DragTool.h"

namespace travik {

void DragTool::MoveRastrButtonClick() {
    ctx.EndMeasuring();
    ctx.modes.FindMode = false;
    ctx.modes.ImageDragMode = !ctx.modes.ImageDragMode;
    ctx.ui.SetButtonDown(UiButton::MoveRastrButton, ctx.modes.ImageDragMode);
}

bool DragTool::OnPress(const Press& press) {
    if (!ctx.modes.ImageDragMode) return false;
    ctx.modes.ImageDragging = true;
    ctx.click.AnchorPixel = press.pixel;
    ctx.ui.SetCursor(UiCursor::HandPoint);
    return true;
}

void DragTool::OnMove(TGn pointer) {
    if (ctx.modes.ImageDragging)
        ctx.ui.MoveImageBy(pointer.x - ctx.click.AnchorPixel.x,
                           pointer.y - ctx.click.AnchorPixel.y);
}

void DragTool::OnRelease(const Press&) {
    ctx.modes.ImageDragging = false;
    ctx.ui.SetCursor(UiCursor::Default);
}

}  // namespace travik
