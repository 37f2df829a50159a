// The turn of the found object ("Вращать объект"): the command marks its vertices, the
// presses take the pivot and the handle, the mouse turns the working copy, and the last
// press gives it to the object.
#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "geodesy/Angles.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

void Editor::TurnObjClick() {
    modes.FindMode = false;
    Disarm(ArmedTool::ObjectMove);
    Disarm(ArmedTool::VertexDelete);
    Disarm(ArmedTool::FragmentDelete);
    ctx_.StopBlinking();
    TObj* obj = ws.map.CurrentObject;
    if (obj == nullptr || obj->Kind == KindPoint) {
        if (obj) dialogs.ShowMessage("Точечные объекты вращать нельзя");
        modes.RotateMode = false;
        EditState = Idle;
        ws.map.PointList.clear();
        ui.EnableObjectCommands(false);
        return;
    }
    ctx_.TogglePen();
    turn_.pixels = ws.map.PointList;
    turn_.world = obj->Vertices;
    if (canvas_) {
        canvas_->SetPenMode(PenMode::Copy);
        MarkPixels(*canvas_, turn_.pixels, 1);
    }
    ui.Prompt("Укажите постоянную точку.");
    modes.RotateMode = true;
    EditState = RotateAwaitPivot;
}

// Row 13: pivot, handle, then the turn shown is applied.
bool Editor::RowRotate(MouseButton) {
    if (!modes.RotateMode) return false;
    if (EditState != RotateAwaitPivot && EditState != RotateAwaitHandle &&
        EditState != RotateDragging)
        return false;
    const TGn press{click.ClickX, click.ClickY};
    if (EditState == RotateAwaitPivot) {
        const int i = PickFirstVertex(turn_.pixels, press);
        if (i < 0) {
            dialogs.ShowMessage(kNoVertex);
            return true;
        }
        if (canvas_) {
            canvas_->SetPenMode(PenMode::Copy);
            MarkPixel(*canvas_, turn_.pixels[static_cast<size_t>(i)], 2);
        }
        click.PickIndex = i;
        EditState = RotateAwaitHandle;
        ui.Prompt("Подцепите любую точку.");
        return true;
    }
    if (EditState == RotateAwaitHandle) {
        const int i = PickFirstVertex(turn_.pixels, press);
        if (i < 0) {
            dialogs.ShowMessage(kNoVertex);
            return true;
        }
        click.SecondIndex = i;
        EditState = RotateDragging;
        ui.Prompt("Перемещайте.");
        // The outline that the first move takes away before it draws the turned one.
        if (canvas_) DrawDragOutline(*canvas_, turn_.pixels);
        return true;
    }

    // The turn shown on the screen becomes the object's: the whole working copy, which holds
    // as many vertices as the object had when the turn was armed. PointList is not counted
    // on: a command in between may have emptied it. An object closed or opened since has
    // another count, and then stays as it is.
    if (canvas_) DrawDragOutline(*canvas_, turn_.pixels);
    if (TObj* obj = ws.map.CurrentObject; obj && !turn_.world.empty() &&
                                          turn_.world.size() == obj->Vertices.size()) {
        EraseObject(canvas_, ws, *obj, pictures_);
        EditStepScope step(ws.map, "Вращать объект");
        TouchObject(ws.map, *obj);
        obj->Vertices = turn_.world;
        PaintObject(canvas_, ws, *obj, pictures_);
        ui.MapChanged();
    }
    ws.map.PointList.clear();
    modes.RotateMode = false;
    EditState = Idle;
    ui.EnableObjectCommands(false);
    ui.Repaint();
    turn_.pixels.clear();
    turn_.world.clear();
    ui.Prompt("");
    return true;
}

// Mouse move step 1: the working copy turns about the pivot until the handle points at the
// mouse; distances from the pivot stay as they are.
void Editor::RotatePreview(TGn mouse) {
    TDn& world = turn_.world;
    const int p = click.PickIndex, h = click.SecondIndex;
    if (!IsIndex(p, world.size()) || !IsIndex(h, world.size())) return;
    const TXY pivot = world[static_cast<size_t>(p)];
    const TXY handle = world[static_cast<size_t>(h)];
    const Direction a0 = DirectionAngle(pivot.X, pivot.Y, handle.X, handle.Y);
    if (canvas_) DrawDragOutline(*canvas_, turn_.pixels);
    click.RubberEnd = mouse;
    const TXY m = ScreenToWorld(ws, mouse);
    const Direction a1 = DirectionAngle(pivot.X, pivot.Y, m.X, m.Y);
    // A handle on the pivot has no direction to turn from: the outline stays as it is.
    if (a1.Angle != kNoDirection && a0.Angle != kNoDirection)
        RotatePoints(ws.view, world, turn_.pixels, p, a1.Angle - a0.Angle);
    if (canvas_) DrawDragOutline(*canvas_, turn_.pixels);
}

}  // namespace travik
