// The vertex tools on the found object: "Переместить точку" picks a vertex and places it
// where the next press is, its two segments following the mouse; "Удалить точку" takes
// away the vertex pressed.
#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

void Editor::MovPoinButtonClick() {
    ResetModes();
    if (canvas_) canvas_->SetPenWidth(1);
    ctx_.TogglePen();
    ctx_.MarkCurrent();
    Arm(ArmedTool::VertexMove);
    EditState = Idle;
}

void Editor::DelPointButtonClick() {
    ResetModes();
    ctx_.TogglePen();
    ctx_.MarkCurrent();
    Arm(ArmedTool::VertexDelete);
}

// Row 14: pick (the last vertex in the box wins, so the closing vertex of an area is the
// one taken), then place.
bool Editor::RowVertexMove(MouseButton) {
    if (!Armed(ArmedTool::VertexMove)) return false;
    const TGn press{click.ClickX, click.ClickY};
    if (EditState == VertexPicked) {
        // The rubber segments go first: they end where the last move left them.
        click.RubberEnd = click.RubberShown;
        VertexMoveLines();
        if (TObj* obj = ws.map.CurrentObject;
            obj && IsIndex(click.PickIndex, obj->Vertices.size())) {
            EraseObject(canvas_, ws, *obj, pictures_);
            EditStepScope step(ws.map, "Переместить точку");
            MoveVertex(ws, click.PickIndex, press, snap_.ExactGround(press));
            PaintObject(canvas_, ws, *obj, pictures_);
            ui.MapChanged();
        }
        ws.map.PointList.clear();
        Disarm(ArmedTool::VertexMove);
        EditState = Idle;
        ctx_.EndEdit();
        ui.Repaint();
        return true;
    }
    click.PickIndex = -1;
    EditState = Idle;
    click.WorkPixels = ws.map.PointList;
    const int i = PickLastVertex(click.WorkPixels, press);
    if (i < 0) {
        dialogs.ShowMessage(kNoVertex);
        return true;
    }
    click.PickIndex = i;
    EditState = VertexPicked;
    // The segments start out on the picked vertex's own edges (ending at the press), so
    // that the first move has lines to take away.
    VertexMoveLines();
    return true;
}

// Row 18.
bool Editor::RowVertexDelete(MouseButton) {
    if (!Armed(ArmedTool::VertexDelete)) return false;
    const TGn press{click.ClickX, click.ClickY};
    TObj* obj = ws.map.CurrentObject;
    // Looked for before the object is erased, so that a miss leaves it on the picture.
    if (obj == nullptr || PickFirstVertex(ws.map.PointList, press) < 0) {
        dialogs.ShowMessage(kNoVertex);
        return true;
    }
    EraseObject(canvas_, ws, *obj, pictures_);
    EditStepScope step(ws.map, "Удалить точку");
    if (DeleteVertexAt(ws, press) >= 0) ui.MapChanged();
    PaintObject(canvas_, ws, *obj, pictures_);
    Disarm(ArmedTool::VertexDelete);
    ui.Repaint();
    ctx_.EndEdit();
    return true;
}

// The two segments at the picked vertex, from its neighbours (from the pick press where it
// has none) to RubberEnd, drawn in not-xor: drawn again they are gone.
void Editor::VertexMoveLines() {
    const TNn& w = click.WorkPixels;
    const int i = click.PickIndex;
    if (canvas_ == nullptr || !IsIndex(i, w.size())) return;
    const TGn before = i > 0 ? w[static_cast<size_t>(i) - 1] : click.AnchorPixel;
    const TGn after =
        static_cast<size_t>(i) + 1 < w.size() ? w[static_cast<size_t>(i) + 1] : click.AnchorPixel;
    canvas_->SetPenMode(PenMode::NotXor);
    canvas_->MoveTo(before.x, before.y);
    canvas_->LineTo(click.RubberEnd.x, click.RubberEnd.y);
    // Both lines run to the same end; one drawn twice in not-xor would not show at all.
    if (after != before) {
        canvas_->MoveTo(after.x, after.y);
        canvas_->LineTo(click.RubberEnd.x, click.RubberEnd.y);
    }
    canvas_->SetPenMode(PenMode::Copy);
}

// Mouse move step 4: the two segments at the picked vertex follow the mouse.
void Editor::VertexMovePreview(TGn mouse) {
    if (!IsIndex(click.PickIndex, click.WorkPixels.size())) return;
    VertexMoveLines();
    click.RubberEnd = mouse;
    VertexMoveLines();
}

}  // namespace travik
