#include "symbology/Redraw.h"

#include <algorithm>
#include <cmath>

#include "model/Workspace.h"
#include "platform/Canvas.h"
#include "platform/Parallel.h"
#include "symbology/DrawObject.h"
#include "symbology/Names.h"
#include "symbology/Nodes.h"

namespace travik {

namespace {

constexpr TColor kWhite = 0x00FFFFFF;

// How many times the object is drawn: once, or under the code filter once per occurrence
// of its code in the filter.
int Repeats(const Workspace& ws, const TObj& obj) {
    if (!ws.display.CodeFilterOn) return 1;
    return static_cast<int>(
        std::count(ws.display.CodeFilter.begin(), ws.display.CodeFilter.end(), obj.SemCode));
}

}  // namespace

namespace {

void DrawBackdrop(Canvas& canvas, const Workspace& ws, const RedrawOptions& options) {
    canvas.SetBrushStyle(BrushStyle::Solid);
    if (!ws.view.RasterMode) {
        canvas.SetBrushColor(kWhite);
        canvas.SetPenStyle(PenStyle::Clear);
        canvas.SetPenMode(PenMode::Copy);
        canvas.Rectangle(0, 0, options.PictureWidth, options.PictureHeight);
        canvas.SetPenStyle(PenStyle::Solid);
    } else if (options.PutBackRaster) {
        options.PutBackRaster(canvas);
    }
    canvas.SetPenMode(PenMode::Copy);
}

// The objects in list order, the names and the nodes. Only the drawing that reports may
// write the workspace; the objects have been prepared, so the others only read it.
void DrawContents(Canvas& canvas, Workspace& ws, const RedrawOptions& options, bool reports) {
    DrawScratch scratch;
    const std::size_t n = ws.map.ObjectList.size();
    int lastReported = -1;
    for (std::size_t k = 0; k < n; ++k) {
        TObj& obj = *ws.map.ObjectList[k];
        for (int r = Repeats(ws, obj); r > 0; --r)
            DrawObject(canvas, ws, obj, options.Pictures, scratch);
        if (!reports) continue;
        const int percent = static_cast<int>(std::lround((k + 1) * 100.0 / n));
        ws.display.ProgressPercent = percent;
        if (options.Progress && percent % 10 == 0 && percent != lastReported) {
            lastReported = percent;
            options.Progress(percent);
        }
    }

    DrawNames(canvas, ws, options.ShowNames);
    if (options.ShowNodes && !ws.map.NodeList.empty()) DrawNodes(canvas, ws, options.NodeRadius);
}

void CopyState(const Canvas& from, Canvas& to) {
    to.SetPen(from.Pen());
    to.SetBrush(from.Brush());
    to.SetFont(from.Font());
    to.MoveTo(from.PenPos().x, from.PenPos().y);
}

}  // namespace

void Redraw(Canvas& canvas, Workspace& ws, const RedrawOptions& options) {
    Redraw(canvas, {}, ws, options);
}

void Redraw(Canvas& whole, std::span<Canvas* const> bands, Workspace& ws,
            const RedrawOptions& options) {
    ws.display.BlinkOn = false;
    ws.map.PointList.clear();
    DrawBackdrop(whole, ws, options);
    ws.display.ProgressPercent = 0;
    if (bands.size() <= 1) {
        Canvas& c = bands.empty() ? whole : *bands.front();
        if (&c != &whole) CopyState(whole, c);
        DrawContents(c, ws, options, true);
        if (&c != &whole) CopyState(c, whole);
    } else {
        for (const auto& obj : ws.map.ObjectList) PrepareObjectForDrawing(ws, *obj);
        for (Canvas* band : bands) CopyState(whole, *band);
        RunAtOnce(static_cast<int>(bands.size()),
                  [&](int i) { DrawContents(*bands[static_cast<std::size_t>(i)], ws, options, i == 0); });
        CopyState(*bands.front(), whole);
    }
    ws.display.ProgressPercent = 0;
}

}  // namespace travik
