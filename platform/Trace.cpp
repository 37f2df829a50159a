#include "platform/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>

namespace travik {

namespace {

// A pixel of the line's own colour costs this much a step, any other pixel up to 1: a path
// crosses a gap of a few pixels rather than go round, and never follows another line.
constexpr float kInkCost = 0.01f;
// A path is taken for the drawn line when this share of its pixels has the line's colour
// and it leaves the line for no more than this many pixels at a time (a break in the
// printed line, a crossing); a longer stretch off the line means the line left the corridor
// or there is none.
constexpr double kOnLineShare = 0.6;
constexpr int kLongestGap = 8;
// A pixel of the line costs more the nearer it lies to the line's edge, so that the path
// keeps to the middle of a thick line instead of cutting each bend along its inner side:
// its cost is multiplied by 1 + kEdgeWeight (1/d² - 1/kCentreReach²), d the distance to the
// nearest pixel off the line, counted up to kCentreReach (the middle of a line 7 or 8 pixels
// wide).
constexpr double kEdgeWeight = 1.0;
constexpr int kCentreReach = 4;

// The offsets within kCentreReach pixels, nearest first, with their distances.
struct Offset {
    int du, dv;
    float distance;
};
const std::vector<Offset>& OffsetsByDistance() {
    static const std::vector<Offset> offsets = [] {
        std::vector<Offset> o;
        for (int dv = -kCentreReach; dv <= kCentreReach; ++dv)
            for (int du = -kCentreReach; du <= kCentreReach; ++du) {
                const float d = std::sqrt(static_cast<float>(du * du + dv * dv));
                if ((du != 0 || dv != 0) && d <= kCentreReach) o.push_back({du, dv, d});
            }
        std::stable_sort(o.begin(), o.end(),
                         [](const Offset& a, const Offset& b) { return a.distance < b.distance; });
        return o;
    }();
    return offsets;
}

float CentreFactor(float edgeDistance) {
    const float reach2 = static_cast<float>(kCentreReach * kCentreReach);
    return 1.0f + static_cast<float>(kEdgeWeight) *
                      (1.0f / (edgeDistance * edgeDistance) - 1.0f / reach2);
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb ColourOf(std::uint32_t p) {
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
            static_cast<int>(p & 255)};
}

int Luma(Rgb c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

double Distance(Rgb a, Rgb b) {  // in RGB
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

ScanPoint Clamp(const ScanPixels& s, ScanPoint p) {
    return {std::clamp(p.u, 0, s.width - 1), std::clamp(p.v, 0, s.height - 1)};
}

// How unlike the line a pixel is, 0 (its very colour) to 1 (nothing like it). The scale is a
// share of the line's contrast with white paper, so a faint line on a pale scan counts too.
struct Unlikeness {
    Rgb ink;
    double scale;
    explicit Unlikeness(Rgb c)
        : ink(c), scale(std::max(60.0, 0.6 * Distance(c, Rgb{255, 255, 255}))) {}
    double operator()(std::uint32_t pixel) const {
        return std::min(1.0, Distance(ColourOf(pixel), ink) / scale);
    }
};

struct Search {
    std::vector<ScanPoint> path;  // from the first point to the second, every pixel
    double onLine = 0;            // share of the path's pixels of the line's colour
    int longestGap = 0;           // longest run of pixels off the line
};

double DistanceToSegment(double u, double v, ScanPoint a, ScanPoint b) {
    const double du = b.u - a.u, dv = b.v - a.v;
    const double len2 = du * du + dv * dv;
    double t = len2 > 0 ? ((u - a.u) * du + (v - a.v) * dv) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(u - (a.u + t * du), v - (a.v + t * dv));
}

// The pixels within a distance of a segment, tested without square roots.
struct Corridor {
    double au, av, du, dv, len2, limit2;
    Corridor(ScanPoint a, ScanPoint b, double halfWidth)
        : au(a.u), av(a.v), du(b.u - a.u), dv(b.v - a.v), len2(du * du + dv * dv),
          limit2(halfWidth * halfWidth) {}
    bool Outside(int u, int v) const {
        const double pu = u - au, pv = v - av;
        const double t = len2 > 0 ? std::clamp((pu * du + pv * dv) / len2, 0.0, 1.0) : 0.0;
        const double eu = pu - t * du, ev = pv - t * dv;
        return eu * eu + ev * ev > limit2;
    }
};

// The cheapest path over the pixels within `halfWidth` of the segment, eight neighbours each
// (A* with the straight distance at the cost of ink as its estimate). A path dearer than
// `budget` could not keep to the line, so the search gives up there: a press with no line
// to follow costs a small disc of pixels, not the whole corridor.
Search Cheapest(const ScanPixels& scan, ScanPoint from, ScanPoint to, const Unlikeness& unlike,
                double halfWidth, double budget) {
    const int pad = static_cast<int>(std::ceil(halfWidth));
    const int u0 = std::max(0, std::min(from.u, to.u) - pad);
    const int v0 = std::max(0, std::min(from.v, to.v) - pad);
    const int u1 = std::min(scan.width - 1, std::max(from.u, to.u) + pad);
    const int v1 = std::min(scan.height - 1, std::max(from.v, to.v) + pad);
    const int bw = u1 - u0 + 1, bh = v1 - v0 + 1;
    // The search touches a band along the line, not the whole box: the cells live in tiles
    // made when first reached.
    struct Cell {
        float cost = -1;  // the pixel's step cost, worked out when first met
        float dist = std::numeric_limits<float>::infinity();
        std::int32_t parent = -1;
        std::uint8_t gap = 0;  // pixels off the line just before it on its best path
        std::int8_t ink = -1;  // of the line's colour: 1 yes, 0 no, -1 not yet known
    };
    constexpr int kTile = 64;
    const int tilesX = (bw + kTile - 1) / kTile, tilesY = (bh + kTile - 1) / kTile;
    std::vector<std::unique_ptr<Cell[]>> tiles(static_cast<std::size_t>(tilesX) * tilesY);
    auto index = [&](int u, int v) { return static_cast<std::int32_t>((v - v0) * bw + (u - u0)); };
    auto cell = [&](std::int32_t i) -> Cell& {
        const int x = i % bw, y = i / bw;
        std::unique_ptr<Cell[]>& t = tiles[static_cast<std::size_t>(y / kTile) * tilesX + x / kTile];
        if (!t) t = std::make_unique<Cell[]>(kTile * kTile);
        return t[(y % kTile) * kTile + x % kTile];
    };
    // Whether a pixel has the line's colour; off the scan nothing has.
    auto isInk = [&](int u, int v) {
        if (u < 0 || v < 0 || u >= scan.width || v >= scan.height) return false;
        if (u < u0 || u > u1 || v < v0 || v > v1) return unlike(scan.at(u, v)) < 0.5;
        Cell& c = cell(index(u, v));
        if (c.ink < 0) c.ink = unlike(scan.at(u, v)) < 0.5 ? 1 : 0;
        return c.ink == 1;
    };
    const std::vector<Offset>& offsets = OffsetsByDistance();
    auto stepCost = [&](Cell& c, int u, int v) {
        if (c.cost < 0) {
            const double s = unlike(scan.at(u, v));
            c.cost = kInkCost + (1 - kInkCost) * static_cast<float>(s * s);
            c.ink = s < 0.5 ? 1 : 0;
            if (c.ink) {
                // The distance to the line's edge: the nearest pixel off the line.
                float edge = static_cast<float>(kCentreReach);
                for (const Offset& o : offsets)
                    if (!isInk(u + o.du, v + o.dv)) {
                        edge = o.distance;
                        break;
                    }
                c.cost *= CentreFactor(edge);
            }
        }
        return c.cost;
    };

    const Corridor corridor(from, to, halfWidth);
    auto estimate = [&](int u, int v) {
        const float du = static_cast<float>(to.u - u), dv = static_cast<float>(to.v - v);
        return kInkCost * std::sqrt(du * du + dv * dv);
    };
    using Entry = std::pair<float, std::int32_t>;  // estimated total, cell
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const std::int32_t start = index(from.u, from.v), goal = index(to.u, to.v);
    cell(start).dist = 0;
    open.push({estimate(from.u, from.v), start});
    constexpr int kDu[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    constexpr int kDv[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        const auto [f, at] = open.top();
        open.pop();
        const int u = u0 + at % bw, v = v0 + at / bw;
        Cell& c = cell(at);
        const float d = c.dist;
        if (f > d + estimate(u, v) + 1e-4f) continue;  // a stale entry
        if (at == goal) break;
        if (f > budget) return {};
        const float here = stepCost(c, u, v);
        for (int k = 0; k < 8; ++k) {
            const int nu = u + kDu[k], nv = v + kDv[k];
            if (nu < u0 || nu > u1 || nv < v0 || nv > v1) continue;
            if (corridor.Outside(nu, nv)) continue;
            const std::int32_t n = index(nu, nv);
            Cell& next = cell(n);
            const float step = (here + stepCost(next, nu, nv)) * (k < 4 ? 0.5f : 0.70710678f);
            // A path never leaves the line for longer than a break in it: the search keeps
            // to the line and its near side, whatever the corridor holds.
            const int gap = next.ink == 1 ? 0 : c.gap + 1;
            if (gap > kLongestGap) continue;
            if (d + step < next.dist) {
                next.dist = d + step;
                next.parent = at;
                next.gap = static_cast<std::uint8_t>(gap);
                open.push({next.dist + estimate(nu, nv), n});
            }
        }
    }
    Search s;
    if (cell(goal).parent < 0) return s;
    int onLine = 0, gap = 0;
    for (std::int32_t i = goal; i >= 0; i = cell(i).parent) {
        const ScanPoint p{u0 + i % bw, v0 + i / bw};
        s.path.push_back(p);
        if (unlike(scan.at(p.u, p.v)) < 0.5) {
            ++onLine;
            gap = 0;
        } else {
            s.longestGap = std::max(s.longestGap, ++gap);
        }
        if (i == start) break;
    }
    std::reverse(s.path.begin(), s.path.end());
    s.onLine = static_cast<double>(onLine) / s.path.size();
    return s;
}

void Simplify(const std::vector<ScanPoint>& p, size_t a, size_t b, double tol,
              std::vector<bool>& keep) {
    if (b <= a + 1) return;
    double worst = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
        const double d = DistanceToSegment(p[i].u, p[i].v, p[a], p[b]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst <= tol) return;
    keep[at] = true;
    Simplify(p, a, at, tol, keep);
    Simplify(p, at, b, tol, keep);
}

}  // namespace

std::vector<ScanPoint> SimplifyPath(const std::vector<ScanPoint>& path, double tolerance) {
    if (path.size() <= 2) return path;
    std::vector<bool> keep(path.size(), false);
    keep.front() = keep.back() = true;
    Simplify(path, 0, path.size() - 1, tolerance, keep);
    std::vector<ScanPoint> out;
    for (size_t i = 0; i < path.size(); ++i)
        if (keep[i]) out.push_back(path[i]);
    return out;
}

TraceResult TraceLine(const ScanPixels& scan, ScanPoint from, ScanPoint to) {
    TraceResult r;
    if (scan.empty()) return r;
    from = Clamp(scan, from);
    to = Clamp(scan, to);
    r.Path = {from, to};

    // The line's colour: the darkest pixel near the first point.
    ScanPoint ink = from;
    for (int dv = -2; dv <= 2; ++dv)
        for (int du = -2; du <= 2; ++du) {
            const ScanPoint q = Clamp(scan, {from.u + du, from.v + dv});
            if (Luma(ColourOf(scan.at(q.u, q.v))) < Luma(ColourOf(scan.at(ink.u, ink.v))))
                ink = q;
        }
    const Unlikeness unlike(ColourOf(scan.at(ink.u, ink.v)));
    // The second point onto the line when the press was beside it.
    ScanPoint end = to;
    double best = unlike(scan.at(to.u, to.v)), bestOff = 0;
    for (int dv = -2; dv <= 2; ++dv)
        for (int du = -2; du <= 2; ++du) {
            const ScanPoint q = Clamp(scan, {to.u + du, to.v + dv});
            const double s = unlike(scan.at(q.u, q.v)), off = std::hypot(du, dv);
            if (s < best - 1e-9 || (std::fabs(s - best) <= 1e-9 && off < bestOff)) {
                best = s;
                bestOff = off;
                end = q;
            }
        }
    // Nothing of the line's colour at the press: no line of it leads there.
    if (best >= 0.5 || end == from) return r;

    // A corridor round the segment, widened once when no drawn line runs inside it.
    const double length = std::hypot(end.u - from.u, end.v - from.v);
    const double first = std::clamp(0.25 * length, 10.0, 300.0);
    // What a path along the line may cost at most: breaks off the line for a fifth of the
    // straight length (a dashed line with short gaps), and a few more pixels round the ends.
    const double budget = 0.2 * length + 5.0 * kLongestGap;
    for (double halfWidth : {first, std::min(3 * first, 900.0)}) {
        Search s = Cheapest(scan, from, end, unlike, halfWidth, budget);
        if (s.path.size() >= 2 && s.onLine >= kOnLineShare && s.longestGap <= kLongestGap) {
            r.Found = true;
            r.Path = SimplifyPath(s.path, 0.5);
            return r;
        }
    }
    return r;
}

}  // namespace travik
