#include "symbology/Redraw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/View.h"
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

// Which bands draw an object. A band draws it when its rows meet top..bottom (rows the
// object's sign may change); a sign that changes no pixel of the picture is drawn by one
// band alone (it still sets the pen, brush, font or pen position, and the state after the
// list must come out as one canvas leaves it); an object that does nothing is drawn by
// none. An object with characteristics shown is drawn without its sign by the other bands,
// which its texts may reach.
enum class Part { None, Whole, Chars };

struct BandShare {
    static constexpr int kRows = -1, kNone = -2;
    std::int64_t Top = INT64_MIN, Bottom = INT64_MAX;
    int Owner = kRows;  // >= 0: that band alone
    bool Chars = false;

    Part DrawnBy(int band, const PixelArea& rows) const {
        const bool whole = Owner == kRows ? Top < rows.Bottom && Bottom >= rows.Top
                                          : Owner == band;
        return whole ? Part::Whole : Chars && Owner != kNone ? Part::Chars : Part::None;
    }
};

// The last object of the list that set each part of a canvas's state, and the part as it
// left it. An object sets all of a part it sets (the pen's colour, style and width, the
// brush, the font's face, size and colour, the position) from its own data, and what it
// leaves unset (the pen mode, the font's escapement) no object changes for good: so what a
// band holds after drawing an object is what one canvas would hold. Drawn without its sign
// it sets no other values: a sign leaves the pen, brush and font as it found them (the one
// that does not is always drawn whole) and the characteristics come after it; it may only
// leave the position unset, as its marks moved it.
struct LastWrites {
    std::ptrdiff_t Pen = -1, Brush = -1, Font = -1, Pos = -1;
    CanvasPen PenValue;
    CanvasBrush BrushValue;
    CanvasFont FontValue;
    CanvasPoint PosValue;

    void Note(std::ptrdiff_t k, const Canvas& c, const CanvasStateWrites& before) {
        const CanvasStateWrites& now = c.StateWrites();
        if (now.Pen != before.Pen) Pen = k, PenValue = c.Pen();
        if (now.Brush != before.Brush) Brush = k, BrushValue = c.Brush();
        if (now.Font != before.Font) Font = k, FontValue = c.Font();
        if (now.Pos != before.Pos) Pos = k, PosValue = c.PenPos();
    }
    void Merge(const LastWrites& o) {
        if (o.Pen > Pen) Pen = o.Pen, PenValue = o.PenValue;
        if (o.Brush > Brush) Brush = o.Brush, BrushValue = o.BrushValue;
        if (o.Font > Font) Font = o.Font, FontValue = o.FontValue;
        if (o.Pos > Pos) Pos = o.Pos, PosValue = o.PosValue;
    }
    // The parts no band has set stay as every band began.
    void ApplyTo(Canvas& c) const {
        if (Pen >= 0) c.SetPen(PenValue);
        if (Brush >= 0) c.SetBrush(BrushValue);
        if (Font >= 0) c.SetFont(FontValue);
        if (Pos >= 0) c.MoveTo(PosValue.x, PosValue.y);
    }
};

// The objects in list order. Only the drawing that reports may write the workspace; the
// objects have been prepared, so the others only read it. With shares, a band draws only
// the objects that concern it and notes in `last` what they left.
void DrawObjects(Canvas& canvas, Workspace& ws, const RedrawOptions& options, bool reports,
                 const std::vector<BandShare>* shares = nullptr, int band = 0,
                 LastWrites* last = nullptr) {
    DrawScratch scratch;
    const std::size_t n = ws.map.ObjectList.size();
    if (!shares && options.OnlyObjects) {
        for (const std::int32_t k : *options.OnlyObjects) {
            if (k < 0 || static_cast<std::size_t>(k) >= n) continue;
            TObj& obj = *ws.map.ObjectList[static_cast<std::size_t>(k)];
            for (int r = Repeats(ws, obj); r > 0; --r)
                DrawObject(canvas, ws, obj, options.Pictures, scratch);
        }
        return;
    }
    const PixelArea rows = canvas.WrittenArea();
    int lastReported = -1;
    for (std::size_t k = 0; k < n; ++k) {
        TObj& obj = *ws.map.ObjectList[k];
        if (!shares) {
            for (int r = Repeats(ws, obj); r > 0; --r)
                DrawObject(canvas, ws, obj, options.Pictures, scratch);
        } else if (const Part part = (*shares)[k].DrawnBy(band, rows); part != Part::None) {
            const CanvasStateWrites before = canvas.StateWrites();
            for (int r = Repeats(ws, obj); r > 0; --r)
                DrawObject(canvas, ws, obj, options.Pictures, scratch, part == Part::Whole);
            last->Note(static_cast<std::ptrdiff_t>(k), canvas, before);
        }
        if (!reports) continue;
        const int percent = static_cast<int>(std::lround((k + 1) * 100.0 / n));
        ws.display.ProgressPercent = percent;
        if (options.Progress && percent % 10 == 0 && percent != lastReported) {
            lastReported = percent;
            options.Progress(percent);
        }
    }
}

void DrawNamesAndNodes(Canvas& canvas, Workspace& ws, const RedrawOptions& options) {
    DrawNames(canvas, ws, options.ShowNames);
    if (options.ShowNodes && !ws.map.NodeList.empty()) DrawNodes(canvas, ws, options.NodeRadius);
}

// Each object's share, worked out once for all bands (the slices of the list at once).
std::vector<BandShare> ShareObjects(const Workspace& ws, std::span<Canvas* const> bands,
                                    const PictureFile* pictures) {
    PixelArea picture{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Canvas* band : bands) {
        const PixelArea a = band->WrittenArea();
        picture = {std::min(picture.Left, a.Left), std::min(picture.Top, a.Top),
                   std::max(picture.Right, a.Right), std::max(picture.Bottom, a.Bottom)};
    }
    const std::size_t n = ws.map.ObjectList.size();
    const int count = static_cast<int>(bands.size());
    std::vector<BandShare> shares(n);
    RunOnKeptThreads(count, [&](int slice) {
        TNn pts;
        const std::size_t from = n * static_cast<std::size_t>(slice) / count;
        const std::size_t to = n * static_cast<std::size_t>(slice + 1) / count;
        for (std::size_t k = from; k < to; ++k) {
            const TObj& obj = *ws.map.ObjectList[k];
            BandShare& share = shares[k];
            if (Repeats(ws, obj) == 0) {
                share.Owner = BandShare::kNone;
                continue;
            }
            if (!obj.Vertices.empty()) VerticesToScreen(ws.view, obj.Vertices, pts);
            const PixelReach reach =
                ObjectPixelReach(ws, obj, obj.Vertices.empty() ? std::span<const TGn>() : pts,
                                 pictures);
            share.Chars = reach.Chars;
            if (reach.What == PixelReach::Nothing) {
                share.Owner = BandShare::kNone;
            } else if (reach.What == PixelReach::Box) {
                const bool offPicture = reach.Right < picture.Left ||
                                        reach.Left >= picture.Right ||
                                        reach.Bottom < picture.Top || reach.Top >= picture.Bottom;
                if (offPicture)
                    share.Owner = static_cast<int>(k % static_cast<std::size_t>(count));
                else
                    share.Top = reach.Top, share.Bottom = reach.Bottom;
            }
        }
    });
    return shares;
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
        DrawObjects(c, ws, options, true);
        DrawNamesAndNodes(c, ws, options);
        if (&c != &whole) CopyState(c, whole);
    } else {
        // Every band draws the objects that can change its rows, each in list order; then
        // all take the state one canvas would have after the list, and draw the names and
        // nodes.
        for (const auto& obj : ws.map.ObjectList) PrepareObjectForDrawing(ws, *obj);
        for (Canvas* band : bands) CopyState(whole, *band);
        const std::vector<BandShare> shares = ShareObjects(ws, bands, options.Pictures);
        const int count = static_cast<int>(bands.size());
        std::vector<LastWrites> last(bands.size());
        RunOnKeptThreads(count, [&](int i) {
            const auto b = static_cast<std::size_t>(i);
            DrawObjects(*bands[b], ws, options, i == 0, &shares, i, &last[b]);
        });
        for (std::size_t b = 1; b < last.size(); ++b) last.front().Merge(last[b]);
        RunOnKeptThreads(count, [&](int i) {
            Canvas& band = *bands[static_cast<std::size_t>(i)];
            last.front().ApplyTo(band);
            DrawNamesAndNodes(band, ws, options);
        });
        CopyState(*bands.front(), whole);
    }
    ws.display.ProgressPercent = 0;
}

}  // namespace travik
