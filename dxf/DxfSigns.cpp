#include "dxf/DxfSigns.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geodesy/Angles.h"

namespace travik {

namespace {

constexpr double kDeg = kPi / 180;

// One segment in DXF units with its direction; offsets are taken along it and to its left.
struct Seg {
    DxfPoint a, b;
    double len = 0, ca = 1, sa = 0;
    // The stretch of the segment, as distances from a, whose marks can be in the drawing's
    // shown area; from > to when none can.
    double from = 0, to = 0;

    // The first of the positions start + n step (n >= 0) that may fall in the stretch.
    double FirstShown(double start, double step) const {
        if (!(from > start)) return start;
        return start + std::floor((from - start) / step) * step;
    }
    bool PastShown(double t) const { return t > to; }

    DxfPoint At(double t) const { return {a.x + t * ca, a.y + t * sa}; }
    DxfPoint Off(DxfPoint p, double along, double left) const {
        return {p.x + along * ca - left * sa, p.y + along * sa + left * ca};
    }
};

// The farthest a sign's mark stands from its segment (ticks of 12, circles of 8 on bars
// of 8, wedges of 11), with room to spare.
constexpr double kMarkReach = 50;

void ClipToShown(Seg& s, const DxfArea& area) {
    s.from = 0;
    s.to = s.len;
    const auto clip = [&](double p, double u, double lo, double hi) {
        lo -= kMarkReach, hi += kMarkReach;
        if (std::abs(u) < 1e-12) {
            if (p < lo || p > hi) s.from = 1, s.to = 0;
            return;
        }
        double t1 = (lo - p) / u, t2 = (hi - p) / u;
        if (t1 > t2) std::swap(t1, t2);
        s.from = std::max(s.from, t1);
        s.to = std::min(s.to, t2);
    };
    clip(s.a.x, s.ca, area.MinX, area.MaxX);
    clip(s.a.y, s.sa, area.MinY, area.MaxY);
}

std::optional<Seg> MakeSeg(const DxfContext& c, TGn a, TGn b) {
    const Direction d = DirectionAngle(a.x, a.y, b.x, b.y);
    if (d.Angle == kNoDirection) return std::nullopt;
    Seg s;
    s.a = {static_cast<double>(a.x), static_cast<double>(a.y)};
    s.b = {static_cast<double>(b.x), static_cast<double>(b.y)};
    s.len = d.Distance;
    s.ca = std::cos(d.Angle);
    s.sa = std::sin(d.Angle);
    ClipToShown(s, c.Shown);
    return s;
}

double Dist(DxfPoint p, DxfPoint q) { return std::hypot(p.x - q.x, p.y - q.y); }

// A bar across the segment at p, `half` to each side.
void Bar(DxfContext& c, const Seg& s, DxfPoint p, double half) {
    WriteLine(c, s.Off(p, 0, half), s.Off(p, 0, -half));
}

// A tick standing from p to the left (negative: to the right).
void Tick(DxfContext& c, const Seg& s, DxfPoint p, double left) {
    WriteLine(c, p, s.Off(p, 0, left));
}

// An open arrowhead at `tip` pointing along the direction (ca, sa): two strokes of 6 back
// from the tip at 30 degrees either side.
void Arrowhead(DxfContext& c, DxfPoint tip, double ca, double sa) {
    for (double turn : {30 * kDeg, -30 * kDeg}) {
        const double cx = std::cos(turn) * ca - std::sin(turn) * sa;
        const double sx = std::sin(turn) * ca + std::cos(turn) * sa;
        WriteLine(c, tip, DxfPoint{tip.x - 6 * cx, tip.y - 6 * sx});
    }
}

void SegmentLine(DxfContext& c, const Seg& s) { WriteLine(c, s.a, s.b); }

// 1582: cross ticks of 4 each side every 60 from 30; a segment between 30 and 60 long has
// its one cross at the middle, a shorter one none.
void CrossTicks(DxfContext& c, const Seg& s) {
    SegmentLine(c, s);
    if (s.len < 30) return;
    if (s.len < 60) {
        Bar(c, s, s.At(s.len / 2), 4);
        return;
    }
    for (double t = s.FirstShown(30, 60); t < s.len && !s.PastShown(t); t += 60)
        Bar(c, s, s.At(t), 4);
}

// Circles of 6 at both vertices and a stroke of 30 from 5 after each vertex toward the
// other, ending in `head`. Code 1155 points one way only: its stroke leaves the start
// vertex alone, so the sign reads as a one-way direction.
template <typename Head>
void VertexStrokes(DxfContext& c, const Seg& s, TGn a, TGn b, bool bothWays, Head head) {
    WriteSignCircle(c, a, 6);
    WriteSignCircle(c, b, 6);
    if (s.len < 30) {
        WriteLine(c, s.At(5), s.At(s.len - 5));
        return;
    }
    const DxfPoint e1 = s.At(35);
    WriteLine(c, s.At(5), e1);
    head(e1, s.ca, s.sa);
    if (!bothWays) return;
    const DxfPoint e2 = s.At(s.len - 35);
    WriteLine(c, s.At(s.len - 5), e2);
    head(e2, -s.ca, -s.sa);
}

// 2800-2802: a wide line with wedges to the left every 40 from the start vertex.
void WedgeLine(DxfContext& c, const Seg& s) {
    const bool mid = c.ExportScale == 2000 || c.ExportScale == 5000;
    const int width = mid ? 5 : 6;
    const double wedge = mid ? 7.5 : 11;
    WriteSignPolyline(c, s.a, s.b, width, width);
    auto at = [&](double t) {
        const DxfPoint p = s.At(t);
        WriteSignPolyline(c, p, s.Off(p, 0, wedge), width, 0);
    };
    if (s.len < 40) {
        at(s.len / 2);
        return;
    }
    for (double t = s.FirstShown(0, 40); t < s.len && !s.PastShown(t); t += 40) at(t);
}

// 3860-3862: circles of 8 every 50 from 25 (the middle of a shorter segment).
void CircleRow(DxfContext& c, const Seg& s) {
    if (s.len < 50) {
        WriteSignCircle(c, s.At(s.len / 2), 8);
        return;
    }
    for (double t = s.FirstShown(25, 50); t < s.len && !s.PastShown(t); t += 50)
        WriteSignCircle(c, s.At(t), 8);
}

// 3970: circles of 8 every 50 from 50, each followed 25 further by one of 2 while that
// still falls on the segment.
void CirclePairs(DxfContext& c, const Seg& s) {
    for (double t = s.FirstShown(50, 50); t < s.len && !s.PastShown(t); t += 50) {
        WriteSignCircle(c, s.At(t), 8);
        if (t + 25 <= s.len) WriteSignCircle(c, s.At(t + 25), 2);
    }
}

// 4720-4739: a double or wide line with bars to the left.
void BarredLine(DxfContext& c, std::int32_t code, const Seg& s) {
    const bool large = c.ExportScale <= 1000;
    const bool first2 = code == 4720 || code == 4721;
    if (large) {
        WriteLine(c, s.Off(s.a, 0, 4), s.Off(s.b, 0, 4));
        WriteLine(c, s.Off(s.a, 0, -4), s.Off(s.b, 0, -4));
    } else {
        WriteSignPolyline(c, s.a, s.b, 3, 3);
    }
    const double step1 = large ? (first2 ? 80 : 78) : 28;
    const double step2 = large ? (first2 ? 80 : 76) : 26;
    const double t = large ? 8 : 5;
    bool odd = false;
    // The steps alternate: whole pairs of them are passed over to where the marks show.
    for (double pos = s.FirstShown(step1 / 2, step1 + step2); pos < s.len && !s.PastShown(pos);
         pos += odd ? step2 : step1, odd = !odd) {
        const DxfPoint p1 = s.At(pos), p2 = s.At(pos + t - 1);
        if (large) {
            Tick(c, s, p1, t);
            if (!first2) Tick(c, s, p2, t);
        } else if (code == 4730) {
            Tick(c, s, p1, t);
            Tick(c, s, p2, t);
        } else if (first2) {
            WriteSignPolyline(c, p2, s.Off(p2, 0, t), 3, 3);
        }
    }
}

// 4740-4779: fences, walls and the like: a line with ticks to the left.
void FenceLine(DxfContext& c, std::int32_t code, const Seg& s) {
    const bool large = c.ExportScale <= 1000;
    SegmentLine(c, s);
    // The denser fence alternates steps of 30 and 50 with ticks of 5, the first tick half
    // the short step from the start.
    if (code == 4761 || (large && (code == 4763 || code == 4770))) {
        bool odd = false;
        for (double pos = s.FirstShown(15, 80); pos < s.len && !s.PastShown(pos);
             pos += odd ? 50 : 30, odd = !odd)
            Tick(c, s, s.At(pos), 5);
        return;
    }
    const double tick = large ? 8 : 5;
    const bool circled = code >= 4740 && code <= 4743;
    double step = 50;
    if (!large) step = (circled || code == 4754) ? 40 : 30;
    const bool smallCircle =
        (code == 4741 && !large) || ((code == 4742 || code == 4743) && large);
    // 4753 at the large scales: a second line along the tick ends, and ticks of half the
    // length halfway between the full ones.
    const bool parallel = code == 4753 && large;
    if (parallel) WriteLine(c, s.Off(s.a, 0, tick), s.Off(s.b, 0, tick));
    for (double pos = s.FirstShown(step / 2, step); pos < s.len && !s.PastShown(pos);
         pos += step) {
        const DxfPoint p = s.At(pos);
        Tick(c, s, p, tick);
        if (circled) {
            const DxfPoint end = s.Off(p, 0, tick);
            WriteSignCircle(c, end, 4);
            if (smallCircle) WriteSignCircle(c, end, 2);
        }
        if (parallel && pos + step / 2 < s.len) Tick(c, s, s.At(pos + step / 2), tick / 2);
    }
}

struct DashParams {
    std::int32_t Code;
    double L, G, B;
    int W, N;
    double R;
    bool StartCircle;
};
constexpr DashParams kDashes[] = {
    {4780, 40, 20, 18, 10, 0, 6, true}, {4782, 40, 20, 18, 10, 1, 6, true},
    {4790, 40, 14, 16, 8, 0, 0, false}, {4800, 30, 14, 6, 6, 2, 4, true},
    {4820, 20, 8, 4, 4, 1, 2, true},    {4830, 20, 8, 4, 4, 3, 2, false},
};

// 4780-4839: wide dashes with bars across their ends and circles between them. Codes of
// these groups without dash parameters write nothing. The last dash stops at the end vertex.
void DashLine(DxfContext& c, std::int32_t code, TGn a, const Seg& s) {
    const DashParams* d = nullptr;
    for (const DashParams& p : kDashes)
        if (p.Code == code) d = &p;
    if (!d) return;
    if (d->StartCircle) WriteSignCircle(c, a, d->R);
    // A period is a dash and its gaps with the circles between: whole periods are passed
    // over to where the marks show.
    double pos = s.FirstShown(0, d->L + (d->N + 1) * d->G);
    while (pos < s.len && !s.PastShown(pos)) {
        const double end = std::min(pos + d->L, s.len);
        WriteSignPolyline(c, s.At(pos), s.At(end), d->W, d->W);
        Bar(c, s, s.At(pos), d->B / 2);
        Bar(c, s, s.At(end), d->B / 2);
        pos = end;
        for (int i = 0; i < d->N; ++i) {
            pos += d->G;
            if (pos >= s.len) return;
            WriteSignCircle(c, s.At(pos), d->R);
        }
        pos += d->G;
    }
}

// 4860-4879: ticks of 6 every 60 from 30, alternately to the left and to the right.
void ZigzagTicks(DxfContext& c, const Seg& s) {
    SegmentLine(c, s);
    const double first = s.FirstShown(30, 60);
    double side = std::fmod(std::round((first - 30) / 60), 2) == 0 ? 6 : -6;
    for (double t = first; t < s.len && !s.PastShown(t); t += 60, side = -side)
        Tick(c, s, s.At(t), side);
}

}  // namespace

bool HasSegmentSign(std::int32_t code) {
    if (code == 1582 || code == 1152 || code == 1154 || code == 1371 || code == 1161) return true;
    const std::int32_t g = code / 10;
    return g == 114 || g == 115 || g == 137 || g == 280 || g == 386 || g == 397 ||
           (g >= 472 && g <= 480) || g == 482 || g == 483 || g == 486 || g == 487;
}

void WriteSegmentSign(DxfContext& c, std::int32_t code, TGn a, TGn b) {
    const std::optional<Seg> seg = MakeSeg(c, a, b);
    if (!seg) return;
    const Seg& s = *seg;
    const std::int32_t g = code / 10;
    switch (code) {
        case 1582: return CrossTicks(c, s);
        case 1152:
            SegmentLine(c, s);
            Arrowhead(c, s.b, s.ca, s.sa);
            Arrowhead(c, s.At(s.len - 6), s.ca, s.sa);
            return;
        case 1154:
            SegmentLine(c, s);
            Arrowhead(c, s.b, s.ca, s.sa);
            return;
        case 1161:
            SegmentLine(c, s);
            Bar(c, s, s.b, 6);
            return;
        case 1371:
            SegmentLine(c, s);
            WriteSignCircle(c, b, 1);
            return;
        default: break;
    }
    if (g == 114 || g == 115) {
        VertexStrokes(c, s, a, b, code != 1155,
                      [&](DxfPoint tip, double ca, double sa) { Arrowhead(c, tip, ca, sa); });
    } else if (g == 137) {
        VertexStrokes(c, s, a, b, true, [&](DxfPoint tip, double, double) {
            WriteSignCircle(c, tip, 1, 1);
            WriteSignCircle(c, tip, 2, 1);
        });
    } else if (g == 280) {
        if (code <= 2802) WedgeLine(c, s);
    } else if (g == 386) {
        if (code <= 3862) CircleRow(c, s);
    } else if (g == 397) {
        if (code == 3970) CirclePairs(c, s);
    } else if (g == 472 || g == 473) {
        BarredLine(c, code, s);
    } else if (g >= 474 && g <= 477) {
        FenceLine(c, code, s);
    } else if ((g >= 478 && g <= 480) || g == 482 || g == 483) {
        DashLine(c, code, a, s);
    } else if (g == 486 || g == 487) {
        ZigzagTicks(c, s);
    }
}

void WriteTickSign(DxfContext& c, TGn a, TGn b) {
    const std::optional<Seg> seg = MakeSeg(c, a, b);
    if (!seg) return;
    const Seg& s = *seg;
    DxfPoint p = s.len < 20 ? s.At(s.len / 2) : s.At(s.FirstShown(10, 20));
    for (;;) {
        if (s.PastShown(Dist(s.a, p))) return;
        Tick(c, s, p, -12);
        if (Dist(p, s.b) < 10) return;
        const DxfPoint half = s.Off(p, 10, 0);
        WriteLine(c, s.Off(half, 0, -6), half);
        if (Dist(half, s.b) < 10) return;
        p = s.Off(p, 20, 0);
    }
}

}  // namespace travik
