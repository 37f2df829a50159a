// The turn of the found object ("Вращать объект"): the command marks its vertices, the
// presses take the pivot and the handle, the mouse turns the working copy, and the last
// press gives it to the object.
#include "editor/TurnTool.h"

#include "editor/EditSupport.h"
#include "geodesy/Angles.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

void TurnTool::TurnObjClick() {
    Workspace& ws = ctx.ws;
    ctx.modes.FindMode = false;
    ctx.Disarm(ArmedTool::ObjectMove);
    ctx.Disarm(ArmedTool::VertexDelete);
    ctx.Disarm(ArmedTool::FragmentDelete);
    ctx.StopBlinking();
    TObj* obj = ws.map.CurrentObject;
    if (obj == nullptr || obj->Kind == KindPoint) {
        if (obj) ctx.dialogs.ShowMessage("Точечные объекты вращать нельзя");
        ctx.modes.RotateMode = false;
        ctx.editState = Idle;
        ws.map.PointList.clear();
        ctx.ui.EnableObjectCommands(false);
        return;
    }
    ctx.TogglePen();
    pixels_ = ws.map.PointList;
    world_ = obj->Vertices;
    if (ctx.canvas) {
        ctx.canvas->SetPenMode(PenMode::Copy);
        MarkPixels(*ctx.canvas, pixels_, 1);
    }
    ctx.ui.Prompt("Укажите постоянную точку.");
    ctx.modes.RotateMode = true;
    ctx.editState = RotateAwaitPivot;
}

bool TurnTool::Takes(const Press& press) const {
    if (!ctx.modes.RotateMode) return false;
    switch (ctx.editState) {
        case RotateAwaitPivot:
        case RotateAwaitHandle:
            return PickFirstVertex(pixels_, press.pixel) >= 0;
        case RotateDragging:
            return true;
        default:
            return false;
    }
}

bool TurnTool::OnPress(const Press& press) {
    if (!ctx.modes.RotateMode) return false;
    std::uint8_t& state = ctx.editState;
    if (state != RotateAwaitPivot && state != RotateAwaitHandle && state != RotateDragging)
        return false;
    Workspace& ws = ctx.ws;
    Canvas* canvas = ctx.canvas;
    if (state == RotateAwaitPivot) {
        const int i = PickFirstVertex(pixels_, press.pixel);
        if (i < 0) {
            ctx.dialogs.ShowMessage(kNoVertex);
            return true;
        }
        if (canvas) {
            canvas->SetPenMode(PenMode::Copy);
            MarkPixel(*canvas, pixels_[static_cast<size_t>(i)], 2);
        }
        ctx.click.PickIndex = i;
        state = RotateAwaitHandle;
        ctx.ui.Prompt("Подцепите любую точку.");
        return true;
    }
    if (state == RotateAwaitHandle) {
        const int i = PickFirstVertex(pixels_, press.pixel);
        if (i < 0) {
            ctx.dialogs.ShowMessage(kNoVertex);
            return true;
        }
        ctx.click.SecondIndex = i;
        state = RotateDragging;
        ctx.ui.Prompt("Перемещайте.");
        // The outline that the first move takes away before it draws the turned one.
        if (canvas) DrawOverlay(*canvas);
        return true;
    }

    // The turn shown on the screen becomes the object's: the whole working copy, which holds
    // as many vertices as the object had when the turn was armed. PointList is not counted
    // on: a command in between may have emptied it. An object closed or opened since has
    // another count, and then stays as it is.
    if (canvas) DrawOverlay(*canvas);
    if (TObj* obj = ws.map.CurrentObject;
        obj && !world_.empty() && world_.size() == obj->Vertices.size()) {
        EraseObject(canvas, ws, *obj, ctx.pictures);
        EditStepScope step(ws.map, "Вращать объект");
        TouchObject(ws.map, *obj);
        obj->Vertices = world_;
        PaintObject(canvas, ws, *obj, ctx.pictures);
        ctx.ui.MapChanged();
    }
    ws.map.PointList.clear();
    ctx.modes.RotateMode = false;
    state = Idle;
    ctx.ui.EnableObjectCommands(false);
    ctx.ui.Repaint();
    pixels_.clear();
    world_.clear();
    ctx.ui.Prompt("");
    return true;
}

void TurnTool::DrawOverlay(Canvas& canvas) { DrawDragOutline(canvas, pixels_); }

void TurnTool::OnMove(TGn mouse) {
    if (!ctx.modes.RotateMode || ctx.editState != RotateDragging) return;
    TDn& world = world_;
    const int p = ctx.click.PickIndex, h = ctx.click.SecondIndex;
    if (!IsIndex(p, world.size()) || !IsIndex(h, world.size())) return;
    const TXY pivot = world[static_cast<size_t>(p)];
    const TXY handle = world[static_cast<size_t>(h)];
    const Direction a0 = DirectionAngle(pivot.X, pivot.Y, handle.X, handle.Y);
    // The outline is the turn's own: the rubber end the other tools' lines hang from stays
    // where their own moves leave it.
    if (ctx.canvas) DrawOverlay(*ctx.canvas);
    const TXY m = ScreenToWorld(ctx.ws, mouse);
    const Direction a1 = DirectionAngle(pivot.X, pivot.Y, m.X, m.Y);
    // A handle on the pivot has no direction to turn from: the outline stays as it is.
    if (a1.Angle != kNoDirection && a0.Angle != kNoDirection)
        RotatePoints(ctx.ws.view, world, pixels_, p, a1.Angle - a0.Angle);
    if (ctx.canvas) DrawOverlay(*ctx.canvas);
}

}  // namespace travik
