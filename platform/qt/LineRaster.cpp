#include "platform/qt/LineRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace travik {

namespace {

// Beyond this the products in the exact stepping below could overflow 64 bits; such
// coordinates are first cut to a box just outside the picture in floating point.
constexpr std::int64_t kExactLimit = 1 << 22;

// n pixels from p in one colour, four to a store: the compiler at our optimisation level
// writes a plain fill one pixel at a time, and area fills are most of a map's pixels.
inline void FillPixels(std::uint32_t* p, std::int64_t n, std::uint32_t argb) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(argb));
    for (; n >= 4; n -= 4, p += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
#endif
    for (; n > 0; --n) *p++ = argb;
}

inline void Put(std::uint32_t* p, LineInk ink) {
    if (ink.NotXor)
        *p = (*p & 0xFF000000u) | (~(ink.Argb ^ *p) & 0x00FFFFFFu);
    else
        *p = ink.Argb;
}

// Liang-Barsky cut of the segment to [lo, hi] on both axes; false when nothing is left.
bool CutToBox(double& x0, double& y0, double& x1, double& y1, double lox, double loy, double hix,
              double hiy) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lox, hix - x0, y0 - loy, hiy - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy;
    const double nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
    x0 = nx0, y0 = ny0, x1 = nx1, y1 = ny1;
    return true;
}

// Smallest integer i with a * i >= b, for a > 0.
std::int64_t CeilDiv(std::int64_t b, std::int64_t a) {
    std::int64_t q = b / a;
    if (q * a < b) ++q;
    return q;
}

// Steps i = 0 .. major - 1 along the major axis; step i lies minor * i / major off the
// start on the minor axis, rounded to the nearest pixel with halves to the even
// coordinate, so a line covers the same pixels whichever end it starts from. Only the
// steps whose pixel lies inside the buffer's rows and columns are visited.
void Walk(const PixelBuffer& buf, LineInk ink, std::int64_t x0, std::int64_t y0, std::int64_t dx,
          std::int64_t dy, bool xMajor) {
    const std::int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t a0 = xMajor ? x0 : y0;  // major start
    const std::int64_t b0 = xMajor ? y0 : x0;  // minor start
    const std::int64_t odd = xMajor ? buf.OddY : buf.OddX;  // the minor axis's parity
    // The pixels each axis may write, both ends included.
    const std::int64_t aMin = xMajor ? 0 : buf.Top(), aMax = xMajor ? buf.Width - 1 : buf.Bottom() - 1;
    const std::int64_t bMin = xMajor ? buf.Top() : 0, bMax = xMajor ? buf.Bottom() - 1 : buf.Width - 1;
    if (aMin > aMax || bMin > bMax) return;

    // Steps whose major coordinate is inside: aMin <= a0 + sMajor * i <= aMax.
    std::int64_t lo = 0, hi = major - 1;
    if (sMajor > 0) {
        lo = std::max(lo, aMin - a0);
        hi = std::min(hi, aMax - a0);
    } else {
        lo = std::max(lo, a0 - aMax);
        hi = std::min(hi, a0 - aMin);
    }
    // Minor offsets k that can land inside, one wider on each side for the halves.
    std::int64_t kLo, kHi;
    if (sMinor > 0) {
        kLo = bMin - b0 - 1;
        kHi = bMax - b0 + 1;
    } else {
        kLo = b0 - bMax - 1;
        kHi = b0 - bMin + 1;
    }
    kLo = std::max<std::int64_t>(kLo, 0);
    if (kHi < kLo) return;
    const std::int64_t twoMajor = 2 * major, twoMinor = 2 * minor;
    if (minor == 0) {
        if (b0 < bMin || b0 > bMax) return;
    } else {
        // k(i) = floor((2 minor i + major) / (2 major)) >= kLo
        lo = std::max(lo, CeilDiv(twoMajor * kLo - major, twoMinor));
        // k(i) <= kHi  <=>  2 minor i + major < 2 major (kHi + 1)
        hi = std::min(hi, CeilDiv(twoMajor * (kHi + 1) - major, twoMinor) - 1);
    }
    if (lo > hi) return;

    std::int64_t num = twoMinor * lo + major;
    const std::int64_t k = num / twoMajor;
    num -= k * twoMajor;
    const std::int64_t a = a0 + sMajor * lo;
    std::int64_t b = b0 + sMinor * k;
    const std::ptrdiff_t stride = buf.StrideWords;
    // An index rather than a pointer: it may point off the buffer while b is outside.
    std::ptrdiff_t p = xMajor ? b * stride + a : a * stride + b;
    const std::ptrdiff_t stepMajor = xMajor ? sMajor : sMajor * stride;
    const std::ptrdiff_t stepMinor = xMajor ? sMinor * stride : sMinor;
    for (std::int64_t i = lo; i <= hi; ++i) {
        // num == 0: the line passes exactly half way between b - sMinor and b.
        if (num == 0 && ((b + odd) & 1) != 0) {
            const std::int64_t other = b - sMinor;
            if (other >= bMin && other <= bMax) Put(buf.Bits + (p - stepMinor), ink);
        } else if (b >= bMin && b <= bMax) {
            Put(buf.Bits + p, ink);
        }
        p += stepMajor;
        num += twoMinor;
        if (num >= twoMajor) {
            num -= twoMajor;
            p += stepMinor;
            b += sMinor;
        }
    }
}

// Walk for a line whose two ends lie inside the buffer's rows and columns: every step is
// inside, so there is nothing to cut and no pixel to test, and the ink is fixed at compile
// time. The same pixels as Walk.
template <bool NotXor>
void WalkInside(const PixelBuffer& buf, std::uint32_t argb, int x0, int y0, int dx, int dy) {
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? std::abs(dx) : std::abs(dy);
    const int minor = xMajor ? std::abs(dy) : std::abs(dx);
    const std::ptrdiff_t stride = buf.StrideWords;
    const std::ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -stride : stride;
    const std::ptrdiff_t stepMajor = xMajor ? sx : sy, stepMinor = xMajor ? sy : sx;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int b = xMajor ? y0 : x0;
    const int odd = xMajor ? buf.OddY : buf.OddX;
    std::uint32_t* p = buf.Bits + static_cast<std::ptrdiff_t>(y0) * stride + x0;
    const auto put = [argb](std::uint32_t* q) {
        if constexpr (NotXor)
            *q = (*q & 0xFF000000u) | (~(argb ^ *q) & 0x00FFFFFFu);
        else
            *q = argb;
    };
    const int twoMajor = 2 * major, twoMinor = 2 * minor;
    int num = major;
    for (int i = 0; i < major; ++i) {
        if (num == 0 && ((b + odd) & 1) != 0)
            put(p - stepMinor);
        else
            put(p);
        p += stepMajor;
        num += twoMinor;
        if (num >= twoMajor) {
            num -= twoMajor;
            p += stepMinor;
            b += sMinor;
        }
    }
}

}  // namespace

void RasterLine(const PixelBuffer& buf, LineInk ink, int x0, int y0, int x1, int y1) {
    if (buf.Bits == nullptr || buf.Width <= 0 || buf.Height <= 0) return;
    if (x0 == x1 && y0 == y1) return;
    const int top = buf.Top(), bottom = buf.Bottom();
    if (static_cast<unsigned>(x0) < static_cast<unsigned>(buf.Width) &&
        static_cast<unsigned>(x1) < static_cast<unsigned>(buf.Width) && y0 >= top &&
        y0 < bottom && y1 >= top && y1 < bottom) {
        if (ink.NotXor)
            WalkInside<true>(buf, ink.Argb, x0, y0, x1 - x0, y1 - y0);
        else
            WalkInside<false>(buf, ink.Argb, x0, y0, x1 - x0, y1 - y0);
        return;
    }
    // Wholly on one side of the picture or of the rows written: nothing to do.
    if ((x0 < 0 && x1 < 0) || (y0 < top && y1 < top) || (x0 >= buf.Width && x1 >= buf.Width) ||
        (y0 >= bottom && y1 >= bottom))
        return;
    std::int64_t sx = x0, sy = y0, ex = x1, ey = y1;
    const auto far = [](std::int64_t v) { return v > kExactLimit || v < -kExactLimit; };
    if (far(sx) || far(sy) || far(ex) || far(ey)) {
        // Cut to a margin of a few pixels around the picture; the cut ends are rounded,
        // which moves the far part of the line by under a pixel. The end pixel stays left
        // out only when the true end was inside, which a far line's cut end never is.
        double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
        if (!CutToBox(fx0, fy0, fx1, fy1, -4.0, -4.0, buf.Width + 4.0, buf.Height + 4.0)) return;
        sx = std::lround(fx0), sy = std::lround(fy0), ex = std::lround(fx1), ey = std::lround(fy1);
        if (sx == ex && sy == ey) return;
    }
    const std::int64_t dx = ex - sx, dy = ey - sy;
    Walk(buf, ink, sx, sy, dx, dy, std::llabs(dx) >= std::llabs(dy));
}

void RasterPolyline(const PixelBuffer& buf, LineInk ink, std::span<const CanvasPoint> pts) {
    for (std::size_t i = 1; i < pts.size(); ++i)
        RasterLine(buf, ink, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
}

bool RasterizesStyled(const CanvasPen& pen) {
    return pen.Mode == PenMode::Copy && pen.Style != PenStyle::Clear && pen.Width <= 16;
}

namespace {

// On and off runs of the thin dashed pens, in pixels.
std::span<const int> DashPattern(PenStyle s) {
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (s) {
        case PenStyle::Dash:
            return dash;
        case PenStyle::Dot:
            return dot;
        case PenStyle::DashDot:
            return dashDot;
        case PenStyle::DashDotDot:
            return dashDotDot;
        default:
            return {};
    }
}

// Where a dash pattern stands: the run it is in and the pixels left in that run.
struct DashCursor {
    std::span<const int> Pattern;
    std::size_t Run = 0;
    int Left = 0;

    DashCursor(std::span<const int> pattern, int pos) : Pattern(pattern) {
        if (Pattern.empty()) return;
        int total = 0;
        for (int v : Pattern) total += v;
        pos %= total;
        if (pos < 0) pos += total;
        while (pos >= Pattern[Run]) pos -= Pattern[Run++];
        Left = Pattern[Run] - pos;
    }
    bool On() const { return Run % 2 == 0; }
    void Step() {
        if (--Left == 0) {
            Run = Run + 1 == Pattern.size() ? 0 : Run + 1;
            Left = Pattern[Run];
        }
    }
};

// The round dot of a wide pen: for each row offset lo..hi of the dot, its first and last
// column offsets. The dot is symmetric about its diagonal, so the same table gives each
// column's first and last row.
struct DotShape {
    int Lo = 0, Hi = 0;
    int First[17] = {}, Last[17] = {};

    explicit DotShape(int w) {
        Lo = -(w - 1) / 2;
        Hi = w / 2;
        const double c = (Hi + Lo) / 2.0, r2 = (w / 2.0) * (w / 2.0);
        for (int dy = Lo; dy <= Hi; ++dy) {
            int first = Hi + 1, last = Lo - 1;
            for (int dx = Lo; dx <= Hi; ++dx) {
                if (w > 2 && (dx - c) * (dx - c) + (dy - c) * (dy - c) > r2) continue;
                first = std::min(first, dx);
                last = std::max(last, dx);
            }
            First[dy - Lo] = first;
            Last[dy - Lo] = last;
        }
    }
};

}  // namespace

// The longest styled line walked whole, step by step, rather than from its cut ends.
constexpr std::int64_t kStyledExactSteps = 1 << 16;

void RasterStyledLine(const PixelBuffer& buf, std::uint32_t argb, StyledStroke& stroke, int x0,
                      int y0, int x1, int y1) {
    if (buf.Bits == nullptr) return;
    const int w = std::clamp(stroke.Width, 1, 16);
    // Wide pens are solid whatever their style, as on the platform the map styles come from.
    const std::span<const int> pattern = w > 1 ? std::span<const int>() : DashPattern(stroke.Style);
    double fx0 = x0, fy0 = y0, fx1 = x1, fy1 = y1;
    const double margin = w + 2;
    const std::int64_t steps =
        std::max(std::llabs(std::int64_t(x1) - x0), std::llabs(std::int64_t(y1) - y0));
    if (!CutToBox(fx0, fy0, fx1, fy1, -margin, -margin, buf.Width + margin, buf.Height + margin)) {
        stroke.PatternPos += static_cast<int>(steps % 1000000);
        return;
    }
    // A line of a reasonable length is walked from its own ends, so that its pixels inside
    // the picture are the same wherever the picture's edges cut it (a window showing part of
    // a larger picture gets the very pixels of that picture); only a very long line starts
    // from its rounded cut ends.
    const bool exact = steps <= kStyledExactSteps;
    const int sx0 = exact ? x0 : static_cast<int>(std::lround(fx0));
    const int sy0 = exact ? y0 : static_cast<int>(std::lround(fy0));
    const int ex = exact ? x1 : static_cast<int>(std::lround(fx1));
    const int ey = exact ? y1 : static_cast<int>(std::lround(fy1));
    const int top = buf.Top(), bottom = buf.Bottom();
    {
        // A line whose dots all miss the rows written only moves the pattern on, by the
        // steps the loops below would take.
        const int reach = w / 2 + 1;
        if (std::max(sy0, ey) + reach < top || std::min(sy0, ey) - reach >= bottom) {
            const int cutSteps = std::max(std::abs(ex - sx0), std::abs(ey - sy0));
            stroke.PatternPos += cutSteps + (w > 1 ? 1 : 0);
            return;
        }
    }
    const int dx = std::abs(ex - sx0), dy = -std::abs(ey - sy0);
    const int stx = sx0 < ex ? 1 : -1, sty = sy0 < ey ? 1 : -1;
    const std::ptrdiff_t stride = buf.StrideWords;
    std::uint32_t* const bits = buf.Bits;

    if (w == 1) {
        // One pixel per step of the line, the end left out; the pattern runs on.
        DashCursor dash(pattern, stroke.PatternPos);
        int err = dx + dy, x = sx0, y = sy0;
        while (x != ex || y != ey) {
            if ((pattern.empty() || dash.On()) && x >= 0 && y >= top && x < buf.Width &&
                y < bottom)
                bits[static_cast<std::ptrdiff_t>(y) * stride + x] = argb;
            if (!pattern.empty()) dash.Step();
            ++stroke.PatternPos;
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x += stx;
            if (e2 <= dx) err += dx, y += sty;
        }
        return;
    }

    // A wide line is the union of the pen's dot at every step, ends included. After a step
    // along one axis only, the dot adds one pixel per row (or column) at its leading edge;
    // a diagonal step puts the whole dot.
    static thread_local int shapeWidth = 0;
    static thread_local DotShape shapeCache(1);
    if (shapeWidth != w) {
        shapeCache = DotShape(w);
        shapeWidth = w;
    }
    const DotShape& dot = shapeCache;
    const int lo = dot.Lo, hi = dot.Hi;
    // Every dot inside the picture: no pixel needs a test.
    const bool inside = std::min(sx0, ex) + lo >= 0 && std::min(sy0, ey) + lo >= top &&
                        std::max(sx0, ex) + hi < buf.Width && std::max(sy0, ey) + hi < bottom;
    const auto put = [&](int x, int y) {
        if (inside || (x >= 0 && y >= top && x < buf.Width && y < bottom))
            bits[static_cast<std::ptrdiff_t>(y) * stride + x] = argb;
    };
    const auto whole = [&](int cx, int cy) {
        for (int r = lo; r <= hi; ++r) {
            const int y = cy + r;
            if (!inside && (y < top || y >= bottom)) continue;
            std::uint32_t* line = bits + static_cast<std::ptrdiff_t>(y) * stride;
            int from = cx + dot.First[r - lo], to = cx + dot.Last[r - lo];
            if (!inside) from = std::max(from, 0), to = std::min(to, buf.Width - 1);
            for (int x = from; x <= to; ++x) line[x] = argb;
        }
    };
    // After a diagonal step, the pixels of the dot at (cx, cy) that the dot one step back
    // did not cover: row by row, the new span less the old one.
    const auto diagonal = [&](int cx, int cy) {
        for (int r = lo; r <= hi; ++r) {
            const int y = cy + r;
            if (!inside && (y < top || y >= bottom)) continue;
            std::uint32_t* line = bits + static_cast<std::ptrdiff_t>(y) * stride;
            const int from = cx + dot.First[r - lo], to = cx + dot.Last[r - lo];
            int oldFrom = to + 1, oldTo = to;  // empty
            const int back = r + sty;        // the same row in the dot one step back
            if (back >= lo && back <= hi) {
                oldFrom = cx - stx + dot.First[back - lo];
                oldTo = cx - stx + dot.Last[back - lo];
            }
            const auto span = [&](int a, int b) {
                if (!inside) a = std::max(a, 0), b = std::min(b, buf.Width - 1);
                for (int px = a; px <= b; ++px) line[px] = argb;
            };
            if (oldFrom > oldTo || oldTo < from || oldFrom > to) {
                span(from, to);
            } else {
                span(from, std::min(to, oldFrom - 1));
                span(std::max(from, oldTo + 1), to);
            }
        }
    };
    int err = dx + dy, x = sx0, y = sy0;
    whole(x, y);
    stroke.PatternPos += 1;
    while (x != ex || y != ey) {
        const int e2 = 2 * err;
        const bool moveX = e2 >= dy, moveY = e2 <= dx;
        if (moveX) err += dy, x += stx;
        if (moveY) err += dx, y += sty;
        if (moveX && moveY) {
            diagonal(x, y);
        } else if (moveX) {
            for (int r = lo; r <= hi; ++r)
                put(x + (stx > 0 ? dot.Last[r - lo] : dot.First[r - lo]), y + r);
        } else {
            for (int c = lo; c <= hi; ++c)
                put(x + c, y + (sty > 0 ? dot.Last[c - lo] : dot.First[c - lo]));
        }
        ++stroke.PatternPos;
    }
}

void RasterEllipse(const PixelBuffer& buf, LineInk outline, const LineInk* fill, int x1, int y1,
                   int x2, int y2) {
    if (buf.Bits == nullptr || x2 - x1 < 1 || y2 - y1 < 1) return;
    if (x2 <= 0 || y2 <= buf.Top() || x1 >= buf.Width || y1 >= buf.Bottom()) return;
    const double cx = (x1 + x2 - 1) / 2.0, cy = (y1 + y2 - 1) / 2.0;
    const double a = (x2 - x1 - 1) / 2.0, b = (y2 - y1 - 1) / 2.0;
    const int rows = y2 - y1;
    // Left edge of each row (the right edge mirrors it about cx).
    const auto left = [&](int row) {
        if (b <= 0) return x1;
        const double dy = (y1 + row - cy) / b;
        const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        const int edge = static_cast<int>(std::lround(cx - half));
        // Where the curve is flat (the top and bottom of a box of even width) the edge
        // rounds past the middle; the row then holds the two middle pixels.
        return std::min(edge, x1 + x2 - 1 - edge);
    };
    int prev = 0, cur = left(0);
    for (int row = 0; row < rows; ++row) {
        const int next = row + 1 < rows ? left(row + 1) : 0;
        const int y = y1 + row;
        const int l = cur, r = x1 + x2 - 1 - cur;
        // The outline reaches along the row to the pixel beside the edge of the narrower
        // neighbour row (the one above in the upper half, below in the lower), so that it
        // stays connected where the curve runs flat; the first and last rows are all outline.
        int reach = l;
        if (row == 0 || row + 1 == rows)
            reach = r;
        else
            reach = std::max(l, std::max(prev, next) - 1);
        reach = std::min(reach, (l + r) / 2);
        if (y >= buf.Top() && y < buf.Bottom()) {
            std::uint32_t* line = buf.Bits + static_cast<std::ptrdiff_t>(y) * buf.StrideWords;
            const auto span = [&](int from, int to, LineInk ink) {
                from = std::max(from, 0);
                to = std::min(to, buf.Width - 1);
                for (int x = from; x <= to; ++x) Put(line + x, ink);
            };
            span(l, reach, outline);
            const int mirror = x1 + x2 - 1 - reach;
            if (mirror > reach) span(mirror, r, outline);
            if (fill && mirror - 1 >= reach + 1) span(reach + 1, mirror - 1, *fill);
        }
        prev = cur;
        cur = next;
    }
}

bool RasterPolygonFill(const PixelBuffer& buf, std::uint32_t argb, const std::uint8_t* pattern,
                       std::span<const CanvasPoint> pts) {
    if (buf.Bits == nullptr || pts.size() < 3) return true;
    // Edges in 16.16 fixed point, each row's crossing stepped on from the one above by the
    // slope cut to 1/65536 of a pixel: the same arithmetic as the non-antialiased scan
    // converter of the Qt painter, so that fills are the same pixels whoever draws them.
    struct Edge {
        std::int64_t top, bottom;  // rows y with top <= y <= bottom
        std::int64_t x, slope;     // crossing at row top, added per row
    };
    thread_local std::vector<Edge> edges;
    thread_local std::vector<std::int64_t> crossings;
    thread_local std::vector<Edge*> active;
    edges.clear();
    active.clear();
    for (const CanvasPoint& p : pts)
        if (p.x < 0 || p.x >= buf.Width || p.y < -buf.Height || p.y > 2 * buf.Height) return false;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        CanvasPoint a = pts[i], b = pts[(i + 1) % pts.size()];
        if (a.y > b.y) std::swap(a, b);
        const std::int64_t top = std::max(a.y, buf.Top()),
                           bottom = std::min(b.y - 1, buf.Bottom() - 1);
        if (top > bottom) continue;
        const double slope = double(b.x - a.x) / double(b.y - a.y);
        const auto slopeFP = static_cast<std::int64_t>(slope * 65536.0);
        const std::int64_t x =
            (std::int64_t(a.x) << 16) + 32768 + slopeFP * (top - a.y) + (slopeFP >> 1);
        edges.push_back({top, bottom, x, slopeFP});
    }
    if (edges.empty()) return true;
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.top < r.top; });
    std::int64_t bottom = 0;
    for (const Edge& e : edges) bottom = std::max(bottom, e.bottom);
    std::size_t next = 0;
    for (std::int64_t y = edges.front().top; y <= bottom; ++y) {
        while (next < edges.size() && edges[next].top == y) active.push_back(&edges[next++]);
        crossings.clear();
        for (std::size_t k = 0; k < active.size();) {
            Edge& e = *active[k];
            if (e.bottom < y) {
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            crossings.push_back(e.x >> 16);  // the first pixel right of the crossing
            e.x += e.slope;
            ++k;
        }
        const unsigned rowBits = pattern ? pattern[y & 7] : 0xFFu;
        if (rowBits == 0) continue;  // a hatch row without a line: the edges have stepped on
        std::sort(crossings.begin(), crossings.end());
        std::uint32_t* line = buf.Bits + static_cast<std::ptrdiff_t>(y) * buf.StrideWords;
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const std::int64_t from = crossings[k], to = crossings[k + 1];
            if (rowBits == 0xFFu) {
                FillPixels(line + from, to - from, argb);
                continue;
            }
            // Each set bit of the row is every eighth pixel from its first one in the span.
            for (unsigned bits = rowBits; bits != 0; bits &= bits - 1) {
                const int bit = std::countr_zero(bits);
                for (std::int64_t x = from + ((bit - from) & 7); x < to; x += 8) line[x] = argb;
            }
        }
    }
    return true;
}

}  // namespace travik
