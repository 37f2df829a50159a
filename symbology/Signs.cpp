// The conventional sign routines. Positions are computed in floating point from the pixel
// vertices and rounded to the nearest pixel, halves to even.
#include "symbology/Signs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "geodesy/Rounding.h"
#include "platform/Canvas.h"
#include "symbology/SignGeometry.h"

namespace travik {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr TColor kBlack = 0x000000;

constexpr double kCrossTickStep = 10;
constexpr double kCrossTickHalf = 2.5;
constexpr double kSideTickStep = 6;
constexpr double kSideTickLength = 3;
constexpr double kStubLength = 10;
constexpr double kBarHalf = 4;
constexpr double kArrowBarb = 6;
constexpr int kSmallRadius = 2;

int Saturate(std::int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

void Dot(Canvas& c, int x, int y) { PlotPixel(c, x, y, kBlack); }

void FilledDot(Canvas& c, int x, int y) {
    c.Ellipse(x - kSmallRadius, y - kSmallRadius, x + kSmallRadius, y + kSmallRadius);
}

// Calls each(a, b, d) for every segment AB of v that is drawn (neither end skipped) and
// has a direction d.
template <class F>
void ForEachDrawnSegment(std::span<const TGn> v, F&& each) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        const TGn a = v[i - 1], b = v[i];
        if (Skipped(a, b)) continue;
        const Direction d = SegmentDirection(a, b);
        if (d.defined) each(a, b, d);
    }
}

// How far from the line any of its marks reaches (stubs 10, barbs 6, bars 4, ticks 3,
// circles 2), with room to spare, before the pen's width.
constexpr double kMarkReach = 16;

// The stretch of segment a (direction d) whose marks can show on the canvas.
ShownStretch Shown(const Canvas& c, const TGn& a, const Direction& d) {
    return StretchShown(a, d, c.WrittenArea(), kMarkReach + std::abs(c.Pen().Width));
}

// Calls mark(k, x, y) at A + k*step*u for k = 0, 1, ... while k*step < L, for the marks
// within the stretch that shows.
template <class F>
void WalkMarks(const Canvas& c, const TGn& a, const Direction& d, double step, F&& mark) {
    const ShownStretch shown = Shown(c, a, d);
    if (shown.Empty()) return;
    for (std::int64_t k = FirstMarkShown(shown, 0, step); k * step < d.length; ++k) {
        const double along = k * step;
        if (along > shown.To) break;
        mark(k, RoundHalfEven(a.x + along * d.ux), RoundHalfEven(a.y + along * d.uy));
    }
}

}  // namespace

void PlotPixel(Canvas& c, int x, int y, TColor color) {
    if (c.Pen().Mode == PenMode::Copy) {
        c.SetPixel(x, y, color);
        return;
    }
    const CanvasPen saved = c.Pen();
    const CanvasPoint pos = c.PenPos();
    c.SetPen({color, 1, PenStyle::Solid, saved.Mode});
    c.MoveTo(x, y);
    c.LineTo(x + 1, y);  // the end pixel is left out: exactly (x, y)
    c.SetPen(saved);
    c.MoveTo(pos.x, pos.y);
}

std::array<CanvasPoint, 9> SmallCirclePoints(int x, int y) {
    // A vertex at the end of the pixel range (far off the picture) keeps its ring inside it.
    x = std::clamp(x, INT_MIN + 2, INT_MAX - 1);
    y = std::clamp(y, INT_MIN + 2, INT_MAX - 1);
    // Clockwise from the top left pixel of the ring; every line leaves out its end pixel,
    // so each of the 8 pixels is the start of one line.
    return {{{x - 1, y - 2},
             {x, y - 2},
             {x + 1, y - 1},
             {x + 1, y},
             {x, y + 1},
             {x - 1, y + 1},
             {x - 2, y},
             {x - 2, y - 1},
             {x - 1, y - 2}}};
}

void DrawSmallCircle(Canvas& c, int x, int y) {
    const auto ring = SmallCirclePoints(x, y);
    c.Polyline(std::span<const CanvasPoint>(ring));
}

std::optional<TGn> CircleCentre(std::span<const TGn> v) {
    if (v.size() < 3) return std::nullopt;
    // Relative to vertex 0, in 64-bit integers: collinearity (and a repeated point) is then
    // an exact zero of the determinant.
    const std::int64_t bx = static_cast<std::int64_t>(v[1].x) - v[0].x;
    const std::int64_t by = static_cast<std::int64_t>(v[1].y) - v[0].y;
    const std::int64_t cx = static_cast<std::int64_t>(v[2].x) - v[0].x;
    const std::int64_t cy = static_cast<std::int64_t>(v[2].y) - v[0].y;
    const double det = 2.0 * (static_cast<double>(bx) * cy - static_cast<double>(by) * cx);
    if (det == 0) return std::nullopt;
    const double b2 = static_cast<double>(bx) * bx + static_cast<double>(by) * by;
    const double c2 = static_cast<double>(cx) * cx + static_cast<double>(cy) * cy;
    const double ux = (cy * b2 - by * c2) / det;
    const double uy = (bx * c2 - cx * b2) / det;
    return Round(v[0].x + ux, v[0].y + uy);
}

namespace {

// The square around the circle through the first three points, or none when they make no
// circle. The corners saturate at the int range for a huge, nearly straight "circle".
struct Box {
    int x1, y1, x2, y2;
};

std::optional<Box> CircleBox(std::span<const TGn> v) {
    const auto c = CircleCentre(v);
    if (!c) return std::nullopt;
    const double dx = static_cast<double>(static_cast<std::int64_t>(v[0].x) - c->x);
    const double dy = static_cast<double>(static_cast<std::int64_t>(v[0].y) - c->y);
    const std::int64_t r = RoundHalfEven(std::hypot(dx, dy));
    return Box{Saturate(c->x - r), Saturate(c->y - r), Saturate(c->x + r), Saturate(c->y + r)};
}

}  // namespace

void DrawCircleFigure(Canvas& c, std::span<const TGn> v) {
    if (v.size() < 3) return;
    const auto b = CircleBox(v);
    if (!b) {
        c.Polyline(v.first(3));
        return;
    }
    c.Arc(b->x1, b->y1, b->x2, b->y2, b->x2, b->y2, b->x2, b->y2);
}

void DrawArcFigure(Canvas& c, std::span<const TGn> v) {
    if (v.size() < 3) return;
    const auto b = CircleBox(v);
    if (!b) {
        c.Polyline(v.first(3));
        return;
    }
    c.Arc(b->x1, b->y1, b->x2, b->y2, v[2].x, v[2].y, v[0].x, v[0].y);
}

void DrawPlainPolyline(Canvas& c, std::span<const TGn> v) {
    if (v.size() >= 2) c.Polyline(v);
}

void DrawSkippingPolyline(Canvas& c, std::span<const TGn> v) {
    // A segment is drawn when both its ends have x >= 0, so the drawn parts are the runs of
    // consecutive vertices with x >= 0; each run of two or more is one polyline.
    // x is the picture's, wherever the canvas shows part of it from.
    const long long west = -static_cast<long long>(c.PictureColumnOrigin());
    std::size_t i = 0;
    const std::size_t n = v.size();
    while (i < n) {
        while (i < n && v[i].x < west) ++i;
        std::size_t j = i;
        while (j < n && v[j].x >= west) ++j;
        if (j - i >= 2) c.Polyline(v.subspan(i, j - i));
        i = j;
    }
}

void DrawFirstSegment(Canvas& c, std::span<const TGn> v) {
    if (v.size() < 2) return;
    Stroke(c, v[0], v[1]);
}

void DrawEndBarSegment(Canvas& c, std::span<const TGn> v) {
    if (v.size() < 2) return;
    Stroke(c, v[0], v[1]);
    const Direction d = SegmentDirection(v[0], v[1]);
    if (!d.defined) return;
    Stroke(c, Round(v[1].x + kBarHalf * d.rx, v[1].y + kBarHalf * d.ry),
           Round(v[1].x - kBarHalf * d.rx, v[1].y - kBarHalf * d.ry));
}

void DrawArrowSegment(Canvas& c, std::span<const TGn> v) {
    if (v.size() < 2) return;
    Stroke(c, v[0], v[1]);
    const Direction d = SegmentDirection(v[0], v[1]);
    if (!d.defined) return;
    // The barbs: u turned by +30 and -30 degrees, measured back from the tip.
    const double cs = std::cos(kPi / 6), sn = std::sin(kPi / 6);
    const TGn tip = v[1];
    for (const double s : {sn, -sn}) {
        const double bx = d.ux * cs - d.uy * s, by = d.uy * cs + d.ux * s;
        Stroke(c, tip, Round(tip.x - kArrowBarb * bx, tip.y - kArrowBarb * by));
    }
}

namespace {

// The number of k >= 0 with (k + lead) * step < length: the marks a segment has.
std::int64_t MarkCount(double length, double lead, double step) {
    std::int64_t n = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(length / step - lead)));
    while (n > 0 && !((static_cast<double>(n - 1) + lead) * step < length)) --n;
    while ((static_cast<double>(n) + lead) * step < length) ++n;
    return n;
}

// Ticks k = 0 .. count - 1 of a segment, at (k + at) * step along it, each the stroke
// tick(k) gives, those within the stretch that shows. The pen is left where the segment's last tick leaves it
// whether or not that tick shows, so the drawing that follows finds it where it would be
// on any picture (a band of rows, a larger or smaller one).
template <class F>
void WalkTicks(Canvas& c, const TGn& a, const Direction& d, double lead, double at, double step,
               F&& tick) {
    const std::int64_t count = MarkCount(d.length, lead, step);
    if (count == 0) return;
    const ShownStretch shown = Shown(c, a, d);
    std::int64_t k = shown.Empty() ? count : FirstMarkShown(shown, at * step, step);
    for (; k < count && (static_cast<double>(k) + at) * step <= shown.To; ++k) {
        const auto [from, to] = tick(k);
        Stroke(c, from, to);
    }
    if (k < count) {
        const TGn end = tick(count - 1).second;
        c.MoveTo(end.x, end.y);
    }
}

}  // namespace

void DrawCrossTickLine(Canvas& c, std::span<const TGn> v) {
    DrawSkippingPolyline(c, v);
    ForEachDrawnSegment(v, [&](const TGn& a, const TGn&, const Direction& d) {
        WalkTicks(c, a, d, 0, 0, kCrossTickStep, [&](std::int64_t k) {
            const double mx = a.x + k * kCrossTickStep * d.ux;
            const double my = a.y + k * kCrossTickStep * d.uy;
            return std::pair(Round(mx - kCrossTickHalf * d.rx, my - kCrossTickHalf * d.ry),
                             Round(mx + kCrossTickHalf * d.rx, my + kCrossTickHalf * d.ry));
        });
    });
}

void DrawSideTickLine(Canvas& c, std::span<const TGn> v) {
    DrawSkippingPolyline(c, v);
    ForEachDrawnSegment(v, [&](const TGn& a, const TGn&, const Direction& d) {
        // Ticks at (k + 1/2) steps while a whole step is left: (k + 1) * step < length.
        WalkTicks(c, a, d, 1, 0.5, kSideTickStep, [&](std::int64_t k) {
            const double px = a.x + (k + 0.5) * kSideTickStep * d.ux;
            const double py = a.y + (k + 0.5) * kSideTickStep * d.uy;
            return std::pair(Round(px + kSideTickLength * d.rx, py + kSideTickLength * d.ry),
                             Round(px, py));
        });
    });
}

void DrawCircleChain(Canvas& c, std::span<const TGn> v, int code) {
    if (code != 2410 && code != 2560) return;
    const double step = code == 2410 ? 8 : 6;
    ForEachDrawnSegment(v, [&](const TGn& a, const TGn&, const Direction& d) {
        WalkMarks(c, a, d, step, [&](std::int64_t k, int x, int y) {
            // Marks are numbered from 1, so k = 0 is mark 1 (odd).
            if (code == 2560 && k % 2 == 0)
                Dot(c, x, y);
            else
                DrawSmallCircle(c, x, y);
        });
    });
}

bool CodeMarkedLineDraws(int code) {
    return code == 3861 || code == 3862 || code == 3970 || code == 3971 ||
           (code >= 4740 && code <= 4743);
}

void DrawCodeMarkedLine(Canvas& c, std::span<const TGn> v, int code) {
    if (!CodeMarkedLineDraws(code)) return;
    const bool filledDots = code >= 4740 && code <= 4743;
    const bool circles = code == 3861 || code == 3862;
    const double step = circles ? 10 : 6;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const TGn a = v[i - 1], b = v[i];
        if (Skipped(a, b)) continue;
        if (filledDots) {
            Stroke(c, a, b);
            c.SetBrushColor(kBlack);
            c.SetBrushStyle(BrushStyle::Solid);
        }
        const Direction d = SegmentDirection(a, b);
        if (!d.defined) continue;
        WalkMarks(c, a, d, step, [&](std::int64_t k, int x, int y) {
            const bool odd = k % 2 == 0;  // mark k + 1
            if (circles)
                DrawSmallCircle(c, x, y);
            else if (filledDots) {
                if (odd) FilledDot(c, x, y);
            } else if (odd)
                Dot(c, x, y);
            else
                DrawSmallCircle(c, x, y);
        });
    }
}

void DrawVertexCircleLine(Canvas& c, std::span<const TGn> v, int code) {
    if (code == 1152 || code == 1154) {
        DrawArrowSegment(c, v);
        return;
    }
    for (const TGn& p : v) DrawSmallCircle(c, p.x, p.y);
    ForEachDrawnSegment(v, [&](const TGn& a, const TGn& b, const Direction& d) {
        Stroke(c, a, Round(a.x + kStubLength * d.ux, a.y + kStubLength * d.uy));
        Stroke(c, b, Round(b.x - kStubLength * d.ux, b.y - kStubLength * d.uy));
    });
}

void DrawLineWithCentreCross(Canvas& c, std::span<const TGn> v) {
    if (v.empty()) return;
    DrawSkippingPolyline(c, v);
    // The mean of every vertex but the last: for a closed outline each corner counts once.
    const std::size_t m = v.size() >= 2 ? v.size() - 1 : 1;
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < m; ++i) {
        sx += v[i].x;
        sy += v[i].y;
    }
    const int mx = RoundHalfEven(sx / m), my = RoundHalfEven(sy / m);
    Stroke(c, {mx + 2, my}, {mx - 2, my});
    Stroke(c, {mx, my - 2}, {mx, my + 2});
}

bool FillClosedArea(Canvas& c, std::span<const TGn> v) {
    if (v.empty() || v.back().x != v.front().x) return false;
    const long long west = -static_cast<long long>(c.PictureColumnOrigin());  // the picture's x 0
    bool negative = false;
    for (std::size_t i = 1; i < v.size(); ++i) negative = negative || v[i].x < west;
    if (!negative) {
        c.Polygon(v);
        return true;
    }
    // Rare: part of the area lies left of the picture. Each such vertex repeats the point
    // before it, which keeps the polygon's remaining corners in their order.
    std::vector<TGn> poly(v.begin(), v.end());
    for (std::size_t i = 1; i < poly.size(); ++i)
        if (poly[i].x < west) poly[i] = poly[i - 1];
    c.Polygon(poly);
    return true;
}

}  // namespace travik
