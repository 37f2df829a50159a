// Row 8 of the press order: the last vertex of the found object tied to the node under
// the press.
#include "editor/Editor.h"
#include "model/Nodes.h"

namespace travik {

bool Editor::RowTieEnd(MouseButton) {
    if (!modes.TieEndMode) return false;
    TGn at{click.ClickX, click.ClickY};
    const NodeHit node = FindNodeAt(ws, at);
    if (node.Number < 0) {
        dialogs.ShowMessage("Узел не найден");
        return true;
    }
    click.ClickX = at.x;
    click.ClickY = at.y;
    TieEndToNode(node.Number, node.X, node.Y);
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    return true;
}

}  // namespace travik
