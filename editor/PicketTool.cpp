// The aids of digitizing that work on the map's pickets: composing an object from existing
// pickets, and showing every picket of the map.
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
    Arm(ArmedTool::Compose);
    presses_.Reset();
    ws.sel.CurrentFigure = FigureNone;
    ws.sel.CurrentStartNode = -1;
    ws.sel.CurrentEndNode = -1;
    click.ClickPixels.clear();
    click.ClickWorld.clear();
    ui.Prompt("Укажите пикет.");
}

// Row 10: each press takes the picket under it; the right press finishes.
bool Editor::RowCompose(MouseButton b) {
    if (!Armed(ArmedTool::Compose)) return false;
    if (b == MouseButton::Right && presses_.Value() > 0) {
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
        if (presses_.Value() == 0) {
            MarkCircle(*canvas_, at, 2);
        } else {
            const TGn from = click.ClickPixels[presses_.Value() - 1];
            canvas_->MoveTo(from.x, from.y);
            canvas_->LineTo(at.x, at.y);
        }
    }
    AppendClickPoint(click, presses_, at, {picket.X, picket.Y});
    ui.Repaint();
    return true;
}

void Editor::FinishCompose() {
    ws.sel.CurrentKind = dialogs.AskObjectType().area ? KindArea : KindLine;
    TDn points(click.ClickWorld.begin(), click.ClickWorld.begin() + presses_.Value());
    if (ws.sel.CurrentKind == KindArea) CloseAreaRing(points, click.ClickPixels);
    const bool contour = IsContourCode(ws.sel.CurrentSemCode);
    const std::optional<double> elevation = contour ? AskContourElevation(dialogs) : 0.0;
    if (!elevation) {
        // Cancelled: nothing is composed; the blue lines go with the next redraw.
        Disarm(ArmedTool::Compose);
        ui.Prompt("");
        presses_.Reset();
        click.ClickPixels.clear();
        click.ClickWorld.clear();
        return;
    }
    EditStepScope step(ws.map, "Создать объект");
    TObj& obj = CreateObjectFromPoints(ws, points);
    ui.MapChanged();
    if (contour) obj.Elevation = *elevation;
    Disarm(ArmedTool::Compose);
    ui.EnableObjectCommands(false);
    ShowLengthAndArea(ctx_, obj);
    ui.Prompt("");
    presses_.Reset();
    click.ClickPixels.clear();
    click.ClickWorld.clear();
    // The blue lines of composing stand for the object until the next redraw.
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

}  // namespace travik
