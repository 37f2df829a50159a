// Tracing while digitizing: the press that follows the line drawn on the scan from the
// previous vertex and lays the traced stretch as vertices of the object.
#include "editor/CreateTool.h"

#include "editor/Create.h"
#include "geodesy/RasterTransform.h"
#include "model/View.h"
#include "platform/Canvas.h"

namespace travik {

// With "Трассировка" down over a raster, the press after the first point of a line or an
// area follows the drawn line from the previous vertex: the vertices of the traced path
// join the object, shown as the rubber line is. True when it did; false leaves the press
// to be a vertex of its own (no line joins the points, and the prompt says so).
bool CreateTool::TracePress(TGn press) {
    const int n = presses_.Value();
    if (!tracing_ || !ctx.ws.view.RasterMode || scan_.empty() || n < 1 ||
        n > static_cast<int>(ctx.click.ClickPixels.size()) ||
        (ctx.ws.sel.CurrentKind != KindLine && ctx.ws.sel.CurrentKind != KindArea))
        return false;
    // The scan is traced in its own pixels; the window shows them at its zoom and origin.
    const TGn shownFrom = ctx.click.ClickPixels[n - 1];
    const TGn from = ScanPixelAt(ctx.ws.view, shownFrom.x, shownFrom.y);
    const TGn to = ScanPixelAt(ctx.ws.view, press.x, press.y);
    const ScanPixels& scan = scan_;
    if (from.x < 0 || from.y < 0 || from.x >= scan.width || from.y >= scan.height ||
        to.x < 0 || to.y < 0 || to.x >= scan.width || to.y >= scan.height)
        return false;
    const TraceResult r = TraceLine(scan, {from.x, from.y}, {to.x, to.y});
    if (!r.Found || r.Path.size() < 2) {
        ctx.ui.Prompt(kTraceMissed);
        return false;
    }
    std::vector<TGn> shown;
    shown.reserve(r.Path.size());
    for (const auto& p : r.Path) shown.push_back(RasterToWindow(ctx.ws.view, p.u, p.v));
    if (ctx.canvas) {
        SetRubberPen(*ctx.canvas);
        // The rubber line to the press goes; the traced stretch is laid in its place.
        ctx.canvas->MoveTo(shownFrom.x, shownFrom.y);
        ctx.canvas->LineTo(ctx.click.RubberShown.x, ctx.click.RubberShown.y);
        ctx.canvas->MoveTo(shownFrom.x, shownFrom.y);
        for (size_t i = 1; i < shown.size(); ++i) ctx.canvas->LineTo(shown[i].x, shown[i].y);
        ctx.canvas->SetPenMode(PenMode::Copy);
    }
    for (size_t i = 1; i < r.Path.size(); ++i) {
        const GroundPoint g = RasterToGroundAt(ctx.ws.view.Orientation, r.Path[i].u, r.Path[i].v);
        AppendClickPoint(ctx.click, presses_, shown[i], {g.X, g.Y});
    }
    stretches_.push_back({presses_.Value(), static_cast<int>(r.Path.size()) - 1});
    const TGn last = shown.back();
    ctx.click.ClickX = last.x;
    ctx.click.ClickY = last.y;
    ctx.click.AnchorPixel = last;
    ctx.click.RubberEnd = last;
    ctx.click.RubberShown = last;
    ctx.ui.Prompt(CreationPrompt());
    ctx.ui.Repaint();
    return true;
}

}  // namespace travik
