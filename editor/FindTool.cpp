// The find tool ("Искать объект"): a press finds the object under it, which becomes the
// current one for the commands on it and blinks; "Найти следующий объект" makes the next
// press look past the object found first.
#include "editor/Editor.h"
#include "model/HitTest.h"
#include "platform/Canvas.h"

namespace travik {

void Editor::FindButtonClick() {
    modes.FindMode = true;
    Disarm(ArmedTool::VertexMove);
    Disarm(ArmedTool::VertexDelete);
    Disarm(ArmedTool::FragmentDelete);
    measure_.Cancel();
    modes.FindNextMode = false;
    ui.SetButtonDown(UiButton::FindButton, true);
    if (canvas_) canvas_->SetPenWidth(1);
}

// Row 21: the find tool. With "Найти следующий объект" armed, a second search continues
// after the object the first one stopped at, and its result is the one that counts.
bool Editor::RowFind(MouseButton b) {
    if (!modes.FindMode || b != MouseButton::Left) return false;
    TObj* const before = ws.map.CurrentObject;
    const TGn press{click.ClickX, click.ClickY};
    TGn at = press;
    ObjectHit hit = FindObjectAt(ws, at);
    if (modes.FindNextMode) {
        // The second search looks at the pixel pressed, not where the first hit moved it.
        at = press;
        hit = FindNextObjectAt(ws, at, hit.Object);
        modes.FindNextMode = false;
    }
    click.FoundNumber = hit.Number;
    if (!hit) {
        dialogs.ShowMessage("Объект не найден");
        ws.map.PointList.clear();
        ws.map.CurrentObject = before;
        return true;
    }
    ws.map.CurrentObject = hit.Object;
    click.PickIndex = hit.Index;
    click.ClickX = at.x;
    click.ClickY = at.y;
    ui.EnableObjectCommands(true);
    ui.SetButtonDown(UiButton::BlickButton, true);
    ws.display.BlinkOn = true;
    ShowObjectInfo();
    return true;
}

void Editor::BlickButtonClick() { modes.FindMode = false; }

void Editor::FindOff() {
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
}

void Editor::SuitButtonClick() { modes.FindNextMode = true; }

}  // namespace travik
