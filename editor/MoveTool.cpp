// The move of the found object and its parallel copy: the command marks the vertices, the
// pick press takes the vertex the outline is dragged by, the outline follows the mouse, and
// the drop moves the object there or makes the displaced copy.
#include <algorithm>

#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

void Editor::ChangeButtonClick() {
    ResetModes();
    Arm(ArmedTool::ObjectMove);
    click.ClickCount = 0;
    if (canvas_) canvas_->SetPenColor(kMarkRed);
    ctx_.MarkCurrent();
}

void Editor::ParallelMenuClick() {
    ResetModes();
    ctx_.TogglePen();
    ctx_.MarkCurrent();
    Arm(ArmedTool::ObjectMove);
    click.ClickCount = 0;
    move_.parallel = true;
    move_.source = {};
    ui.Prompt("Укажите точку объекта.");
}

// Row 19: the drop. A move takes the object to the outline; a parallel copy leaves it
// and makes a displaced copy there.
bool Editor::RowObjectDrop(MouseButton) {
    if (!Armed(ArmedTool::ObjectMove) || click.ClickCount != 1) return false;
    Disarm(ArmedTool::ObjectMove);
    const TGn press{click.ClickX, click.ClickY};
    TNn& points = ws.map.PointList;
    TObj* obj = ws.map.CurrentObject;
    const bool picked = IsIndex(click.PickIndex, points.size());
    // The drag outline is still on the picture where PointList now lies.
    if (canvas_ && picked) DrawDragOutline(*canvas_, points);
    if (move_.parallel) {
        if (obj && picked && move_.source.Source == obj) {
            const TXY at = ScreenToWorld(ws, points[static_cast<size_t>(click.PickIndex)]);
            EditStepScope step(ws.map, "Параллельный");
            TObj& copy = ParallelSecondStep(ws.map, move_.source, at.X - move_.start.X,
                                            at.Y - move_.start.Y);
            PaintObject(canvas_, ws, copy, pictures_);
            ui.MapChanged();
        }
        move_.source = {};
        move_.parallel = false;
    } else if (obj && picked) {
        EraseObject(canvas_, ws, *obj, pictures_);
        EditStepScope step(ws.map, "Переместить объект");
        MoveObject(ws, click.PickIndex, press);
        PaintObject(canvas_, ws, *obj, pictures_);
        ui.MapChanged();
    }
    ui.EnableObjectCommands(false);
    ui.Repaint();
    ctx_.StopBlinking();
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    ui.Prompt("");
    return true;
}

// Row 20: the vertex by which the object is dragged.
bool Editor::RowObjectPick(MouseButton) {
    if (!Armed(ArmedTool::ObjectMove) || click.ClickCount != 0) return false;
    if (canvas_) canvas_->SetPenColor(kMarkRed);
    const TGn press{click.ClickX, click.ClickY};
    const TNn& points = ws.map.PointList;
    const int i = PickFirstVertex(points, press);
    if (i < 0) {
        dialogs.ShowMessage(kNoVertex);
        return true;
    }
    click.PickIndex = i;
    click.ClickCount = 1;
    click.SavedPixel = points[static_cast<size_t>(i)];
    if (move_.parallel) {
        const TObj* obj = ws.map.CurrentObject;
        if (std::optional<ParallelSource> source = ParallelFirstStep(ws.map)) {
            move_.source = std::move(*source);
            move_.start = IsIndex(i, obj->Vertices.size()) ? obj->Vertices[static_cast<size_t>(i)]
                                                             : ScreenToWorld(ws, click.SavedPixel);
        }
        ui.Prompt("Перемещайте.");
    }
    // The outline is shown at once where the object lies, and the first move takes it
    // from there; so the picture gets back exactly what it had.
    click.RubberEnd = click.SavedPixel;
    if (canvas_) DrawDragOutline(*canvas_, points);
    return true;
}

// Mouse move step 3: the outline of the object follows the mouse by its picked vertex.
void Editor::MovePreview(TGn mouse) {
    TNn& points = ws.map.PointList;
    if (!IsIndex(click.PickIndex, points.size())) return;
    ShiftOutline(points, click.PickIndex, click.RubberEnd);
    if (canvas_) DrawDragOutline(*canvas_, points);
    click.RubberEnd = mouse;
    ShiftOutline(points, click.PickIndex, mouse);
    if (canvas_) DrawDragOutline(*canvas_, points);
}

}  // namespace travik
