// The presses of the editing operations on the found object (move a vertex, divide,
// delete and insert a fragment, delete a vertex, move or copy the object) and the
// feedback drawn while the mouse moves during them. The turn has a file of its own.
#include <algorithm>

#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

// Row 15: the object is cut at the picked vertex; the second part becomes current.
bool Editor::RowDivide(MouseButton) {
    if (!modes.DivideMode) return false;
    const TGn press{click.ClickX, click.ClickY};
    TObj* obj = ws.map.CurrentObject;
    const int i = obj ? PickFirstVertex(ws.map.PointList, press) : -1;
    if (i < 0 || !IsIndex(i, obj->Vertices.size())) {
        dialogs.ShowMessage(kNoVertex);
        return true;
    }
    EraseObject(canvas_, ws, *obj, pictures_);
    EditStepScope step(ws.map, "Разделить объект");
    std::optional<SplitRest> rest = SplitFirstStep(ws.map, i);
    PaintObject(canvas_, ws, *obj, pictures_);
    if (rest) {
        // The second part is made in the first one's semantics and style, through the
        // current selection as a new object would be.
        Selection& sel = ws.sel;
        sel.CurrentSemCode = obj->SemCode;
        sel.CurrentKind = obj->Kind;
        sel.SetCurrentStyle(obj->Style());
        auto part = SplitPartLike(*obj);
        part->SemCode = sel.CurrentSemCode;
        part->Kind = sel.CurrentKind;
        part->Style() = sel.CurrentStyle();
        TObj& second = SplitSecondStep(ws.map, std::move(part), std::move(*rest));
        PaintObject(canvas_, ws, second, pictures_);
        sel.CurrentSemCode = -1;
        ui.MapChanged();
    }
    modes.DivideMode = false;
    ui.EnableObjectCommands(false);
    click.WorkPixels.clear();
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    return true;
}

// Row 16: the two vertices that stay; at least two must lie between them.
bool Editor::RowFragmentDelete(MouseButton) {
    if (!modes.FragmentDeleteMode) return false;
    if (click.ClickCount == 1) return false;
    if (click.ClickCount != 0 && click.ClickCount != 2) return true;
    const TGn press{click.ClickX, click.ClickY};
    const int i = PickFirstVertex(ws.map.PointList, press);
    if (i < 0) {
        dialogs.ShowMessage(kNoVertex);
        return true;
    }
    if (click.ClickCount == 0) {
        click.PickIndex = i;
        click.ClickCount = 2;
        if (canvas_) {
            canvas_->SetPenMode(PenMode::Copy);
            MarkPixel(*canvas_, ws.map.PointList[static_cast<size_t>(i)], 2);
        }
        ui.Prompt("Укажите вторую точку.");
        return true;
    }

    const int lo = std::min(click.PickIndex, i), hi = std::max(click.PickIndex, i);
    TObj* obj = ws.map.CurrentObject;
    if (hi - lo < 3 || obj == nullptr) {
        // Refused before anything is erased, so the object stays on the picture.
        dialogs.ShowMessage("Этот фрагмент удалить нельзя");
        ui.Prompt("");
        modes.FragmentDeleteMode = false;
        click.ClickCount = 0;
        ui.EnableObjectCommands(false);
        return true;
    }
    EraseObject(canvas_, ws, *obj, pictures_);
    EditStepScope step(ws.map, "Удалить фрагмент");
    if (DeleteFragment(ws.map, click.PickIndex, i)) ui.MapChanged();
    PaintObject(canvas_, ws, *obj, pictures_);
    modes.FragmentDeleteMode = false;
    click.ClickCount = 0;
    ui.EnableObjectCommands(false);
    ui.Repaint();
    StopBlinking();
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    ui.Prompt("");
    return true;
}

// Row 17: the start vertex, then new points, then a right press on the end vertex.
bool Editor::RowFragmentInsert(MouseButton b) {
    if (!modes.FragmentInsertMode) return false;
    const TGn press{click.ClickX, click.ClickY};
    if (EditState == InsertAwaitStart) {
        const int s = PickFirstVertex(click.WorkPixels, press);
        if (s < 0) {
            dialogs.ShowMessage(kNoVertex);
            return true;
        }
        const TGn start = click.WorkPixels[static_cast<size_t>(s)];
        click.PickIndex = s;
        EditState = InsertCollect;
        if (canvas_) {
            canvas_->SetPenMode(PenMode::Copy);
            MarkPixel(*canvas_, start, 2);
        }
        ui.Prompt("Укажите новые точки");
        click.ClickCount = 0;
        click.ClickPixels.assign(1, start);
        return true;
    }
    if (EditState != InsertCollect) return false;

    if (b != MouseButton::Right || click.ClickCount <= 0) {
        ++click.ClickCount;
        click.ClickPixels.resize(static_cast<size_t>(click.ClickCount) + 1);
        click.ClickPixels[static_cast<size_t>(click.ClickCount)] = press;
        return true;
    }
    const int e = PickFirstVertex(click.WorkPixels, press);
    if (e < 0) {
        dialogs.ShowMessage(kNoVertex);
        return true;
    }
    if (TObj* obj = ws.map.CurrentObject) {
        const size_t n =
            std::min(click.ClickPixels.size(), static_cast<size_t>(click.ClickCount) + 1);
        const TNn fragment(click.ClickPixels.begin(),
                           click.ClickPixels.begin() + static_cast<long>(n));
        // The rubber segments through the new points, and the last one to where the mouse
        // was, go with the old shape.
        EraseDigitizedOutline(static_cast<int>(n), rubberShown_);
        EraseObject(canvas_, ws, *obj, pictures_);
        EditStepScope step(ws.map, "Вставить фрагмент");
        if (InsertFragment(ws, click.PickIndex, e, fragment)) ui.MapChanged();
        PaintObject(canvas_, ws, *obj, pictures_);
    }
    ws.map.PointList.clear();
    modes.FragmentInsertMode = false;
    click.ClickCount = 0;
    EditState = Idle;
    ui.EnableObjectCommands(false);
    ui.Repaint();
    ui.Prompt("");
    click.ClickPixels.clear();
    return true;
}

// Row 19: the drop. A move takes the object to the outline; a parallel copy leaves it
// and makes a displaced copy there.
bool Editor::RowObjectDrop(MouseButton) {
    if (!modes.ObjectMoveMode || click.ClickCount != 1) return false;
    modes.ObjectMoveMode = false;
    const TGn press{click.ClickX, click.ClickY};
    TNn& points = ws.map.PointList;
    TObj* obj = ws.map.CurrentObject;
    const bool picked = IsIndex(click.PickIndex, points.size());
    // The drag outline is still on the picture where PointList now lies.
    if (canvas_ && picked) DrawDragOutline(*canvas_, points);
    if (modes.ParallelMode) {
        if (obj && picked && parallel_.source.Source == obj) {
            const TXY at = ScreenToWorld(ws, points[static_cast<size_t>(click.PickIndex)]);
            EditStepScope step(ws.map, "Параллельный");
            TObj& copy = ParallelSecondStep(ws.map, parallel_.source, at.X - parallel_.start.X,
                                            at.Y - parallel_.start.Y);
            PaintObject(canvas_, ws, copy, pictures_);
            ui.MapChanged();
        }
        parallel_.source = {};
        modes.ParallelMode = false;
    } else if (obj && picked) {
        EraseObject(canvas_, ws, *obj, pictures_);
        EditStepScope step(ws.map, "Переместить объект");
        MoveObject(ws, click.PickIndex, press);
        PaintObject(canvas_, ws, *obj, pictures_);
        ui.MapChanged();
    }
    ui.EnableObjectCommands(false);
    ui.Repaint();
    StopBlinking();
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    ui.Prompt("");
    return true;
}

// Row 20: the vertex by which the object is dragged.
bool Editor::RowObjectPick(MouseButton) {
    if (!modes.ObjectMoveMode || click.ClickCount != 0) return false;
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
    if (modes.ParallelMode) {
        const TObj* obj = ws.map.CurrentObject;
        if (std::optional<ParallelSource> source = ParallelFirstStep(ws.map)) {
            parallel_.source = std::move(*source);
            parallel_.start = IsIndex(i, obj->Vertices.size()) ? obj->Vertices[static_cast<size_t>(i)]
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
