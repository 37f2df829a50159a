// Tracing while digitizing: the press that follows the line drawn on the scan from the
// previous vertex and lays the traced stretch as vertices of the object.
#include "editor/Create.h"
#include "editor/Editor.h"
#include "model/View.h"
#include "platform/Canvas.h"

namespace travik {

// With "Трассировка" down over a raster, the press after the first point of a line or an
// area follows the drawn line from the previous vertex: the vertices of the traced path
// join the object, shown as the rubber line is. True when it did; false leaves the press
// to be a vertex of its own (no line joins the points, and the prompt says so).
bool Editor::TracePress(TGn press) {
    const int n = presses_.Value();
    if (!trace_.on || !ws.view.RasterMode || trace_.scan.empty() || n < 1 ||
        n > static_cast<int>(click.ClickPixels.size()) ||
        (ws.sel.CurrentKind != KindLine && ws.sel.CurrentKind != KindArea))
        return false;
    const TGn from = click.ClickPixels[n - 1];
    const ScanPixels& scan = trace_.scan;
    if (from.x < 0 || from.y < 0 || from.x >= scan.width || from.y >= scan.height ||
        press.x < 0 || press.y < 0 || press.x >= scan.width || press.y >= scan.height)
        return false;
    const TraceResult r = TraceLine(scan, {from.x, from.y}, {press.x, press.y});
    if (!r.Found || r.Path.size() < 2) {
        ui.Prompt(kTraceMissed);
        return false;
    }
    if (canvas_) {
        SetRubberPen();
        // The rubber line to the press goes; the traced stretch is laid in its place.
        canvas_->MoveTo(from.x, from.y);
        canvas_->LineTo(rubberShown_.x, rubberShown_.y);
        canvas_->MoveTo(from.x, from.y);
        for (size_t i = 1; i < r.Path.size(); ++i) canvas_->LineTo(r.Path[i].u, r.Path[i].v);
        canvas_->SetPenMode(PenMode::Copy);
    }
    for (size_t i = 1; i < r.Path.size(); ++i) {
        const TGn v{r.Path[i].u, r.Path[i].v};
        AppendClickPoint(v, ScreenToWorld(ws, v));
    }
    trace_.stretches.push_back({presses_.Value(), static_cast<int>(r.Path.size()) - 1});
    const TGn last{r.Path.back().u, r.Path.back().v};
    click.ClickX = last.x;
    click.ClickY = last.y;
    click.AnchorPixel = last;
    click.RubberEnd = last;
    rubberShown_ = last;
    ui.Prompt(CreationPrompt());
    ui.Repaint();
    return true;
}

}  // namespace travik
