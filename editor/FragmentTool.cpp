// The fragment tools on the found object: "Удалить фрагмент" takes away the stretch
// between two vertices pressed, "Вставить фрагмент" puts new points between two vertices,
// and "Разделить объект" cuts the object at the vertex pressed.
#include <algorithm>

#include "editor/Create.h"
#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/View.h"

namespace travik {

void Editor::UdlineClick() {
    ResetModes();
    ctx_.TogglePen();
    ctx_.MarkCurrent();
    Arm(ArmedTool::FragmentDelete);
    presses_.Reset();
    ui.Prompt("Укажите первую точку.");
}

void Editor::IsertFagmBittonClick() {
    ResetModes();
    modes.FindMode = false;
    ctx_.StopBlinking();
    ui.SetButtonDown(UiButton::FindButton, false);
    click.WorkPixels = ws.map.PointList;
    if (canvas_) {
        canvas_->SetPenWidth(1);
        TogglePenColor(*canvas_);
        canvas_->SetPenMode(PenMode::Copy);
        MarkPixels(*canvas_, click.WorkPixels, 1);
    }
    ui.Prompt("Укажите начальную точку.");
    Arm(ArmedTool::FragmentInsert);
    EditState = InsertAwaitStart;
    click.ClickPixels.assign(1, TGn{});
}

void Editor::DivideButtonClick() {
    modes.FindMode = false;
    Disarm(ArmedTool::ObjectMove);
    Disarm(ArmedTool::VertexDelete);
    Disarm(ArmedTool::FragmentDelete);
    modes.RotateMode = false;
    ctx_.StopBlinking();
    if (canvas_) canvas_->SetPenWidth(1);
    ctx_.TogglePen();
    ctx_.MarkCurrent();
    modes.DivideMode = true;
}

// Row 16: the two vertices that stay; at least two must lie between them.
bool Editor::RowFragmentDelete(MouseButton) {
    if (!Armed(ArmedTool::FragmentDelete)) return false;
    if (presses_.Value() == 1) return false;
    if (presses_.Value() != 0 && presses_.Value() != 2) return true;
    const TGn press{click.ClickX, click.ClickY};
    const int i = PickFirstVertex(ws.map.PointList, press);
    if (i < 0) {
        dialogs.ShowMessage(kNoVertex);
        return true;
    }
    if (presses_.Value() == 0) {
        click.PickIndex = i;
        presses_.Set(2);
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
        Disarm(ArmedTool::FragmentDelete);
        presses_.Reset();
        ui.EnableObjectCommands(false);
        return true;
    }
    EraseObject(canvas_, ws, *obj, pictures_);
    EditStepScope step(ws.map, "Удалить фрагмент");
    if (DeleteFragment(ws.map, click.PickIndex, i)) ui.MapChanged();
    PaintObject(canvas_, ws, *obj, pictures_);
    Disarm(ArmedTool::FragmentDelete);
    presses_.Reset();
    ui.EnableObjectCommands(false);
    ui.Repaint();
    ctx_.StopBlinking();
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    ui.Prompt("");
    return true;
}

// Row 17: the start vertex, then new points, then a right press on the end vertex.
bool Editor::RowFragmentInsert(MouseButton b) {
    if (!Armed(ArmedTool::FragmentInsert)) return false;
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
        presses_.Reset();
        click.ClickPixels.assign(1, start);
        fragment_.rubberTo = start;  // the rubber line starts on the vertex, not the press
        return true;
    }
    if (EditState != InsertCollect) return false;

    // The shared press count decides what a right press does; the points are the tool's,
    // one after another whatever the measuring tool armed meanwhile did to the count.
    if (b != MouseButton::Right || presses_.Value() <= 0) {
        presses_.Step();
        if (canvas_)
            LayRubberSegment(*canvas_, click.ClickPixels.back(), fragment_.rubberTo, press);
        click.ClickPixels.push_back(press);
        fragment_.rubberTo = press;
        return true;
    }
    const int e = PickFirstVertex(click.WorkPixels, press);
    if (e < 0) {
        dialogs.ShowMessage(kNoVertex);
        return true;
    }
    if (TObj* obj = ws.map.CurrentObject) {
        const TNn fragment = click.ClickPixels;
        // The rubber segments through the new points, and the last one to where the mouse
        // left it, go with the old shape.
        EraseDigitizedOutline(ctx_, static_cast<int>(fragment.size()), fragment_.rubberTo);
        EraseObject(canvas_, ws, *obj, pictures_);
        EditStepScope step(ws.map, "Вставить фрагмент");
        if (InsertFragment(ws, click.PickIndex, e, fragment)) ui.MapChanged();
        PaintObject(canvas_, ws, *obj, pictures_);
    }
    ws.map.PointList.clear();
    Disarm(ArmedTool::FragmentInsert);
    presses_.Reset();
    EditState = Idle;
    ui.EnableObjectCommands(false);
    ui.Repaint();
    ui.Prompt("");
    click.ClickPixels.clear();
    return true;
}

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

}  // namespace travik
