// The aids of digitizing: composing an object from existing pickets, removing the last
// digitized point, showing every picket of the map, and the temporary boundary line.
#include "editor/Create.h"
#include "editor/Editor.h"
#include "model/MapDocument.h"
#include "model/HitTest.h"
#include "model/Objects.h"
#include "model/View.h"
#include "platform/Canvas.h"

namespace travik {

namespace {

constexpr TColor kRed = 0x000000FF;
constexpr TColor kBlue = 0x00FF0000;

}  // namespace

void Editor::SostObjMenuClick() {
    if (ws.sel.CurrentSemCode == -1) {
        dialogs.ShowMessage("Присвойте семантику!");
        return;
    }
    if (ws.sel.CurrentLayer == -1) {
        dialogs.ShowMessage("Укажите слой!");
        return;
    }
    if (canvas_) canvas_->SetPenStyle(PenStyle::Solid);
    ResetModes();
    modes.ComposeMode = true;
    click.ClickCount = 0;
    ws.sel.CurrentFigure = FigureNone;
    ws.sel.CurrentStartNode = -1;
    ws.sel.CurrentEndNode = -1;
    click.ClickPixels.clear();
    click.ClickWorld.clear();
    ui.Prompt("Укажите пикет.");
}

// Row 10: each press takes the picket under it; the right press finishes.
bool Editor::RowCompose(MouseButton b) {
    if (!modes.ComposeMode) return false;
    if (b == MouseButton::Right && click.ClickCount > 0) {
        FinishCompose();
        return true;
    }
    TGn at{click.ClickX, click.ClickY};
    const ObjectHit picket = FindVertexAt(ws, at);
    if (!picket) {
        dialogs.ShowMessage("Точка не найдена");
        return true;
    }
    click.ClickX = at.x;
    click.ClickY = at.y;
    if (canvas_) {
        canvas_->SetPenMode(PenMode::Copy);
        canvas_->SetPenColor(kBlue);
        if (click.ClickCount == 0) {
            MarkCircle(*canvas_, at, 2);
        } else {
            const TGn from = click.ClickPixels[click.ClickCount - 1];
            canvas_->MoveTo(from.x, from.y);
            canvas_->LineTo(at.x, at.y);
        }
    }
    AppendClickPoint(at, {picket.X, picket.Y});
    ui.Repaint();
    return true;
}

void Editor::FinishCompose() {
    ws.sel.CurrentKind = dialogs.AskObjectType().area ? KindArea : KindLine;
    TDn points(click.ClickWorld.begin(), click.ClickWorld.begin() + click.ClickCount);
    if (ws.sel.CurrentKind == KindArea) points.back() = points.front();
    const bool contour = IsContourCode(ws.sel.CurrentSemCode);
    const double elevation = contour ? AskContourElevation() : 0;
    EditStepScope step(ws.map, "Создать объект");
    TObj& obj = CreateObjectFromPoints(ws, points);
    ui.MapChanged();
    if (contour) obj.Elevation = elevation;
    modes.ComposeMode = false;
    ui.EnableObjectCommands(false);
    ShowLengthAndArea(obj);
    ui.Prompt("");
    click.ClickCount = 0;
    click.ClickPixels.clear();
    click.ClickWorld.clear();
    // The blue lines of composing stand for the object until the next redraw.
}

void Editor::DelLastPiketClick() {
    // Only points being digitized can be taken back; other modes' counters are not
    // points of ClickPixels.
    if (!modes.CreateMode) return;
    // A traced stretch goes back whole, as it came.
    int count = 1;
    if (!trace_.stretches.empty() && trace_.stretches.back().end == click.ClickCount) {
        count = trace_.stretches.back().size;
        trace_.stretches.pop_back();
    }
    for (int i = 0; i < count && modes.CreateMode; ++i) TakeBackLastPoint();
}

void Editor::TakeBackLastPoint() {
    if (canvas_) {
        // The rubber pen of digitizing, whatever was drawn since the last mouse move.
        canvas_->SetPenMode(PenMode::NotXor);
        canvas_->SetPenColor(kBlue);
        canvas_->SetPenWidth(1);
        canvas_->SetPenStyle(PenStyle::Solid);
        canvas_->MoveTo(click.ClickX, click.ClickY);
        canvas_->LineTo(click.RubberEnd.x, click.RubberEnd.y);
    }
    --click.ClickCount;
    if (click.ClickCount <= 0) {
        if (canvas_) canvas_->SetPenMode(PenMode::Copy);
        dialogs.ShowInformation("Удалены все точки.");  // what was asked for, no failure
        click.ClickCount = 0;
        click.ClickPixels.clear();
        click.ClickWorld.clear();
        modes.CreateMode = false;
        ui.Repaint();
        return;
    }
    const int n = click.ClickCount;
    const TGn last = click.ClickPixels[n - 1];
    click.ClickX = last.x;
    click.ClickY = last.y;
    if (canvas_ && n < static_cast<int>(click.ClickPixels.size())) {
        const TGn removed = click.ClickPixels[n];
        canvas_->MoveTo(last.x, last.y);
        canvas_->LineTo(removed.x, removed.y);
    }
    if (canvas_) canvas_->SetPenMode(PenMode::Copy);
    click.RubberEnd = last;
    click.AnchorPixel = last;
    click.ClickPixels.resize(n);
    click.ClickWorld.resize(n);
    ui.Repaint();
}

void Editor::PiketButtonClick() {
    ui.SetCursor(UiCursor::HourGlass);
    if (canvas_) {
        canvas_->SetPenMode(PenMode::Copy);
        canvas_->SetPenColor(kRed);
        canvas_->SetPenStyle(PenStyle::Solid);
        canvas_->SetPenWidth(1);
        const ScreenMapper toScreen(ws.view);
        for (const auto& obj : ws.map.ObjectList)
            for (const TXY& v : obj->Vertices) MarkCircle(*canvas_, toScreen(v), 2);
    }
    ui.SetCursor(UiCursor::Default);
    ui.Repaint();
}

void Editor::GranLineButtonClick() {
    ResetModes();
    modes.BoundaryLineMode = true;
    click.ClickCount = 0;
}

// Row 27: the boundary line exists only as the rubber segments left on the picture.
bool Editor::RowBoundaryLine(MouseButton b) {
    if (!modes.BoundaryLineMode) return false;
    if (b == MouseButton::Right && click.ClickCount > 0) {
        modes.BoundaryLineMode = false;
        click.ClickPixels.clear();
        return true;
    }
    click.ClickPixels.resize(click.ClickCount);
    click.ClickPixels.push_back({click.ClickX, click.ClickY});
    ++click.ClickCount;
    return true;
}

}  // namespace travik
