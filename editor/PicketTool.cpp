// The aids of digitizing that work on the map's pickets: composing an object from existing
// pickets, and showing every picket of the map.
#include "editor/PicketTool.h"

#include "editor/Create.h"
#include "model/MapDocument.h"
#include "model/HitTest.h"
#include "model/Objects.h"
#include "model/View.h"
#include "platform/Canvas.h"

namespace travik {

namespace {

// Builds a new object out of vertices already on the map, and circles those vertices on request.
// The menu command checks semantics and layer, then arms the compose mode with an empty point
// list. OnPress extends the pixel and ground lists in step with the shared press count, and
// FinishCompose turns the counted ground points into an object. Both ways out of FinishCompose
// disarm the mode and empty the lists.
constexpr TColor kRed = 0x000000FF;
constexpr TColor kBlue = 0x00FF0000;

}  // namespace

void PicketTool::SostObjMenuClick() {
    // Both checks come before ResetModes, so a refusal leaves the armed tool and the points in
    // hand untouched.
    if (ctx.ws.sel.CurrentSemCode == -1) {
        ctx.dialogs.ShowMessage("Присвойте семантику!");
        return;
    }
    if (ctx.ws.sel.CurrentLayer == -1) {
        ctx.dialogs.ShowMessage("Укажите слой!");
        return;
    }
    if (ctx.canvas) ctx.canvas->SetPenStyle(PenStyle::Solid);
    ctx.ResetModes();
    ctx.Arm(ArmedTool::Compose);
    presses_.Reset();
    ctx.ws.sel.CurrentFigure = FigureNone;
    ctx.ws.sel.CurrentStartNode = -1;
    ctx.ws.sel.CurrentEndNode = -1;
    ctx.click.ClickPixels.clear();
    ctx.click.ClickWorld.clear();
    ctx.ui.Prompt("Укажите пикет.");
}

// Row 10: each press takes the picket under it; the right press finishes.
bool PicketTool::OnPress(const Press& press) {
    if (!ctx.Armed(ArmedTool::Compose)) return false;
    // With nothing taken yet, a right press falls through and picks a picket like a left one, so
    // FinishCompose has at least one point.
    if (press.button == MouseButton::Right && presses_.Value() > 0) {
        FinishCompose();
        return true;
    }
    TGn at{ctx.click.ClickX, ctx.click.ClickY};
    const ObjectHit picket = FindVertexAt(ctx.ws, at);
    // A miss uses up the press but keeps the mode and the pickets taken so far.
    if (!picket) {
        ctx.dialogs.ShowMessage("Точка не найдена");
        return true;
    }
    ctx.click.ClickX = at.x;
    ctx.click.ClickY = at.y;
    if (ctx.canvas) {
        ctx.canvas->SetPenMode(PenMode::Copy);
        ctx.canvas->SetPenColor(kBlue);
        if (presses_.Value() == 0) {
            MarkCircle(*ctx.canvas, at, 2);
        } else {
            // Drawn before the append, while the count still excludes this picket: with two taken,
            // the line starts at ClickPixels[1].
            const TGn from = ctx.click.ClickPixels[presses_.Value() - 1];
            ctx.canvas->MoveTo(from.x, from.y);
            ctx.canvas->LineTo(at.x, at.y);
        }
    }
    // The ground position comes from the picket found, not from the pixel, so no screen rounding
    // enters the new object.
    AppendClickPoint(ctx.click, presses_, at, {picket.X, picket.Y});
    ctx.ui.Repaint();
    return true;
}

void PicketTool::FinishCompose() {
    ctx.ws.sel.CurrentKind = ctx.dialogs.AskObjectType().area ? KindArea : KindLine;
    TDn points(ctx.click.ClickWorld.begin(), ctx.click.ClickWorld.begin() + presses_.Value());
    if (ctx.ws.sel.CurrentKind == KindArea) CloseAreaRing(points, ctx.click.ClickPixels);
    const bool contour = IsContourCode(ctx.ws.sel.CurrentSemCode);
    // Other codes get 0.0, so an empty value can only mean the elevation question was cancelled.
    const std::optional<double> elevation = contour ? AskContourElevation(ctx.dialogs) : 0.0;
    if (!elevation) {
        // Cancelled: nothing is composed; the blue lines go with the next redraw.
        ctx.Disarm(ArmedTool::Compose);
        ctx.ui.Prompt("");
        presses_.Reset();
        ctx.click.ClickPixels.clear();
        ctx.click.ClickWorld.clear();
        return;
    }
    // Opened after the cancel exit, so a cancelled compose opens no edit step; the elevation set
    // below still falls inside it.
    EditStepScope step(ctx.ws.map, "Создать объект");
    TObj& obj = CreateObjectFromPoints(ctx.ws, points);
    ctx.ui.MapChanged();
    if (contour) obj.Elevation = *elevation;
    ctx.Disarm(ArmedTool::Compose);
    ctx.ui.EnableObjectCommands(false);
    ShowLengthAndArea(ctx, obj);
    ctx.ui.Prompt("");
    presses_.Reset();
    ctx.click.ClickPixels.clear();
    ctx.click.ClickWorld.clear();
    // The blue lines of composing stand for the object until the next redraw.
}

void PicketTool::PiketButtonClick() {
    ctx.ui.SetCursor(UiCursor::HourGlass);
    if (ctx.canvas) {
        ctx.canvas->SetPenMode(PenMode::Copy);
        ctx.canvas->SetPenColor(kRed);
        ctx.canvas->SetPenStyle(PenStyle::Solid);
        ctx.canvas->SetPenWidth(1);
        const ScreenMapper toScreen(ctx.ws.view);
        // A position shared by several objects is circled once for each.
        for (const auto& obj : ctx.ws.map.ObjectList)
            for (const TXY& v : obj->Vertices) MarkCircle(*ctx.canvas, toScreen(v), 2);
    }
    ctx.ui.SetCursor(UiCursor::Default);
    ctx.ui.Repaint();
}

}  // namespace travik
