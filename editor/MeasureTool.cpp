// The coordinates and distances tool: each press shows the point's coordinates (plane
// rectangular, or geographic from the orientation's axial meridian), the distance from the
// previous point and the running sum; a right press closes the outline and shows its area.
#include <algorithm>
#include <cmath>

#include "editor/Create.h"
#include "editor/EditSupport.h"
#include "editor/Editor.h"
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

}  // namespace

void Editor::GeocordButtonClick() {
    if (modes.MeasureMode) {
        ui.SetButtonDown(UiButton::GeocordButton, false);
        EndMeasuring();
    } else {
        modes.MeasureMode = true;
        measure_.Clear();
        ui.SetButtonDown(UiButton::GeocordButton, true);
    }
    // A tool whose row comes before measuring's keeps taking the presses (digitizing passes
    // its vertices on, but not into the tool): its count is the points it has collected.
    if (armed_ == ArmedTool::None || armed_ > ArmedTool::Compose) click.ClickCount = 0;
    measure_.sum = 0;
    ui.Prompt("");
}

void Editor::PrecisionClick() { measure_.precision = !measure_.precision; }

// Row 12. The tool counts its own points; each one counted also steps ClickCount, the count
// the other rows read. A press of the object being digitized goes on past the creation row,
// but not into the tool: the tool's point would become a vertex of the new object and the
// new object's vertices would be measured.
bool Editor::RowMeasure(MouseButton b) {
    if (!modes.MeasureMode || Armed(ArmedTool::Create)) return false;
    if (ws.view.ViewScale <= 0) return true;  // no map shown: nothing to measure on
    if (b == MouseButton::Right && measure_.Count() > 0)
        MeasureArea();
    else
        MeasurePoint();
    return true;
}

void Editor::MeasurePoint() {
    TGn pixel{click.ClickX, click.ClickY};
    TXY world;
    if (measure_.precision) {
        const ObjectHit hit = FindVertexAt(ws, pixel);
        if (!hit) {
            // Not counted; the rubber line stays as it is shown and goes on from where it ends.
            dialogs.ShowMessage("Точка не найдена");
            return;
        }
        world = {hit.X, hit.Y};
        click.ClickX = pixel.x;
        click.ClickY = pixel.y;
    } else {
        world = ScreenToWorld(ws, pixel);
    }
    ++click.ClickCount;
    if (measure_.pixels.empty()) {
        measure_.pixels.resize(1);
        measure_.world.resize(1);
    }
    const int n = measure_.Count() + 1;
    if (canvas_ && n > 1)
        LayRubberSegment(*canvas_, measure_.pixels[n - 1], measure_.rubberTo, pixel);
    measure_.rubberTo = pixel;
    measure_.pixels.push_back(pixel);
    measure_.world.push_back(world);
    measure_.lastGround = world;

    std::string text;
    if (ws.view.CoordKind == 1) {
        text = "X=" + Fixed(world.X, 8, 2) + " Y=" + Fixed(world.Y, 9, 2);
    } else {
        const GeodeticBl bl = GaussToGeodetic(world.X, world.Y - kFalseEasting);
        const double L = bl.l + ws.view.AxialMeridian;
        text = "B=" + DmsText(bl.B) + "  L=" + DmsText(L);
        // The point is kept with its full easting, the zone number in front.
        const double zone = std::trunc(ws.view.AxialMeridian * 180 / kPi / 6) + 1;
        measure_.world[n].Y = zone * kZonePrefix + world.Y;
    }
    if (n > 1) {
        const TXY& a = measure_.world[n - 1];
        const TXY& c = measure_.world[n];
        const double d = std::hypot(c.X - a.X, c.Y - a.Y);
        measure_.sum += d;
        text += "  L=" + Fixed(d, 10, 1) + " м." + " Сумма=" + Fixed(measure_.sum, 10, 1) + " м.";
    }
    ui.Prompt(text);
}

// The last point is replaced by the first (the operator normally presses it on the first
// one), the enclosed area is shown, and the measured lines leave the picture.
void Editor::MeasureArea() {
    const int n = measure_.Count();
    std::vector<TXY>& w = measure_.world;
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
    ui.Prompt("Площадь=" + Fixed(k, 10, 2) + " кв.км  =" + Fixed(h, 10, 2) + " га");
    ui.SetStatus1(5, "");
    modes.MeasureMode = false;
    ui.SetButtonDown(UiButton::GeocordButton, false);
    // The rubber line hangs where the mouse left it; the right press may be elsewhere.
    TakeOffMeasuredLines();
    ui.Repaint();
    measure_.Clear();
    click.ClickCount = 0;
}

void Editor::TakeOffMeasuredLines() {
    const int n = measure_.Count();
    if (!canvas_ || n < 1) return;
    const std::vector<TGn>& p = measure_.pixels;
    canvas_->SetPenWidth(1);
    canvas_->SetPenColor(kMeasureColor);
    canvas_->SetPenMode(PenMode::NotXor);
    canvas_->MoveTo(p[n].x, p[n].y);
    canvas_->LineTo(measure_.rubberTo.x, measure_.rubberTo.y);
    const int from = std::clamp(measure_.shownFrom, 1, n);
    if (n > from) canvas_->Polyline(std::span<const TGn>(p.data() + from, n - from + 1));
    canvas_->SetPenMode(PenMode::Copy);
}

void Editor::EndMeasuring() {
    if (!modes.MeasureMode) return;
    modes.MeasureMode = false;
    TakeOffMeasuredLines();
    measure_.Clear();
    ui.Repaint();
}

void Editor::PictureDrawnAnew() {
    // The same for a name being placed: its lines went with the picture.
    if (Armed(ArmedTool::NameCreate) && names_.newName && !names_.pixels.empty() &&
        names_.pixels.size() == names_.newName->Points.size()) {
        names_.shownFrom = names_.pixels.size() - 1;
        names_.pixels.back() = WorldToScreen(ws.view, names_.newName->Points.back());
        names_.rubberTo = names_.pixels.back();
    }
    const int n = measure_.Count();
    if (!modes.MeasureMode || n < 1) return;
    // What is laid from here on starts at the last point, where the view now shows it
    // ("Уменьшить" changes the view), with no rubber line hanging yet.
    measure_.shownFrom = n;
    measure_.pixels[n] = WorldToScreen(ws, measure_.lastGround);
    measure_.rubberTo = measure_.pixels[n];
}

}  // namespace travik
