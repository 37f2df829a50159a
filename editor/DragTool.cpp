// The picture drag ("Перемещение изображения"): with the button down a press takes hold of
// the picture, which follows the mouse until the button is let go.
#include "editor/Editor.h"

namespace travik {

void Editor::MoveRastrButtonClick() {
    measure_.Cancel();
    modes.FindMode = false;
    modes.ImageDragMode = !modes.ImageDragMode;
    ui.SetButtonDown(UiButton::MoveRastrButton, modes.ImageDragMode);
}

bool Editor::RowImageDrag(MouseButton) {
    if (!modes.ImageDragMode) return false;
    modes.ImageDragging = true;
    click.AnchorPixel = {click.ClickX, click.ClickY};
    ui.SetCursor(UiCursor::HandPoint);
    return true;
}

}  // namespace travik
