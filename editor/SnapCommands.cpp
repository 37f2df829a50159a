// The editor's side of snapping: when it applies, the pointer's target tracked and shown,
// and the press moved onto it.
#include "editor/Editor.h"

namespace travik {

void Editor::SnapClick(bool on) {
    snap_.On = on;
    if (!on && snap_.Shown) {
        snap_.Forget();
        ui.ShowSnapMarker(snap_.Shown);
    }
}

void Editor::SetSnapTolerance(int pixels) { snap_.Tolerance = std::clamp(pixels, 1, 100); }

// Digitizing (but not on pickets, not traced, not starting or ending on a node: those
// presses have their own targets), the drop of a moved vertex and the points of an
// inserted fragment; the object being edited is no target of its own.
bool Editor::SnapApplies(const TObj*& skip) const {
    skip = nullptr;
    if (modes.MeasureMode || modes.RotateMode || modes.DivideMode || modes.NodeMoveMode)
        return false;
    if (Armed(ArmedTool::Create))
        return !ui.IsButtonDown(UiButton::PiketButton1) && !create_.Tracing() && !modes.StartAtNode &&
               !modes.EndAtNode;
    if (Armed(ArmedTool::VertexMove) && EditState == VertexPicked) {
        skip = ws.map.CurrentObject;
        return true;
    }
    if (Armed(ArmedTool::FragmentInsert) && EditState == InsertCollect) {
        skip = ws.map.CurrentObject;
        return true;
    }
    return false;
}

TGn Editor::SnapMouse(TGn mouse) {
    const TObj* skip = nullptr;
    const bool applies = snap_.On && SnapApplies(skip);
    const bool wasShown = static_cast<bool>(snap_.Shown);
    const SnapTarget& target = snap_.Track(ws, mouse, applies, skip);
    if (target || wasShown) ui.ShowSnapMarker(target);
    return target ? target.Pixel : mouse;
}

}  // namespace travik
