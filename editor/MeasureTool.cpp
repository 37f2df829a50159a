// The coordinates and distances tool: each press shows the point's coordinates (plane
// rectangular, or geographic from the orientation's axial meridian), the distance from the
// previous point and the running sum; a right press closes the outline and shows its area.
#include "editor/MeasureTool.h"

#include <algorithm>
#include <cmath>

#include "editor/Create.h"
#include "editor/EditSupport.h"
#include "geodesy/Angles.h"
#include "geodesy/GaussKruger.h"
#include "model/HitTest.h"
#include "model/View.h"
#include "platform/Canvas.h"

namespace travik {

namespace {

constexpr double kZonePrefix = 1000000;
constexpr TColor kMeasureColor = 0x00FF0000;

// Degrees, minutes and seconds as the tool shows an angle.
std::string DmsText(double radians) {
    const Dms d = RadiansToDms(radians);
    return Fixed(d.Degrees, 2, 0) + " " + Fixed(d.Minutes, 2, 0) + " " + Fixed(d.Seconds, 3, 1);
}

// The tools whose rows come before measuring's keep taking the presses while it is on
// (digitizing passes its vertices on, but not into the tool): their count is the points
// they have collected.
bool RowComesBeforeMeasuring(ArmedTool t) {
    switch (t) {
        case ArmedTool::CharsCorrect:
        case ArmedTool::CharsDelete:
        case ArmedTool::CharsPlace:
        case ArmedTool::Create:
        case ArmedTool::NodeCreate:
        case ArmedTool::TieEnd:
        case ArmedTool::ControlPoint:
        case ArmedTool::Compose:
            return true;
        default:
            return false;
    }
}

}  // namespace

void MeasureTool::GeocordButtonClick() {
    if (ctx.modes.MeasureMode) {
        ctx.ui.SetButtonDown(UiButton::GeocordButton, false);
        Cancel();
    } else {
        ctx.modes.MeasureMode = true;
        Clear();
        ctx.ui.SetButtonDown(UiButton::GeocordButton, true);
    }
    if (!RowComesBeforeMeasuring(ctx.armed)) presses_.Reset();
    sum_ = 0;
    ctx.ui.Prompt("");
    // A length or area shown before (an object made or found) is not what is measured now.
    ctx.ui.SetStatus1(5, "");
}

// The tool counts its own points; each one counted also steps the press count, the count the
// other rows read.
bool MeasureTool::OnPress(const Press& press) {
    if (!ctx.modes.MeasureMode || ctx.Armed(ArmedTool::Create)) return false;
    if (ctx.ws.view.ViewScale <= 0) return true;  // no map shown: nothing to measure on
    if (press.button == MouseButton::Right && Count() > 0)
        MeasureArea();
    else
        MeasurePoint(press);
    return true;
}

void MeasureTool::MeasurePoint(const Press& press) {
    Workspace& ws = ctx.ws;
    TGn pixel = press.pixel;
    TXY world;
    if (precision_) {
        const ObjectHit hit = FindVertexAt(ws, pixel);
        if (!hit) {
            // Not counted; the rubber line stays as it is shown and goes on from where it ends.
            ctx.dialogs.ShowMessage("Точка не найдена");
            return;
        }
        world = {hit.X, hit.Y};
        ctx.click.ClickX = pixel.x;
        ctx.click.ClickY = pixel.y;
    } else {
        world = press.ground;
    }
    presses_.Step();
    if (pixels_.empty()) {
        pixels_.resize(1);
        world_.resize(1);
    }
    const int n = Count() + 1;
    if (ctx.canvas && n > 1) LayRubberSegment(*ctx.canvas, pixels_[n - 1], rubberTo_, pixel);
    rubberTo_ = pixel;
    pixels_.push_back(pixel);
    world_.push_back(world);
    lastGround_ = world;

    std::string text;
    if (ws.view.CoordKind == 1) {
        text = "X=" + Fixed(world.X, 8, 2) + " Y=" + Fixed(world.Y, 9, 2);
    } else {
        const GeodeticBl bl = GaussToGeodetic(world.X, world.Y - kFalseEasting);
        const double L = bl.l + ws.view.AxialMeridian;
        text = "B=" + DmsText(bl.B) + "  L=" + DmsText(L);
        // The point is kept with its full easting, the zone number in front.
        const double zone = std::trunc(ws.view.AxialMeridian * 180 / kPi / 6) + 1;
        world_[n].Y = zone * kZonePrefix + world.Y;
    }
    if (n > 1) {
        const TXY& a = world_[n - 1];
        const TXY& c = world_[n];
        const double d = std::hypot(c.X - a.X, c.Y - a.Y);
        sum_ += d;
        text += "  L=" + Fixed(d, 10, 1) + " м." + " Сумма=" + Fixed(sum_, 10, 1) + " м.";
    }
    ctx.ui.Prompt(text);
}

// The last point is replaced by the first (the operator normally presses it on the first
// one), the enclosed area is shown, and the measured lines leave the picture.
void MeasureTool::MeasureArea() {
    const int n = Count();
    std::vector<TXY>& w = world_;
    w[n] = w[1];
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const int next = i == n ? 1 : i + 1;
        const int prev = i == 1 ? n : i - 1;
        sum += w[i].Y * (w[next].X - w[prev].X);
    }
    const double S = std::fabs(sum) / 2;
    const double h = S / 10000;
    const double k = h / 100;
    ctx.ui.Prompt("Площадь=" + Fixed(k, 10, 2) + " кв.км  =" + Fixed(h, 10, 2) + " га");
    ctx.ui.SetStatus1(5, "");
    ctx.modes.MeasureMode = false;
    ctx.ui.SetButtonDown(UiButton::GeocordButton, false);
    // The rubber line hangs where the mouse left it; the right press may be elsewhere.
    if (ctx.canvas) DrawOverlay(*ctx.canvas);
    ctx.ui.Repaint();
    Clear();
    presses_.Reset();
}

void MeasureTool::DrawOverlay(Canvas& canvas) {
    const int n = Count();
    if (n < 1) return;
    const std::vector<TGn>& p = pixels_;
    canvas.SetPenWidth(1);
    canvas.SetPenColor(kMeasureColor);
    canvas.SetPenMode(PenMode::NotXor);
    canvas.MoveTo(p[n].x, p[n].y);
    canvas.LineTo(rubberTo_.x, rubberTo_.y);
    const int from = std::clamp(shownFrom_, 1, n);
    if (n > from) canvas.Polyline(std::span<const TGn>(p.data() + from, n - from + 1));
    canvas.SetPenMode(PenMode::Copy);
}

void MeasureTool::Cancel() {
    if (!ctx.modes.MeasureMode) return;
    ctx.modes.MeasureMode = false;
    if (ctx.canvas) DrawOverlay(*ctx.canvas);
    Clear();
    ctx.ui.Repaint();
}

void MeasureTool::OnMove(TGn mouse) {
    if (ctx.modes.MeasureMode && Count() > 0) ctx.RubberLine(pixels_.back(), rubberTo_, mouse);
}

void MeasureTool::PictureDrawnAnew() {
    const int n = Count();
    if (!ctx.modes.MeasureMode || n < 1) return;
    // What is laid from here on starts at the last point, where the view now shows it
    // ("Уменьшить" changes the view), with no rubber line hanging yet.
    shownFrom_ = n;
    pixels_[n] = WorldToScreen(ctx.ws, lastGround_);
    rubberTo_ = pixels_[n];
}

}  // namespace travik
