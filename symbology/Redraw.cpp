#include "symbology/Redraw.h"

#include <algorithm>
#include <cmath>

#include "model/Workspace.h"
#include "platform/Canvas.h"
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

void Redraw(Canvas& canvas, Workspace& ws, const RedrawOptions& options) {
    ws.display.BlinkOn = false;
    ws.map.PointList.clear();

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

    ws.display.ProgressPercent = 0;
    canvas.SetPenMode(PenMode::Copy);

    DrawScratch scratch;
    const std::size_t n = ws.map.ObjectList.size();
    int lastReported = -1;
    for (std::size_t k = 0; k < n; ++k) {
        TObj& obj = *ws.map.ObjectList[k];
        for (int r = Repeats(ws, obj); r > 0; --r)
            DrawObject(canvas, ws, obj, options.Pictures, scratch);
        const int percent = static_cast<int>(std::lround((k + 1) * 100.0 / n));
        ws.display.ProgressPercent = percent;
        if (options.Progress && percent % 10 == 0 && percent != lastReported) {
            lastReported = percent;
            options.Progress(percent);
        }
    }

    DrawNames(canvas, ws, options.ShowNames);
    if (options.ShowNodes && !ws.map.NodeList.empty()) DrawNodes(canvas, ws, options.NodeRadius);
    ws.display.ProgressPercent = 0;
}

}  // namespace travik
