// The paper line patterns. Distances are real printer pixels measured along the drawn
// segments; every position is rounded to the nearest pixel, halves to even, only when it
// is drawn, so a pattern never drifts by the rounding of the one before.
#include "symbology/PrintPatterns.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Canvas.h"

namespace travik {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr TColor kBlack = 0x000000;

// Marks filled after this call are black whatever the object's brush; the brush is not restored.
void BlackBrush(Canvas& c) {
    c.SetBrushColor(kBlack);
    c.SetBrushStyle(BrushStyle::Solid);
}

// Circle of radius r about (x, y): outline only, or filled with the brush.
void CircleOutline(Canvas& c, const TGn& m, int r) {
    // The arc starts and ends at the same point and so runs the whole way round; the brush plays
    // no part, unlike in FilledCircle.
    c.Arc(m.x - r, m.y - r, m.x + r, m.y + r, m.x + r, m.y + r, m.x + r, m.y + r);
}
void FilledCircle(Canvas& c, const TGn& m, int r) { c.Ellipse(m.x - r, m.y - r, m.x + r, m.y + r); }

// Takes du along the segment and dr along its (rx, ry) direction from the unrounded mark, so that
// rounding happens once, on the final point.
TGn At(const PatternMark& m, double du, double dr) {
    const Direction& d = m.seg->d;
    return Round(m.x + du * d.ux + dr * d.rx, m.y + du * d.uy + dr * d.ry);
}

// A stroke of length len from the mark at screen angle a (clockwise from +x).
void StrokeAtAngle(Canvas& c, const PatternMark& m, double a, double len) {
    Stroke(c, Round(m.x, m.y), Round(m.x + len * std::cos(a), m.y + len * std::sin(a)));
}

}  // namespace

// Keeps only the drawable segments and lays them end to end on one distance scale. If a segment of
// 30 is followed by a skipped one and then one of 20, the starts are 0 and 30 and the length is
// 50: a pattern does not advance over what is skipped.
PrintPath::PrintPath(std::span<const TGn> v) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        const TGn a = v[i - 1], b = v[i];
        if (Skipped(a, b)) continue;
        const Direction d = SegmentDirection(a, b);
        if (!d.defined) continue;
        Segment s;
        s.a = a;
        s.b = b;
        s.d = d;
        s.start = length_;
        // False when a dropped segment left a hole before this one, which tells DrawPart to lift
        // the pen. Dropping a pair of equal vertices leaves no hole, since the end points still
        // match.
        s.joined = !segs_.empty() && segs_.back().b == a;
        s.index = static_cast<int>(i);
        segs_.push_back(s);
        length_ += d.length;
    }
}

// Searches forward only, so k must not lie past the segment sought; callers pass the result of an
// earlier, smaller distance. A shared vertex belongs to the later segment, except that the path's
// very end stays in the last one. With lengths 30 and 20, s = 30 and s = 50 both give segment 1,
// and s = 51 gives 2, meaning none.
std::size_t PrintPath::SegmentAt(double s, std::size_t k) const {
    while (k < segs_.size() && s >= segs_[k].start + segs_[k].d.length) {
        if (k + 1 == segs_.size() && s <= length_) return k;
        ++k;
    }
    return k;
}

void PrintPath::PointAt(std::size_t k, double s, double& x, double& y) const {
    const Segment& g = segs_[k];
    const double t = s - g.start;
    x = g.a.x + t * g.d.ux;
    y = g.a.y + t * g.d.uy;
}

// Draws the stretch between two distances as one polyline, so a dash bends round a vertex instead
// of being cut there. The range is clipped to the path, and an empty one draws nothing. The
// returned segment serves as the hint of the next call, which must not start before this one
// ended.
std::size_t PrintPath::DrawPart(Canvas& c, double from, double to, std::size_t hint) const {
    from = std::max(from, 0.0);
    to = std::min(to, length_);
    std::size_t k = SegmentAt(from, hint);
    if (!(from < to) || k >= segs_.size()) return k;
    std::vector<CanvasPoint> run;
    double x, y;
    PointAt(k, from, x, y);
    const TGn p0 = Round(x, y);
    run.push_back({p0.x, p0.y});
    for (;;) {
        const Segment& g = segs_[k];
        const double end = g.start + g.d.length;
        // The second test keeps k from running past the last segment.
        if (to <= end || k + 1 == segs_.size()) {
            PointAt(k, to, x, y);
            const TGn p = Round(x, y);
            run.push_back({p.x, p.y});
            break;
        }
        // The part goes on past this segment's end vertex.
        run.push_back({g.b.x, g.b.y});
        ++k;
        // The next segment starts elsewhere: finish the run at the vertex just added and begin a
        // new one, or a stroke would bridge the skipped part.
        if (!segs_[k].joined) {
            if (run.size() >= 2) c.Polyline(std::span<const CanvasPoint>(run));
            run.clear();
            run.push_back({segs_[k].a.x, segs_[k].a.y});
        }
    }
    if (run.size() >= 2) c.Polyline(std::span<const CanvasPoint>(run));
    return k;
}

namespace {

// The first n >= 0 with first + n step at or past `at`, as the walk computes the positions.
std::int64_t FirstAtOrPast(double at, double first, double step) {
    std::int64_t n = at > first ? static_cast<std::int64_t>(std::ceil((at - first) / step)) : 0;
    while (n > 0 && first + static_cast<double>(n - 1) * step >= at) --n;
    while (first + static_cast<double>(n) * step < at) ++n;
    return n;
}

// Where segment k of the path ends: where the next begins (the same sum), or the path's end.
double SegmentEnd(const PrintPath& path, std::size_t k) {
    const auto& segs = path.Segments();
    return k + 1 < segs.size() ? segs[k + 1].start : path.Length();
}

// The reach of the canvas's pen on top of a pattern's own.
double Reach(const Canvas& c, double marks) { return marks + std::abs(c.Pen().Width) + 2; }

}  // namespace

std::vector<PatternMark> PatternMarks(const PrintPath& path, double first, double step,
                                      const PixelArea& area, double reach) {
    std::vector<PatternMark> marks;
    if (!(step > 0) || !(first >= 0)) return marks;
    const auto& segs = path.Segments();
    // Positions as first + n step, never summed, so a long line does not drift. A mark at
    // s belongs to the segment with start <= s < its end.
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const PrintPath::Segment& g = segs[k];
        const double end = SegmentEnd(path, k);
        const ShownStretch shown = StretchShown(g.a, g.d, area, reach);
        if (shown.Empty()) continue;
        const std::int64_t inSeg0 = FirstAtOrPast(g.start, first, step);
        std::int64_t n = std::max(inSeg0, FirstMarkShown(shown, first - g.start, step));
        for (;; ++n) {
            const double s = first + static_cast<double>(n) * step;
            if (!(s < end) || s - g.start > shown.To) break;
            PatternMark m;
            path.PointAt(k, s, m.x, m.y);
            m.along = s;
            m.seg = &g;
            m.number = n + 1;
            m.numberInSeg = n - inSeg0 + 1;
            m.lastInSeg = !(first + static_cast<double>(n + 1) * step < end);
            marks.push_back(m);
        }
    }
    return marks;
}

void DrawDashPattern(Canvas& c, std::span<const TGn> v, double dash, double gap) {
    c.SetPenStyle(PenStyle::Solid);
    const PrintPath path(v);
    if (!(dash > 0)) return;
    if (!(gap > 0)) {
        path.DrawPart(c, 0, path.Length());
        return;
    }
    // Only the dashes that reach the part of a segment on the page are drawn.
    const double period = dash + gap;
    const double reach = Reach(c, 0);
    const PixelArea area = c.WrittenArea();
    std::size_t hint = 0;
    std::int64_t next = 0;
    const auto& segs = path.Segments();
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const PrintPath::Segment& g = segs[k];
        const ShownStretch shown = StretchShown(g.a, g.d, area, reach);
        if (shown.Empty()) continue;
        std::int64_t n = std::max(next, FirstMarkShown(shown, dash - g.start, period));
        for (;; ++n) {
            const double s = static_cast<double>(n) * period;
            if (!(s < path.Length()) || s - g.start > shown.To) break;
            hint = path.DrawPart(c, s, s + dash, hint);
        }
        next = n;
    }
}

void DrawTickPattern(Canvas& c, std::span<const TGn> v, double unit) {
    const PrintPath path(v);
    for (const auto& g : path.Segments()) Stroke(c, g.a, g.b);
    const double shortTick = 0.75 * unit, longTick = 1.5 * unit;
    for (const PatternMark& m :
         PatternMarks(path, 0, 0.5 * unit, c.WrittenArea(), Reach(c, longTick))) {
        const double len = m.numberInSeg % 2 == 1 ? shortTick : longTick;
        Stroke(c, Round(m.x, m.y), At(m, 0, len));
    }
}

// Shared by the choice of sign in DrawPrintLine and the guard in DrawCodeMarkPattern. A code added
// here also needs its spacing and mark there, where the tests assume that only these codes arrive.
bool CodeMarkPatternDraws(int code) {
    return code == 3861 || code == 3862 || code == 3970 || code == 3971 ||
           (code >= 4740 && code <= 4743);
}

void DrawCodeMarkPattern(Canvas& c, std::span<const TGn> v, int code, double unit, int S) {
    if (!CodeMarkPatternDraws(code)) return;
    BlackBrush(c);
    const PrintPath path(v);
    const bool filledDots = code >= 4740;
    if (filledDots)
        for (const auto& g : path.Segments()) Stroke(c, g.a, g.b);
    const double s = code == 3861 || code == 3862 ? 3 * unit : code <= 3971 ? 1.5 * unit : 2 * unit;
    const int r04 = RoundHalfEven(0.4 * unit);
    const double reach = Reach(c, std::max<double>(std::abs(S), unit));
    for (const PatternMark& m : PatternMarks(path, s, s, c.WrittenArea(), reach)) {
        const TGn p = Round(m.x, m.y);
        if (code == 3861)
            CircleOutline(c, p, S);
        else if (code == 3862)
            CircleOutline(c, p, r04);
        else if (filledDots)
            FilledCircle(c, p, RoundHalfEven(0.5 * unit));
        else if (m.numberInSeg % 2 == 1)
            FilledCircle(c, p, RoundHalfEven(0.3 * unit));
        else
            CircleOutline(c, p, r04);
    }
}

void DrawMarkPattern(Canvas& c, std::span<const TGn> v, int code, double factor, double spacing) {
    const PrintPath path(v);
    const double step = spacing * factor;
    const bool triangle = code >= 2800 && code <= 2802;
    const double f = RoundHalfEven((triangle ? 9 : 6) * factor);
    for (const PatternMark& m :
         PatternMarks(path, step / 2, step, c.WrittenArea(), Reach(c, 2 * std::abs(f)))) {
        if (code == 4730) c.SetPenWidth(RoundHalfEven(factor));
        if (code == 4721 || triangle) c.SetPenWidth(RoundHalfEven(3.5 * factor));
        const bool odd = m.number % 2 == 1;
        const double theta = std::atan2(m.seg->d.uy, m.seg->d.ux);
        if (code == 2541) {
            const double h = odd ? f / 2 : f;
            Stroke(c, At(m, 0, -h), At(m, 0, h));
        } else if (triangle) {
            c.Polygon({CanvasPoint{At(m, f / 3, 0).x, At(m, f / 3, 0).y},
                       CanvasPoint{At(m, -f / 3, 0).x, At(m, -f / 3, 0).y},
                       CanvasPoint{At(m, 0, f).x, At(m, 0, f).y}});
        } else if (code == 4721) {
            Stroke(c, At(m, 0, f), Round(m.x, m.y));
        } else if (code == 4730) {
            Stroke(c, At(m, -f / 2, 0), At(m, -f / 2, f));
            Stroke(c, At(m, f / 2, 0), At(m, f / 2, f));
        } else if (code == 4763) {
            const double phi = odd ? theta : theta + kPi;
            StrokeAtAngle(c, m, phi + kPi / 4, f);
            StrokeAtAngle(c, m, phi + 3 * kPi / 4, f);
        } else if (code == 4770 || code == 4771) {
            StrokeAtAngle(c, m, theta + 3 * kPi / 4, f);
        }
    }
}

void DrawBrokenMarkLine(Canvas& c, std::span<const TGn> v, double factor, double spacing) {
    const PrintPath path(v);
    const double step = spacing * factor;
    const double H = RoundHalfEven(4 * factor);
    // Marks off the page are left out with the breaks around them: the line there runs
    // on unbroken where nothing shows.
    const std::vector<PatternMark> marks =
        PatternMarks(path, step / 2, step, c.WrittenArea(), Reach(c, 4 * std::abs(H)));
    // The line runs everywhere but around the marks, across vertices as well: from the
    // start to 2H before the first mark, from 3H past each mark to 2H before the next,
    // and from 3H past the last mark to the end.
    std::size_t hint = 0;
    double from = 0;
    for (const PatternMark& m : marks) {
        hint = path.DrawPart(c, from, m.along - 2 * H, hint);
        from = m.along + 3 * H;
    }
    path.DrawPart(c, from, path.Length(), hint);
    for (const PatternMark& m : marks) {
        Stroke(c, At(m, 0, -H), At(m, 0, H));
        Stroke(c, At(m, -H, 0), At(m, H, 0));
    }
}

void DrawPrintCrossTicks(Canvas& c, std::span<const TGn> v, double step, double half,
                         double rest) {
    if (!(step > 0)) return;
    const PrintPath path(v);
    const double reach = Reach(c, std::abs(half));
    for (const auto& g : path.Segments()) {
        Stroke(c, g.a, g.b);
        const ShownStretch shown = StretchShown(g.a, g.d, c.WrittenArea(), reach);
        if (shown.Empty()) continue;
        for (std::int64_t k = FirstMarkShown(shown, 0, step);
             g.d.length - k * step > rest && k * step <= shown.To; ++k) {
            const double mx = g.a.x + k * step * g.d.ux, my = g.a.y + k * step * g.d.uy;
            Stroke(c, Round(mx - half * g.d.rx, my - half * g.d.ry),
                   Round(mx + half * g.d.rx, my + half * g.d.ry));
        }
    }
}

void DrawPrintSideTicks(Canvas& c, std::span<const TGn> v, double step, double length,
                        double rest) {
    if (!(step > 0)) return;
    const PrintPath path(v);
    const double reach = Reach(c, std::abs(length));
    for (const auto& g : path.Segments()) {
        Stroke(c, g.a, g.b);
        const ShownStretch shown = StretchShown(g.a, g.d, c.WrittenArea(), reach);
        if (shown.Empty()) continue;
        for (std::int64_t k = FirstMarkShown(shown, 0.5 * step, step);
             g.d.length - (k + 1) * step > rest && (k + 0.5) * step <= shown.To; ++k) {
            const double px = g.a.x + (k + 0.5) * step * g.d.ux;
            const double py = g.a.y + (k + 0.5) * step * g.d.uy;
            Stroke(c, Round(px + length * g.d.rx, py + length * g.d.ry), Round(px, py));
        }
    }
}

void DrawPrintArrow(Canvas& c, std::span<const TGn> v, double barb, int heads) {
    if (v.size() < 2) return;
    Stroke(c, v[0], v[1]);
    const Direction d = SegmentDirection(v[0], v[1]);
    if (!d.defined) return;
    const double cs = std::cos(kPi / 6), sn = std::sin(kPi / 6);
    for (int h = 0; h < heads; ++h) {
        // Each further head sits one barb length behind the one before, on the same line. Barb
        // ends are worked out from this unrounded tip.
        const double tx = v[1].x - h * barb * d.ux, ty = v[1].y - h * barb * d.uy;
        const TGn tip = Round(tx, ty);
        for (const double s : {sn, -sn}) {
            // The direction turned by 30 degrees to either side; subtracting it from the tip makes
            // the barbs sweep back.
            const double bx = d.ux * cs - d.uy * s, by = d.uy * cs + d.ux * s;
            Stroke(c, tip, Round(tx - barb * bx, ty - barb * by));
        }
    }
}

}  // namespace travik
