// The move of the found object and its parallel copy: the command marks the vertices, the
// pick press takes the vertex the outline is dragged by, the outline follows the mouse, and
// the drop moves the object there or makes the displaced copy.
#include "editor/MoveTool.h"

#include <algorithm>

#include "editor/EditSupport.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

void MoveTool::ChangeButtonClick() {
    ctx.ResetModes();
    ctx.Arm(ArmedTool::ObjectMove);
    presses_.Reset();
    picked_ = false;
    if (ctx.canvas) ctx.canvas->SetPenColor(kMarkRed);
    ctx.MarkCurrent();
}

void MoveTool::ParallelMenuClick() {
    ctx.ResetModes();
    ctx.TogglePen();
    ctx.MarkCurrent();
    ctx.Arm(ArmedTool::ObjectMove);
    presses_.Reset();
    picked_ = false;
    parallel_ = true;
    source_ = {};
    ctx.ui.Prompt("Укажите точку объекта.");
}

bool MoveTool::OnPress(const Press& press) { return Drop(press) || Pick(press); }

void MoveTool::DrawOverlay(Canvas& canvas) { DrawDragOutline(canvas, ctx.ws.map.PointList); }

// The drop. A move takes the object to the outline; a parallel copy leaves it and makes a
// displaced copy there.
bool MoveTool::Drop(const Press& press) {
    if (!ctx.Armed(ArmedTool::ObjectMove) || !picked_) return false;
    ctx.Disarm(ArmedTool::ObjectMove);
    picked_ = false;
    Workspace& ws = ctx.ws;
    Canvas* canvas = ctx.canvas;
    TNn& points = ws.map.PointList;
    TObj* obj = ws.map.CurrentObject;
    const int pick = ctx.click.PickIndex;
    const bool picked = IsIndex(pick, points.size());
    // The drag outline is still on the picture where PointList now lies.
    if (canvas && picked) DrawOverlay(*canvas);
    if (parallel_) {
        if (obj && picked && source_.Source == obj) {
            const TXY at = ScreenToWorld(ws, points[static_cast<size_t>(pick)]);
            EditStepScope step(ws.map, "Параллельный");
            TObj& copy =
                ParallelSecondStep(ws.map, source_, at.X - start_.X, at.Y - start_.Y);
            PaintObject(canvas, ws, copy, ctx.pictures);
            ctx.ui.MapChanged();
        }
        source_ = {};
        parallel_ = false;
    } else if (obj && picked) {
        EraseObject(canvas, ws, *obj, ctx.pictures);
        EditStepScope step(ws.map, "Переместить объект");
        MoveObject(ws, pick, press.pixel);
        PaintObject(canvas, ws, *obj, ctx.pictures);
        ctx.ui.MapChanged();
    }
    ctx.ui.EnableObjectCommands(false);
    ctx.ui.Repaint();
    ctx.StopBlinking();
    ctx.modes.FindMode = false;
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.ui.Prompt("");
    return true;
}

// The vertex by which the object is dragged.
bool MoveTool::Pick(const Press& press) {
    if (!ctx.Armed(ArmedTool::ObjectMove) || picked_) return false;
    Workspace& ws = ctx.ws;
    ClickState& click = ctx.click;
    if (ctx.canvas) ctx.canvas->SetPenColor(kMarkRed);
    const TNn& points = ws.map.PointList;
    const int i = PickFirstVertex(points, press.pixel);
    if (i < 0) {
        ctx.dialogs.ShowMessage(kNoVertex);
        return true;
    }
    click.PickIndex = i;
    presses_.Set(1);
    picked_ = true;
    click.SavedPixel = points[static_cast<size_t>(i)];
    if (parallel_) {
        const TObj* obj = ws.map.CurrentObject;
        if (std::optional<ParallelSource> source = ParallelFirstStep(ws.map)) {
            source_ = std::move(*source);
            start_ = IsIndex(i, obj->Vertices.size()) ? obj->Vertices[static_cast<size_t>(i)]
                                                       : ScreenToWorld(ws, click.SavedPixel);
        }
        ctx.ui.Prompt("Перемещайте.");
    }
    // The outline is shown at once where the object lies, and the first move takes it
    // from there; so the picture gets back exactly what it had.
    shown_ = click.SavedPixel;
    if (ctx.canvas) DrawOverlay(*ctx.canvas);
    return true;
}

void MoveTool::OnMove(TGn mouse) {
    ClickState& click = ctx.click;
    if (!ctx.Armed(ArmedTool::ObjectMove) || !picked_) return;
    TNn& points = ctx.ws.map.PointList;
    if (!IsIndex(click.PickIndex, points.size())) return;
    ShiftOutline(points, click.PickIndex, shown_);
    if (ctx.canvas) DrawOverlay(*ctx.canvas);
    shown_ = mouse;
    ShiftOutline(points, click.PickIndex, mouse);
    if (ctx.canvas) DrawOverlay(*ctx.canvas);
}

}  // namespace travik
