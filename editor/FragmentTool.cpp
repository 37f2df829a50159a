// The fragment tools on the found object: "Удалить фрагмент" takes away the stretch
// between two vertices pressed, "Вставить фрагмент" puts new points between two vertices,
// and "Разделить объект" cuts the object at the vertex pressed.
#include "editor/FragmentTool.h"

#include <algorithm>

#include "editor/Create.h"
#include "editor/EditSupport.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

// Only arms the tool; DeletePress does the work. The press count serves as its state: 0 waits for
// the first vertex, 2 for the second.
void FragmentTool::UdlineClick() {
    ctx.ResetModes();
    ctx.TogglePen();
    ctx.MarkCurrent();
    ctx.Arm(ArmedTool::FragmentDelete);
    presses_.Reset();
    ctx.ui.Prompt("Укажите первую точку.");
}

// Works on a copy of the found object's pixels: OnPress looks for both the start and the end
// vertex in WorkPixels, so later changes to PointList don't affect the picking.
void FragmentTool::IsertFagmBittonClick() {
    ctx.ResetModes();
    ctx.modes.FindMode = false;
    ctx.StopBlinking();
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.click.WorkPixels = ctx.ws.map.PointList;
    if (ctx.canvas) {
        ctx.canvas->SetPenWidth(1);
        TogglePenColor(*ctx.canvas);
        ctx.canvas->SetPenMode(PenMode::Copy);
        MarkPixels(*ctx.canvas, ctx.click.WorkPixels, 1);
    }
    ctx.ui.Prompt("Укажите начальную точку.");
    ctx.Arm(ArmedTool::FragmentInsert);
    ctx.editState = InsertAwaitStart;
    // One placeholder point holds index 0 until OnPress puts the start vertex there.
    ctx.click.ClickPixels.assign(1, TGn{});
}

// Dividing is a mode flag rather than an armed tool, so competing tools are disarmed one by one.
// DividePress clears the flag after a cut; a missed vertex leaves it on.
void FragmentTool::DivideButtonClick() {
    ctx.modes.FindMode = false;
    ctx.Disarm(ArmedTool::ObjectMove);
    ctx.Disarm(ArmedTool::VertexDelete);
    ctx.Disarm(ArmedTool::FragmentDelete);
    ctx.modes.RotateMode = false;
    ctx.StopBlinking();
    if (ctx.canvas) ctx.canvas->SetPenWidth(1);
    ctx.TogglePen();
    ctx.MarkCurrent();
    ctx.modes.DivideMode = true;
}

// A count of 1 returns false, so the press counts as not handled here; any other value except 0
// and 2 is swallowed without effect.
bool FragmentTool::DeletePress(const Press&) {
    if (!ctx.Armed(ArmedTool::FragmentDelete)) return false;
    if (presses_.Value() == 1) return false;
    if (presses_.Value() != 0 && presses_.Value() != 2) return true;
    const TGn press{ctx.click.ClickX, ctx.click.ClickY};
    const int i = PickFirstVertex(ctx.ws.map.PointList, press);
    // A miss leaves the count alone, so the operator can simply press again for the same vertex.
    if (i < 0) {
        ctx.dialogs.ShowMessage(kNoVertex);
        return true;
    }
    if (presses_.Value() == 0) {
        ctx.click.PickIndex = i;
        // The count goes straight from 0 to 2, because 1 is turned away at the top of this method.
        presses_.Set(2);
        if (ctx.canvas) {
            ctx.canvas->SetPenMode(PenMode::Copy);
            MarkPixel(*ctx.canvas, ctx.ws.map.PointList[static_cast<size_t>(i)], 2);
        }
        ctx.ui.Prompt("Укажите вторую точку.");
        return true;
    }

    // The vertices may be pressed in either order. Pressing 7 then 4 gives lo 4 and hi 7, a
    // difference of 3 with vertices 5 and 6 between them, the shortest stretch accepted; 4 and 6
    // are refused.
    const int lo = std::min(ctx.click.PickIndex, i), hi = std::max(ctx.click.PickIndex, i);
    TObj* obj = ctx.ws.map.CurrentObject;
    if (hi - lo < 3 || obj == nullptr) {
        // Refused before anything is erased, so the object stays on the picture.
        ctx.dialogs.ShowMessage("Этот фрагмент удалить нельзя");
        ctx.ui.Prompt("");
        ctx.Disarm(ArmedTool::FragmentDelete);
        presses_.Reset();
        ctx.ui.EnableObjectCommands(false);
        return true;
    }
    // The object must be erased while it still has its old vertices. It is painted again whether
    // or not DeleteFragment reports a change, otherwise it would stay off the picture.
    EraseObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
    EditStepScope step(ctx.ws.map, "Удалить фрагмент");
    if (DeleteFragment(ctx.ws.map, ctx.click.PickIndex, i)) ctx.ui.MapChanged();
    PaintObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
    ctx.Disarm(ArmedTool::FragmentDelete);
    presses_.Reset();
    ctx.ui.EnableObjectCommands(false);
    ctx.ui.Repaint();
    ctx.StopBlinking();
    ctx.modes.FindMode = false;
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.ui.Prompt("");
    return true;
}

// Runs in two states: InsertAwaitStart takes the start vertex, then InsertCollect gathers points
// until the closing right press. In any other state the press is returned as not handled.
bool FragmentTool::OnPress(const Press& pressed) {
    if (!ctx.Armed(ArmedTool::FragmentInsert)) return false;
    const TGn press{ctx.click.ClickX, ctx.click.ClickY};
    if (ctx.editState == InsertAwaitStart) {
        const int s = PickFirstVertex(ctx.click.WorkPixels, press);
        if (s < 0) {
            ctx.dialogs.ShowMessage(kNoVertex);
            return true;
        }
        const TGn start = ctx.click.WorkPixels[static_cast<size_t>(s)];
        ctx.click.PickIndex = s;
        ctx.editState = InsertCollect;
        if (ctx.canvas) {
            ctx.canvas->SetPenMode(PenMode::Copy);
            MarkPixel(*ctx.canvas, start, 2);
        }
        ctx.ui.Prompt("Укажите новые точки");
        presses_.Reset();
        ctx.click.ClickPixels.assign(1, start);
        rubberTo_ = start;  // the rubber line starts on the vertex, not the press
        return true;
    }
    if (ctx.editState != InsertCollect) return false;

    // The shared press count decides what a right press does; the points are the tool's,
    // one after another whatever the measuring tool armed meanwhile did to the count.
    if (pressed.button != MouseButton::Right || presses_.Value() <= 0) {
        // A right press while the count is still 0 lands here too and adds a point, so the end
        // vertex can be given only after at least one press has been counted.
        presses_.Step();
        // The segment is laid before the new point is appended, since back() must still be the
        // previous point.
        if (ctx.canvas)
            LayRubberSegment(*ctx.canvas, ctx.click.ClickPixels.back(), rubberTo_, press);
        ctx.click.ClickPixels.push_back(press);
        rubberTo_ = press;
        return true;
    }
    // A right press that misses keeps the collected points and the state, so the end vertex can be
    // tried again.
    const int e = PickFirstVertex(ctx.click.WorkPixels, press);
    if (e < 0) {
        ctx.dialogs.ShowMessage(kNoVertex);
        return true;
    }
    if (TObj* obj = ctx.ws.map.CurrentObject) {
        // Includes the start vertex at index 0 but not the end vertex: two new points give a size
        // of 3.
        const TNn fragment = ctx.click.ClickPixels;
        // The rubber segments through the new points, and the last one to where the mouse
        // left it, go with the old shape.
        EraseDigitizedOutline(ctx, static_cast<int>(fragment.size()), rubberTo_);
        EraseObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
        EditStepScope step(ctx.ws.map, "Вставить фрагмент");
        if (InsertFragment(ctx.ws, ctx.click.PickIndex, e, fragment)) ctx.ui.MapChanged();
        PaintObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
    }
    // This cleanup runs even without a current object, so the tool ends in either case.
    ctx.ws.map.PointList.clear();
    ctx.Disarm(ArmedTool::FragmentInsert);
    presses_.Reset();
    ctx.editState = Idle;
    ctx.ui.EnableObjectCommands(false);
    ctx.ui.Repaint();
    ctx.ui.Prompt("");
    ctx.click.ClickPixels.clear();
    return true;
}

bool FragmentTool::DividePress(const Press&) {
    if (!ctx.modes.DivideMode) return false;
    const TGn press{ctx.click.ClickX, ctx.click.ClickY};
    TObj* obj = ctx.ws.map.CurrentObject;
    // Without an object the index becomes -1, and the test below stops at i < 0 before touching
    // obj. An index picked in PointList is then used on Vertices, hence the range check.
    const int i = obj ? PickFirstVertex(ctx.ws.map.PointList, press) : -1;
    if (i < 0 || !IsIndex(i, obj->Vertices.size())) {
        ctx.dialogs.ShowMessage(kNoVertex);
        return true;
    }
    EraseObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
    EditStepScope step(ctx.ws.map, "Разделить объект");
    // An empty result means there is no second part to make; the object is still repainted, having
    // been erased above.
    std::optional<SplitRest> rest = SplitFirstStep(ctx.ws.map, i);
    PaintObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
    if (rest) {
        // The second part is made in the first one's semantics and style, through the
        // current selection as a new object would be.
        Selection& sel = ctx.ws.sel;
        // These assignments replace the operator's current selection. Kind and style stay as set
        // here, while the code ends at -1, which the group commands treat as no code chosen.
        sel.CurrentSemCode = obj->SemCode;
        sel.CurrentKind = obj->Kind;
        sel.SetCurrentStyle(obj->Style());
        auto part = SplitPartLike(*obj);
        part->SemCode = sel.CurrentSemCode;
        part->Kind = sel.CurrentKind;
        part->Style() = sel.CurrentStyle();
        // Both the part and the rest are moved from here; only the returned reference is used
        // afterwards.
        TObj& second = SplitSecondStep(ctx.ws.map, std::move(part), std::move(*rest));
        PaintObject(ctx.canvas, ctx.ws, second, ctx.pictures);
        sel.CurrentSemCode = -1;
        ctx.ui.MapChanged();
    }
    ctx.modes.DivideMode = false;
    ctx.ui.EnableObjectCommands(false);
    ctx.click.WorkPixels.clear();
    ctx.modes.FindMode = false;
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    return true;
}

// The state test matters as well as the empty test: before the start vertex is picked, ClickPixels
// holds only the placeholder, and the line would start from there.
void FragmentTool::OnMove(TGn mouse) {
    if (ctx.Armed(ArmedTool::FragmentInsert) && ctx.editState == InsertCollect &&
        !ctx.click.ClickPixels.empty())
        ctx.RubberLine(ctx.click.ClickPixels.back(), rubberTo_, mouse);
}

}  // namespace travik
