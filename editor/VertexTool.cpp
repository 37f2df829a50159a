// The vertex tools on the found object: "Переместить точку" picks a vertex and places it
// where the next press is, its two segments following the mouse; "Удалить точку" takes
// away the vertex pressed.
#include "editor/VertexTool.h"

#include "editor/EditSupport.h"
#include "editor/Snap.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

void VertexTool::MovPoinButtonClick() {
    ctx.ResetModes();
    if (ctx.canvas) ctx.canvas->SetPenWidth(1);
    ctx.TogglePen();
    ctx.MarkCurrent();
    ctx.Arm(ArmedTool::VertexMove);
    ctx.editState = Idle;
}

void VertexTool::DelPointButtonClick() {
    ctx.ResetModes();
    ctx.TogglePen();
    ctx.MarkCurrent();
    ctx.Arm(ArmedTool::VertexDelete);
}

bool VertexTool::OnPress(const Press&) {
    if (!ctx.Armed(ArmedTool::VertexMove)) return false;
    const TGn press{ctx.click.ClickX, ctx.click.ClickY};
    if (ctx.editState == VertexPicked) {
        // The rubber segments go first: they end where the last move left them.
        ctx.click.RubberEnd = ctx.click.RubberShown;
        VertexMoveLines();
        if (TObj* obj = ctx.ws.map.CurrentObject;
            obj && IsIndex(ctx.click.PickIndex, obj->Vertices.size())) {
            EraseObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
            EditStepScope step(ctx.ws.map, "Переместить точку");
            MoveVertex(ctx.ws, ctx.click.PickIndex, press, snap_.ExactGround(press));
            PaintObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
            ctx.ui.MapChanged();
        }
        ctx.ws.map.PointList.clear();
        ctx.Disarm(ArmedTool::VertexMove);
        ctx.editState = Idle;
        ctx.EndEdit();
        ctx.ui.Repaint();
        return true;
    }
    ctx.click.PickIndex = -1;
    ctx.editState = Idle;
    ctx.click.WorkPixels = ctx.ws.map.PointList;
    const int i = PickLastVertex(ctx.click.WorkPixels, press);
    if (i < 0) {
        ctx.dialogs.ShowMessage(kNoVertex);
        return true;
    }
    ctx.click.PickIndex = i;
    ctx.editState = VertexPicked;
    // The segments start out on the picked vertex's own edges (ending at the press), so
    // that the first move has lines to take away.
    VertexMoveLines();
    return true;
}

bool VertexTool::DeletePress(const Press&) {
    if (!ctx.Armed(ArmedTool::VertexDelete)) return false;
    const TGn press{ctx.click.ClickX, ctx.click.ClickY};
    TObj* obj = ctx.ws.map.CurrentObject;
    // Looked for before the object is erased, so that a miss leaves it on the picture.
    if (obj == nullptr || PickFirstVertex(ctx.ws.map.PointList, press) < 0) {
        ctx.dialogs.ShowMessage(kNoVertex);
        return true;
    }
    EraseObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
    EditStepScope step(ctx.ws.map, "Удалить точку");
    if (DeleteVertexAt(ctx.ws, press) >= 0) ctx.ui.MapChanged();
    PaintObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
    ctx.Disarm(ArmedTool::VertexDelete);
    ctx.ui.Repaint();
    ctx.EndEdit();
    return true;
}

// The two segments at the picked vertex, from its neighbours (from the pick press where it
// has none) to RubberEnd, drawn in not-xor: drawn again they are gone.
void VertexTool::VertexMoveLines() {
    const TNn& w = ctx.click.WorkPixels;
    const int i = ctx.click.PickIndex;
    if (ctx.canvas == nullptr || !IsIndex(i, w.size())) return;
    const TGn before = i > 0 ? w[static_cast<size_t>(i) - 1] : ctx.click.AnchorPixel;
    const TGn after =
        static_cast<size_t>(i) + 1 < w.size() ? w[static_cast<size_t>(i) + 1] : ctx.click.AnchorPixel;
    ctx.canvas->SetPenMode(PenMode::NotXor);
    ctx.canvas->MoveTo(before.x, before.y);
    ctx.canvas->LineTo(ctx.click.RubberEnd.x, ctx.click.RubberEnd.y);
    // Both lines run to the same end; one drawn twice in not-xor would not show at all.
    if (after != before) {
        ctx.canvas->MoveTo(after.x, after.y);
        ctx.canvas->LineTo(ctx.click.RubberEnd.x, ctx.click.RubberEnd.y);
    }
    ctx.canvas->SetPenMode(PenMode::Copy);
}

// Mouse move step 4: the two segments at the picked vertex follow the mouse.
void VertexTool::OnMove(TGn mouse) {
    if (!ctx.Armed(ArmedTool::VertexMove) || ctx.editState != VertexPicked) return;
    if (!IsIndex(ctx.click.PickIndex, ctx.click.WorkPixels.size())) return;
    VertexMoveLines();
    ctx.click.RubberEnd = mouse;
    VertexMoveLines();
}

}  // namespace travik
