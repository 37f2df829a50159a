// Tracing while digitizing: the press that follows the line drawn on the scan from the
// previous vertex and lays the traced stretch as vertices of the object.
#include "editor/CreateTool.h"

#include "editor/Create.h"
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
    const TGn from = ctx.click.ClickPixels[n - 1];
    const ScanPixels& scan = scan_;
    if (from.x < 0 || from.y < 0 || from.x >= scan.width || from.y >= scan.height ||
        press.x < 0 || press.y < 0 || press.x >= scan.width || press.y >= scan.height)
        return false;
    const TraceResult r = TraceLine(scan, {from.x, from.y}, {press.x, press.y});
    if (!r.Found || r.Path.size() < 2) {
        ctx.ui.Prompt(kTraceMissed);
        return false;
    }
    if (ctx.canvas) {
        SetRubberPen(*ctx.canvas);
        // The rubber line to the press goes; the traced stretch is laid in its place.
        ctx.canvas->MoveTo(from.x, from.y);
        ctx.canvas->LineTo(ctx.click.RubberShown.x, ctx.click.RubberShown.y);
        ctx.canvas->MoveTo(from.x, from.y);
        for (size_t i = 1; i < r.Path.size(); ++i) ctx.canvas->LineTo(r.Path[i].u, r.Path[i].v);
        ctx.canvas->SetPenMode(PenMode::Copy);
    }
    for (size_t i = 1; i < r.Path.size(); ++i) {
        const TGn v{r.Path[i].u, r.Path[i].v};
        AppendClickPoint(ctx.click, presses_, v, ScreenToWorld(ctx.ws, v));
    }
    stretches_.push_back({presses_.Value(), static_cast<int>(r.Path.size()) - 1});
    const TGn last{r.Path.back().u, r.Path.back().v};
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
