// The pieces of the tool context every tool uses: the press in hand, blinking and the find
// tool off, the pen toggle, the vertex marks of the found object and the rubber line.
#include "editor/Tool.h"

#include "editor/EditSupport.h"
#include "model/View.h"
#include "platform/Canvas.h"

namespace travik {

Press ToolContext::PressInHand(MouseButton b) const {
    const TGn pixel{click.ClickX, click.ClickY};
    return Press{pixel, ScreenToWorld(ws, pixel), b, NoModifier};
}

void ToolContext::StopBlinking() {
    ws.display.BlinkOn = false;
    ui.SetButtonDown(UiButton::BlickButton, false);
}

void ToolContext::EndEdit() {
    ui.EnableObjectCommands(false);
    FindOff();
}

void ToolContext::FindOff() {
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
}

void ToolContext::TogglePen() {
    if (canvas) TogglePenColor(*canvas);
}

void ToolContext::MarkCurrent(int r) {
    if (canvas == nullptr || ws.map.CurrentObject == nullptr) return;
    canvas->SetPenMode(PenMode::Copy);
    DrawVertexMarks(*canvas, ws.view, *ws.map.CurrentObject, r);
}

void ToolContext::RubberLine(TGn from, TGn& shownTo, TGn mouse) {
    if (!canvas) return;
    canvas->SetPenMode(PenMode::NotXor);
    canvas->MoveTo(from.x, from.y);
    canvas->LineTo(shownTo.x, shownTo.y);
    shownTo = mouse;
    canvas->MoveTo(from.x, from.y);
    canvas->LineTo(shownTo.x, shownTo.y);
    // Whatever draws next (a new object, a mark) draws in copy mode unless it says so.
    canvas->SetPenMode(PenMode::Copy);
}

}  // namespace travik
