// The find tool: the command, the press that finds the object under it (or the next one
// past it) and the buttons that end finding or ask for the next object.
#include "editor/FindTool.h"

#include "model/HitTest.h"
#include "platform/Canvas.h"

namespace travik {

void FindTool::FindButtonClick() {
    ctx.modes.FindMode = true;
    ctx.Disarm(ArmedTool::VertexMove);
    ctx.Disarm(ArmedTool::VertexDelete);
    ctx.Disarm(ArmedTool::FragmentDelete);
    ctx.EndMeasuring();
    ctx.modes.FindNextMode = false;
    ctx.ui.SetButtonDown(UiButton::FindButton, true);
    if (ctx.canvas) ctx.canvas->SetPenWidth(1);
}

// With "Найти следующий объект" armed, a second search continues after the object the
// first one stopped at, and its result is the one that counts.
bool FindTool::OnPress(const Press& press) {
    if (!ctx.modes.FindMode || press.button != MouseButton::Left) return false;
    Workspace& ws = ctx.ws;
    TObj* const before = ws.map.CurrentObject;
    TGn at = press.pixel;
    ObjectHit hit = FindObjectAt(ws, at);
    if (ctx.modes.FindNextMode) {
        // The second search looks at the pixel pressed, not where the first hit moved it.
        at = press.pixel;
        hit = FindNextObjectAt(ws, at, hit.Object);
        ctx.modes.FindNextMode = false;
    }
    ctx.click.FoundNumber = hit.Number;
    if (!hit) {
        ctx.dialogs.ShowMessage("Объект не найден");
        ws.map.PointList.clear();
        ws.map.CurrentObject = before;
        return true;
    }
    ws.map.CurrentObject = hit.Object;
    ctx.click.PickIndex = hit.Index;
    ctx.click.ClickX = at.x;
    ctx.click.ClickY = at.y;
    ctx.ui.EnableObjectCommands(true);
    ctx.ui.SetButtonDown(UiButton::BlickButton, true);
    ws.display.BlinkOn = true;
    ctx.DescribeFound();
    return true;
}

void FindTool::BlickButtonClick() { ctx.modes.FindMode = false; }

void FindTool::SuitButtonClick() { ctx.modes.FindNextMode = true; }

}  // namespace travik
