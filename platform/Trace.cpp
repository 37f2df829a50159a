#include "platform/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
    // Whether a pixel has the line's colour (is less unlike it than a half), without the
    // square root: the squared distances below `lineBelow` are exactly those.
    bool IsLine(std::uint32_t pixel) const {
        const Rgb c = ColourOf(pixel);
        const int dr = c.r - ink.r, dg = c.g - ink.g, db = c.b - ink.b;
        return dr * dr + dg * dg + db * db < lineBelow;
    }
    int lineBelow = LineBelow();

private:
    int LineBelow() const {
        int lo = 0, hi = 3 * 255 * 255 + 1;  // the first squared distance that is not
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (std::min(1.0, std::sqrt(static_cast<double>(mid)) / scale) < 0.5)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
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

// A pixel off the line costs at least this much a step: its unlikeness is at least a half.
constexpr float kOffLineCostAtLeast = kInkCost + (1 - kInkCost) * 0.25f;

// The cheapest path over the pixels within `halfWidth` of the segment, eight neighbours each
// (A* with the straight distance at the cost of ink as its estimate). A path dearer than
// `budget` could not keep to the line, so the search gives up there: a press with no line
// to follow costs a small disc of pixels, not the whole corridor.
//
// Searched whole, the corridor costs a band of pixels as wide as the longest gap on either
// side of the line: every pixel beside the line is cheap enough to be looked at. So the line
// is followed first over its own pixels alone (and the few round the first press, which may
// lie beside the line). That gives every pixel it reached a cost no path can exceed, and the
// path's cost itself. A step off the line that can lead back to the line (or to another one
// of its colour) only within its longest gap is worth taking only when it arrives somewhere
// cheaper than that, and every pixel off the line costs at least kOffLineCostAtLeast: so most
// steps off the line are seen to be useless from the costs around them, eight by eight pixels
// at a time. When none is worth taking the line's own path is the one the whole search
// finds; otherwise the search runs again taking just the steps that may be worth it (across
// a gap, towards a line not yet reached), and finds the same path as the whole search.
class CorridorSearch {
public:
    enum class Mode {
        Whole,     // every pixel of the corridor
        LineOnly,  // the line's pixels and those round the first press
        Pruned,    // besides those, the steps off the line that may be worth taking
    };

    CorridorSearch(const ScanPixels& scan, ScanPoint from, ScanPoint to, const Unlikeness& unlike,
                   double halfWidth, double budget)
        : scan_(scan), unlike_(unlike), corridor_(from, to, halfWidth), from_(from), to_(to),
          budget_(static_cast<float>(budget)) {
        const int pad = static_cast<int>(std::ceil(halfWidth));
        u0_ = std::max(0, std::min(from.u, to.u) - pad);
        v0_ = std::max(0, std::min(from.v, to.v) - pad);
        u1_ = std::min(scan.width - 1, std::max(from.u, to.u) + pad);
        v1_ = std::min(scan.height - 1, std::max(from.v, to.v) + pad);
        bw_ = u1_ - u0_ + 1;
        bh_ = v1_ - v0_ + 1;
        // A cell's number keeps the order of rows, then columns (the queue's order among
        // equal estimates), with its column in the low bits. Scans are at most 2^15 a side.
        while ((1 << shift_) < bw_) ++shift_;
        mask_ = (1 << shift_) - 1;
        tilesX_ = (bw_ + kTile - 1) / kTile;
        // Zeroed by the system a page at a time as the search reaches it: the box of a long
        // press on a large scan holds millions of tiles, of which the search makes a few.
        const std::size_t tiles = static_cast<std::size_t>(tilesX_) * ((bh_ + kTile - 1) / kTile);
        tileOf_.reset(static_cast<Cell**>(std::calloc(tiles, sizeof(Cell*))));
        if (!tileOf_) throw std::bad_alloc();
        start_ = Index(from.u, from.v);
        goal_ = Index(to.u, to.v);
    }

    // The path from the first point to the second, by the search of `mode`.
    Search Find(Mode mode) {
        if (mode != Mode::Pruned) return Run(mode) ? Traced() : Search{};
        const bool reached = Run(Mode::LineOnly);
        // The most a useful path may cost: no more than the line's own, nor than the budget.
        cap_ = reached ? std::min(cell(goal_).dist, budget_) : budget_;
        // The pixels a step beside those the line's search took can reach.
        const int margin = kLongestGap + 1;
        known_ = {std::max(0, reachedArea_.x0 - margin), std::max(0, reachedArea_.y0 - margin),
                  std::min(bw_ - 1, reachedArea_.x1 + margin), std::min(bh_ - 1, reachedArea_.y1 + margin)};
        bool more = false;
        for (const std::int32_t n : leftOut_)
            if (MayBeWorthIt({n, cell(n).dist, cell(n).gap})) {
                more = true;
                break;
            }
        if (!more) return reached ? Traced() : Search{};
        ForgetDistances();
        return Run(Mode::Pruned) ? Traced() : Search{};
    }

private:
    static constexpr int kTile = 8;   // cells are made a tile at a time when first reached
    static constexpr int kBlock = 8;   // the costs round a step are summed up this many at a time

    struct Cell {
        float cost = -1;  // the pixel's step cost, worked out when first met
        float dist = std::numeric_limits<float>::infinity();
        std::int32_t parent = -1;
        std::uint8_t gap = 0;  // pixels off the line just before it on its best path
        std::int8_t ink = -1;  // of the line's colour: 1 yes, 0 no, -1 not yet known
        std::int8_t outside = -1;  // outside the corridor: 1 yes, 0 no, -1 not yet known
    };
    // A step onto a pixel off the line.
    struct Step {
        std::int32_t cell;
        float dist;
        int gap;
    };

    std::int32_t Index(int u, int v) const {
        return static_cast<std::int32_t>((v - v0_) << shift_ | (u - u0_));
    }
    Cell& cell(std::int32_t i) {
        const int x = i & mask_, y = i >> shift_;
        Cell*& t = tileOf_[static_cast<std::size_t>(y / kTile) * tilesX_ + x / kTile];
        if (!t) t = tiles_.emplace_back(std::make_unique<Cell[]>(kTile * kTile)).get();
        return t[(y % kTile) * kTile + x % kTile];
    }
    // The cell if its tile is made.
    const Cell* Peek(std::int32_t i) const {
        const int x = i & mask_, y = i >> shift_;
        const Cell* t = tileOf_[static_cast<std::size_t>(y / kTile) * tilesX_ + x / kTile];
        return t ? &t[(y % kTile) * kTile + x % kTile] : nullptr;
    }
    bool InBox(int u, int v) const { return u >= u0_ && u <= u1_ && v >= v0_ && v <= v1_; }
    // Whether a pixel has the line's colour; off the scan nothing has.
    bool IsInk(int u, int v) {
        if (u < 0 || v < 0 || u >= scan_.width || v >= scan_.height) return false;
        if (!InBox(u, v)) return unlike_.IsLine(scan_.at(u, v));
        Cell& c = cell(Index(u, v));
        if (c.ink < 0) c.ink = unlike_.IsLine(scan_.at(u, v)) ? 1 : 0;
        return c.ink == 1;
    }
    float StepCost(Cell& c, int u, int v) {
        if (c.cost < 0) {
            const double s = unlike_(scan_.at(u, v));
            c.cost = kInkCost + (1 - kInkCost) * static_cast<float>(s * s);
            c.ink = s < 0.5 ? 1 : 0;
            if (c.ink) {
                // The distance to the line's edge: the nearest pixel off the line.
                float edge = static_cast<float>(kCentreReach);
                for (const Offset& o : OffsetsByDistance())
                    if (!IsInk(u + o.du, v + o.dv)) {
                        edge = o.distance;
                        break;
                    }
                c.cost *= CentreFactor(edge);
            }
        }
        return c.cost;
    }
    float Estimate(int u, int v) const {
        const float du = static_cast<float>(to_.u - u), dv = static_cast<float>(to_.v - v);
        return kInkCost * std::sqrt(du * du + dv * dv);
    }
    // The pixels round the first press, which may lie beside the line, are always searched.
    bool NearStart(int u, int v) const {
        return std::abs(u - from_.u) <= 2 && std::abs(v - from_.v) <= 2;
    }

    // Whether the goal was reached within the budget.
    bool Run(Mode mode) {
        using Entry = std::pair<float, std::int32_t>;  // estimated total, cell
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        cell(start_).dist = 0;
        open.push({Estimate(from_.u, from_.v), start_});
        constexpr int kDu[8] = {1, -1, 0, 0, 1, 1, -1, -1};
        constexpr int kDv[8] = {0, 0, 1, -1, 1, -1, 1, -1};
        while (!open.empty()) {
            const auto [f, at] = open.top();
            open.pop();
            const int u = u0_ + (at & mask_), v = v0_ + (at >> shift_);
            Cell& c = cell(at);
            const float d = c.dist;
            if (f > d + Estimate(u, v) + 1e-4f) continue;  // a stale entry
            if (f > budget_) return false;
            reachedArea_.Add(at & mask_, at >> shift_);
            if (at == goal_) return true;
            const float here = StepCost(c, u, v);
            for (int k = 0; k < 8; ++k) {
                const int nu = u + kDu[k], nv = v + kDv[k];
                if (!InBox(nu, nv)) continue;
                const std::int32_t n = Index(nu, nv);
                Cell& next = cell(n);
                if (next.outside < 0) next.outside = corridor_.Outside(nu, nv) ? 1 : 0;
                if (next.outside) continue;
                const float step = (here + StepCost(next, nu, nv)) * (k < 4 ? 0.5f : 0.70710678f);
                // A path never leaves the line for longer than a break in it: the search keeps
                // to the line and its near side, whatever the corridor holds.
                const int gap = next.ink == 1 ? 0 : c.gap + 1;
                if (gap > kLongestGap) continue;
                const float nd = d + step;
                if (!(nd < next.dist)) continue;
                if (mode != Mode::Whole && next.ink != 1 && !NearStart(nu, nv)) {
                    if (mode == Mode::LineOnly) {
                        // Kept once a pixel, with the least distance and gap it is stepped
                        // onto with: a step is the more worth taking the less of both.
                        if (std::isinf(next.dist)) {
                            leftOut_.push_back(n);
                            next.gap = static_cast<std::uint8_t>(gap);
                        }
                        next.dist = nd;
                        next.gap = std::min(next.gap, static_cast<std::uint8_t>(gap));
                        continue;
                    }
                    if (!MayBeWorthIt({n, nd, gap})) continue;
                }
                next.dist = nd;
                next.parent = at;
                next.gap = static_cast<std::uint8_t>(gap);
                open.push({nd + Estimate(nu, nv), n});
            }
        }
        return false;
    }

    // Whether a step off the line, arriving with `s.dist`, may lead to a pixel of the line's
    // colour cheaper than that pixel is already reached, on a path within the cap. It can
    // reach one only within the pixels the gap has left, and pays at least half its own cost
    // and kOffLineCostAtLeast for each pixel on the way.
    bool MayBeWorthIt(const Step& s) {
        const int x = s.cell & mask_, y = s.cell >> shift_;
        const int reach = kLongestGap - s.gap + 1;
        // The costs are summed up over the pixels the line's search could reach in a step or
        // a gap; a step that reaches farther (after a gap crossed) is taken.
        if (std::max(0, x - reach) < known_.x0 || std::min(bw_ - 1, x + reach) > known_.x1 ||
            std::max(0, y - reach) < known_.y0 || std::min(bh_ - 1, y + reach) > known_.y1)
            return true;
        const float base = s.dist + 0.5f * cell(s.cell).cost;
        // A margin far above the rounding of the sums of a few thousand steps.
        auto worth = [](float w, float least) { return w + 1e-3f >= least * 0.999f; };
        const int bx0 = std::max(0, x - reach) / kBlock, bx1 = std::min(bw_ - 1, x + reach) / kBlock;
        const int by0 = std::max(0, y - reach) / kBlock, by1 = std::min(bh_ - 1, y + reach) / kBlock;
        // Most steps are seen useless at once against the most over the pixel's own block and
        // the ring of blocks round it, when those hold every pixel it may reach.
        const int bx = x / kBlock, by = y / kBlock;
        if (bx0 >= bx - 1 && bx1 <= bx + 1 && by0 >= by - 1 && by1 <= by + 1 &&
            !worth(RingWorth(bx, by), base))
            return false;
        for (int by = by0; by <= by1; ++by)
            for (int bx = bx0; bx <= bx1; ++bx) {
                const int dx = std::max({0, bx * kBlock - x, x - (bx * kBlock + kBlock - 1)});
                const int dy = std::max({0, by * kBlock - y, y - (by * kBlock + kBlock - 1)});
                const int steps = std::max({dx, dy, 1});
                if (worth(BlockWorth(bx, by), base + static_cast<float>(steps - 1) * kOffLineCostAtLeast))
                    return true;
            }
        return false;
    }

    // The blocks' figures, worked out when first asked for (NaN until then).
    struct Blocks {
        std::vector<float> own, ring;
    };
    float& BlockFigure(std::vector<float>& figures, int bx, int by) {
        if (figures.empty()) {
            blocksX_ = (bw_ + kBlock - 1) / kBlock;
            blocksY_ = (bh_ + kBlock - 1) / kBlock;
            figures.assign(static_cast<std::size_t>(blocksX_) * blocksY_,
                           std::numeric_limits<float>::quiet_NaN());
        }
        return figures[static_cast<std::size_t>(by) * blocksX_ + bx];
    }

    // The most a path may cost on arriving at a pixel of the line's colour in a block and be
    // of use: what it already costs to get there, and no more than the cap less the least
    // the rest of the way can cost. Minus infinity for a block without such a pixel.
    float BlockWorth(int bx, int by) {
        float& worth = BlockFigure(blocks_.own, bx, by);
        if (!std::isnan(worth)) return worth;
        worth = -std::numeric_limits<float>::infinity();
        for (int y = std::max(known_.y0, by * kBlock); y <= std::min(known_.y1, (by + 1) * kBlock - 1); ++y)
            for (int x = std::max(known_.x0, bx * kBlock); x <= std::min(known_.x1, (bx + 1) * kBlock - 1); ++x) {
                const int u = u0_ + x, v = v0_ + y;
                // Looked at without making the pixel's cell: most are never reached.
                const Cell* c = Peek(Index(u, v));
                if (c && c->ink >= 0 ? c->ink == 0 : !unlike_.IsLine(scan_.at(u, v))) continue;
                if (corridor_.Outside(u, v)) continue;
                const float dist = c ? c->dist : std::numeric_limits<float>::infinity();
                worth = std::max(worth, std::min(dist, cap_ - Estimate(u, v)));
            }
        return worth;
    }
    // The most of BlockWorth over a block and the eight round it.
    float RingWorth(int bx, int by) {
        float& worth = BlockFigure(blocks_.ring, bx, by);
        if (!std::isnan(worth)) return worth;
        float most = -std::numeric_limits<float>::infinity();
        for (int y = std::max(0, by - 1); y <= std::min(blocksY_ - 1, by + 1); ++y)
            for (int x = std::max(0, bx - 1); x <= std::min(blocksX_ - 1, bx + 1); ++x)
                most = std::max(most, BlockWorth(x, y));
        return worth = most;
    }

    // Ready for another search over the same pixels: their costs stay.
    void ForgetDistances() {
        for (std::unique_ptr<Cell[]>& t : tiles_)
            for (int i = 0; i < kTile * kTile; ++i) {
                t[i].dist = std::numeric_limits<float>::infinity();
                t[i].parent = -1;
                t[i].gap = 0;
            }
    }

    Search Traced() {
        Search s;
        if (cell(goal_).parent < 0) return s;
        int onLine = 0, gap = 0;
        for (std::int32_t i = goal_; i >= 0; i = cell(i).parent) {
            const ScanPoint p{u0_ + (i & mask_), v0_ + (i >> shift_)};
            s.path.push_back(p);
            if (unlike_.IsLine(scan_.at(p.u, p.v))) {
                ++onLine;
                gap = 0;
            } else {
                s.longestGap = std::max(s.longestGap, ++gap);
            }
            if (i == start_) break;
        }
        std::reverse(s.path.begin(), s.path.end());
        s.onLine = static_cast<double>(onLine) / s.path.size();
        return s;
    }

    const ScanPixels& scan_;
    const Unlikeness& unlike_;
    const Corridor corridor_;
    const ScanPoint from_, to_;
    const float budget_;
    int u0_ = 0, v0_ = 0, u1_ = 0, v1_ = 0, bw_ = 0, bh_ = 0;
    int shift_ = 0, mask_ = 0, tilesX_ = 0, blocksX_ = 0, blocksY_ = 0;
    std::int32_t start_ = 0, goal_ = 0;
    struct Free {
        void operator()(Cell** p) const { std::free(p); }
    };
    std::unique_ptr<Cell*[], Free> tileOf_;         // the tiles by place, null until made
    std::vector<std::unique_ptr<Cell[]>> tiles_;  // the tiles made
    std::vector<std::int32_t> leftOut_;
    Blocks blocks_;
    float cap_ = 0;
    // A rectangle of cells, in the box's columns and rows.
    struct Area {
        int x0 = std::numeric_limits<int>::max(), y0 = std::numeric_limits<int>::max();
        int x1 = -1, y1 = -1;
        void Add(int x, int y) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    };
    Area reachedArea_, known_;
};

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

TraceResult TraceLine(const ScanPixels& scan, ScanPoint from, ScanPoint to, TraceSearch search) {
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
        CorridorSearch corridor(scan, from, end, unlike, halfWidth, budget);
        Search s = corridor.Find(search == TraceSearch::WholeCorridor ? CorridorSearch::Mode::Whole
                                                                      : CorridorSearch::Mode::Pruned);
        if (s.path.size() >= 2 && s.onLine >= kOnLineShare && s.longestGap <= kLongestGap) {
            r.Found = true;
            r.Path = SimplifyPath(s.path, 0.5);
            return r;
        }
    }
    return r;
}

}  // namespace travik
