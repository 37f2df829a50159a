// The map check and the mend of its safe kinds.
#include "model/Validate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "model/MapDocument.h"

namespace travik {

namespace {

// An end this near a line (metres) lies on it: what is left of rounding once an end has
// been put onto a segment by projection.
constexpr double kOnLine = 1e-6;
// Objects with at most this many segments are looked at pair by pair; longer ones sweep.
constexpr size_t kPairwiseSegments = 32;

bool IsFigure(const TObj& o) { return o.Figure != FigureNone; }
bool IsLine(const TObj& o) { return o.Kind == KindLine && !IsFigure(o); }

double Cross(const TXY& o, const TXY& a, const TXY& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// The point of segment a-b nearest to p.
TXY Nearest(const TXY& p, const TXY& a, const TXY& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double len2 = dx * dx + dy * dy;
    if (len2 == 0) return a;
    double t = ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0) return a;
    if (t == 1) return b;
    return {a.X + t * dx, a.Y + t * dy};
}


bool Within(double v, double lo, double hi) { return v >= std::min(lo, hi) && v <= std::max(lo, hi); }

// Whether p, known to lie on the line through a and b, lies on the segment.
bool OnSpan(const TXY& p, const TXY& a, const TXY& b) {
    return Within(p.X, a.X, b.X) && Within(p.Y, a.Y, b.Y);
}

// Where segments a-b and c-d meet, when they do (touching and overlapping included).
std::optional<TXY> Meet(const TXY& a, const TXY& b, const TXY& c, const TXY& d) {
    if (std::max(a.X, b.X) < std::min(c.X, d.X) || std::max(c.X, d.X) < std::min(a.X, b.X) ||
        std::max(a.Y, b.Y) < std::min(c.Y, d.Y) || std::max(c.Y, d.Y) < std::min(a.Y, b.Y))
        return std::nullopt;
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        const double t = d1 / (d1 - d2);
        return TXY{a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y)};
    }
    if (d1 == 0 && OnSpan(a, c, d)) return a;
    if (d2 == 0 && OnSpan(b, c, d)) return b;
    if (d3 == 0 && OnSpan(c, a, b)) return c;
    if (d4 == 0 && OnSpan(d, a, b)) return d;
    return std::nullopt;
}

// The vertices with the repeats in a row left out.
std::vector<TXY> WithoutRepeats(const std::vector<TXY>& v) {
    std::vector<TXY> out;
    out.reserve(v.size());
    for (const TXY& p : v)
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    return out;
}

// How many different places the vertices are at, counted up to three.
int DifferentPoints(const std::vector<TXY>& v) {
    std::vector<TXY> seen;
    for (const TXY& p : v) {
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
        if (seen.size() >= 3) break;
    }
    return static_cast<int>(seen.size());
}

bool NoExtent(const TObj& o) {
    if (o.Vertices.empty()) return true;
    if (o.Kind == KindPoint) return false;
    return std::all_of(o.Vertices.begin(), o.Vertices.end(),
                       [&](const TXY& p) { return p == o.Vertices.front(); });
}

// The crossings of one object's outline, each pair of segments once, in segment order.
void SelfIntersections(const std::vector<TXY>& pts, std::vector<TXY>& at) {
    const size_t m = pts.size() - 1;  // segments
    const bool closed = pts.size() >= 4 && pts.front() == pts.back();
    struct Hit {
        size_t i, j;
        TXY p;
    };
    std::vector<Hit> hits;
    auto test = [&](size_t i, size_t j) {
        if (i > j) std::swap(i, j);
        if (j == i + 1) {
            // Segments in a row meet at their vertex; they overlap when the line turns back
            // on itself.
            const TXY &a = pts[i], &b = pts[i + 1], &c = pts[j + 1];
            if (Cross(b, a, c) == 0 && (a.X - b.X) * (c.X - b.X) + (a.Y - b.Y) * (c.Y - b.Y) > 0)
                hits.push_back({i, j, b});
            return;
        }
        if (closed && i == 0 && j == m - 1) return;  // they meet at the closing vertex
        if (auto p = Meet(pts[i], pts[i + 1], pts[j], pts[j + 1])) hits.push_back({i, j, *p});
    };
    if (m <= kPairwiseSegments) {
        for (size_t i = 0; i < m; ++i)
            for (size_t j = i + 1; j < m; ++j) test(i, j);
    } else {
        // A sweep along Y: a segment meets only those whose span in Y starts before its own
        // ends.
        std::vector<size_t> order(m);
        for (size_t i = 0; i < m; ++i) order[i] = i;
        auto lo = [&](size_t s) { return std::min(pts[s].Y, pts[s + 1].Y); };
        auto hi = [&](size_t s) { return std::max(pts[s].Y, pts[s + 1].Y); };
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lo(a) < lo(b); });
        for (size_t k = 0; k < m; ++k) {
            const double top = hi(order[k]);
            for (size_t l = k + 1; l < m && lo(order[l]) <= top; ++l) test(order[k], order[l]);
        }
        std::sort(hits.begin(), hits.end(),
                  [](const Hit& a, const Hit& b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
    }
    for (const Hit& h : hits) at.push_back(h.p);
}

// A grid of square cells over a box; coordinates beyond it fall into its edge cells.
struct Grid {
    static constexpr int kSide = 2048;  // cells a side at most
    GroundBox box;
    double cell = 1;
    int nx = 1, ny = 1;

    // About `share` items a cell for `items` items spread over the box.
    Grid(const GroundBox& b, size_t items, double share, double least) : box(b) {
        const double w = std::max(b.XMax - b.XMin, 1e-3), h = std::max(b.YMax - b.YMin, 1e-3);
        cell = std::sqrt(w * h * share / std::max<double>(1, static_cast<double>(items)));
        cell = std::max({cell, w / kSide, h / kSide, least, 1e-3});
        nx = std::clamp(static_cast<int>(w / cell) + 1, 1, kSide);
        ny = std::clamp(static_cast<int>(h / cell) + 1, 1, kSide);
    }
    size_t Cells() const { return static_cast<size_t>(nx) * static_cast<size_t>(ny); }
    static int Cell(double offset, double cell, int n) {
        const double c = std::floor(offset / cell);
        return c <= 0 ? 0 : c >= n - 1 ? n - 1 : static_cast<int>(c);
    }
    int CellX(double x) const { return Cell(x - box.XMin, cell, nx); }
    int CellY(double y) const { return Cell(y - box.YMin, cell, ny); }
    size_t CellOf(const TXY& p) const {
        return static_cast<size_t>(CellY(p.Y)) * nx + static_cast<size_t>(CellX(p.X));
    }

    // Every cell holding a point within `reach` of segment a-b, each once, column by column:
    // in each column the span of Y the segment has over the column widened by the reach,
    // and by a hair so that rounding never leaves a cell out.
    template <class F>
    void Cover(const TXY& a, const TXY& b, double reach, F&& put) const {
        const double r = reach + cell * 1e-6;
        const double xLo = std::min(a.X, b.X), xHi = std::max(a.X, b.X);
        const int c0 = CellX(xLo - r), c1 = CellX(xHi + r);
        const int rLo = CellY(std::min(a.Y, b.Y) - r), rHi = CellY(std::max(a.Y, b.Y) + r);
        if (c0 == c1 && rLo == rHi) {  // most segments
            put(static_cast<size_t>(rLo) * nx + c0);
            return;
        }
        for (int c = c0; c <= c1; ++c) {
            int r0 = rLo, r1 = rHi;
            if (c0 != c1 && a.X != b.X) {
                const double x0 = std::clamp(box.XMin + c * cell - r, xLo, xHi);
                const double x1 = std::clamp(box.XMin + (c + 1) * cell + r, xLo, xHi);
                const double slope = (b.Y - a.Y) / (b.X - a.X);
                const double y0 = a.Y + (x0 - a.X) * slope, y1 = a.Y + (x1 - a.X) * slope;
                r0 = std::max(rLo, CellY(std::min(y0, y1) - r));
                r1 = std::min(rHi, CellY(std::max(y0, y1) + r));
            }
            for (int row = r0; row <= r1; ++row) put(static_cast<size_t>(row) * nx + c);
        }
    }
};

bool Finite(const TXY& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// Every segment of every line with finite ends (the vertex of a one-vertex line as a
// segment of no length).
template <class F>
void ForEachLineSegment(const ObjectListT& list, F&& f) {
    for (size_t k = 0; k < list.size(); ++k) {
        const TObj& o = *list[k];
        if (!IsLine(o)) continue;
        const auto& v = o.Vertices;
        const auto pos = static_cast<std::int32_t>(k);
        if (v.size() == 1 && Finite(v[0])) f(pos, 0, v[0], v[0]);
        for (size_t i = 0; i + 1 < v.size(); ++i)
            if (Finite(v[i]) && Finite(v[i + 1])) f(pos, static_cast<std::int32_t>(i), v[i], v[i + 1]);
    }
}

// Items put into cells in two passes: each cell's count, then the items in place.
template <class Item>
struct CellLists {
    std::vector<size_t> start;  // cell n holds items [start[n], start[n + 1])
    std::vector<Item> items;
    template <class Walk>
    void Fill(size_t cells, Walk&& walk) {
        start.assign(cells + 1, 0);
        walk([&](size_t n, const Item&) { ++start[n + 1]; });
        for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
        items.resize(start.back());
        std::vector<size_t> next(start.begin(), start.end() - 1);
        walk([&](size_t n, const Item& it) { items[next[n]++] = it; });
    }
};

struct Nearest2 {
    double D2 = 0;
    TXY Point;
    std::int32_t Position = -1;
    // Nearer, or as near and earlier in the list: the same answer whatever the order of
    // the cells.
    bool Take(double d2, const TXY& q, std::int32_t pos) {
        if (Position >= 0 && (d2 > D2 || (d2 == D2 && pos >= Position))) return false;
        D2 = d2, Point = q, Position = pos;
        return true;
    }
};

// The line ends of the map and, for each, the nearest point within the tolerance of another
// line. The ends go into a grid, and each segment of every line visits the ends in the
// cells within reach of it: one pass over the segments in list order.
struct EndReach {
    std::int32_t Position;
    bool First;
    TXY Point;
    Nearest2 Near;
};

std::vector<EndReach> LineEndsReach(const ObjectListT& list, double tol) {
    std::vector<EndReach> ends;
    GroundBox box{};
    for (size_t k = 0; k < list.size(); ++k) {
        const TObj& o = *list[k];
        if (!IsLine(o) || NoExtent(o) || o.Vertices.front() == o.Vertices.back()) continue;
        for (bool first : {true, false}) {
            const TXY& p = first ? o.Vertices.front() : o.Vertices.back();
            if (!Finite(p)) continue;
            if (ends.empty()) box = {p.X, p.X, p.Y, p.Y};
            box.XMin = std::min(box.XMin, p.X), box.XMax = std::max(box.XMax, p.X);
            box.YMin = std::min(box.YMin, p.Y), box.YMax = std::max(box.YMax, p.Y);
            ends.push_back({static_cast<std::int32_t>(k), first, p, {}});
        }
    }
    if (ends.empty() || !(tol >= 0)) return ends;
    const Grid grid(box, ends.size(), 2, tol);
    CellLists<std::int32_t> cells;
    cells.Fill(grid.Cells(), [&](auto&& put) {
        for (size_t e = 0; e < ends.size(); ++e)
            put(grid.CellOf(ends[e].Point), static_cast<std::int32_t>(e));
    });
    const double tol2 = tol * tol;
    ForEachLineSegment(list, [&](std::int32_t pos, std::int32_t, const TXY& a, const TXY& b) {
        // Segments wholly beyond the ends' box by more than the reach meet none.
        if (std::max(a.X, b.X) < box.XMin - tol || std::min(a.X, b.X) > box.XMax + tol ||
            std::max(a.Y, b.Y) < box.YMin - tol || std::min(a.Y, b.Y) > box.YMax + tol)
            return;
        grid.Cover(a, b, tol, [&](size_t n) {
            for (size_t k = cells.start[n]; k < cells.start[n + 1]; ++k) {
                EndReach& e = ends[static_cast<size_t>(cells.items[k])];
                if (e.Position == pos) continue;
                const TXY q = Nearest(e.Point, a, b);
                const double dx = e.Point.X - q.X, dy = e.Point.Y - q.Y;
                const double d2 = dx * dx + dy * dy;
                if (d2 <= tol2) e.Near.Take(d2, q, pos);
            }
        });
    });
    return ends;
}

// For the mend, which moves ends one after another: the segments of the lines in a grid,
// asked for one end at a time. Lines the mend has moved are looked at whole after that.
class LineFinder {
public:
    explicit LineFinder(const MapState& map) : list_(map.ObjectList) {
        bool any = false;
        size_t segments = 0;
        ForEachLineSegment(list_, [&](std::int32_t, std::int32_t, const TXY& a, const TXY& b) {
            for (const TXY& p : {a, b}) {
                if (!any) box_ = {p.X, p.X, p.Y, p.Y}, any = true;
                box_.XMin = std::min(box_.XMin, p.X), box_.XMax = std::max(box_.XMax, p.X);
                box_.YMin = std::min(box_.YMin, p.Y), box_.YMax = std::max(box_.YMax, p.Y);
            }
            ++segments;
        });
        if (!any) return;
        grid_.emplace(box_, segments, 6, 0);
        cells_.Fill(grid_->Cells(), [&](auto&& put) {
            ForEachLineSegment(list_, [&](std::int32_t pos, std::int32_t seg, const TXY& a, const TXY& b) {
                grid_->Cover(a, b, 0, [&](size_t n) { put(n, Item{pos, seg}); });
            });
        });
    }
    void Changed(std::int32_t pos) { moved_.push_back(pos); }

    // The nearest point to p of a line other than `self` within `tol`.
    Nearest2 NearestLine(const TXY& p, double tol, std::int32_t self) const {
        Nearest2 best;
        const double tol2 = tol * tol;
        auto segment = [&](std::int32_t pos, std::int32_t seg) {
            if (pos == self) return;
            const auto& v = list_[static_cast<size_t>(pos)]->Vertices;
            const auto i = static_cast<size_t>(seg);
            if (i >= v.size()) return;
            const TXY q = i + 1 < v.size() ? Nearest(p, v[i], v[i + 1]) : v[i];
            const double dx = p.X - q.X, dy = p.Y - q.Y;
            const double d2 = dx * dx + dy * dy;
            if (d2 <= tol2) best.Take(d2, q, pos);
        };
        if (grid_ && Finite(p)) {
            grid_->Cover(p, p, tol, [&](size_t n) {
                for (size_t k = cells_.start[n]; k < cells_.start[n + 1]; ++k)
                    segment(cells_.items[k].Pos, cells_.items[k].Seg);
            });
        }
        for (std::int32_t pos : moved_) {
            const auto& v = list_[static_cast<size_t>(pos)]->Vertices;
            for (size_t i = 0; i < std::max<size_t>(v.size(), 2) - 1; ++i)
                segment(pos, static_cast<std::int32_t>(i));
        }
        return best;
    }

private:
    struct Item {
        std::int32_t Pos, Seg;
    };
    const ObjectListT& list_;
    GroundBox box_;
    std::optional<Grid> grid_;
    CellLists<Item> cells_;
    std::vector<std::int32_t> moved_;
};

struct VertexListHash {
    size_t operator()(const TObj* o) const {
        std::uint64_t h = static_cast<std::uint64_t>(static_cast<std::uint32_t>(o->SemCode)) *
                          0x9E3779B97F4A7C15ULL;
        for (const TXY& p : o->Vertices) {
            for (double c : {p.X + 0.0, p.Y + 0.0}) {  // + 0.0: -0 and 0 hash alike
                std::uint64_t bits;
                std::memcpy(&bits, &c, sizeof bits);
                h = (h ^ bits) * 0x100000001B3ULL;
                h ^= h >> 29;
            }
        }
        return static_cast<size_t>(h);
    }
};
struct SameVertices {
    bool operator()(const TObj* a, const TObj* b) const {
        return a->SemCode == b->SemCode && a->Vertices == b->Vertices;
    }
};

void AppendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace

const char* ProblemKindName(ProblemKind kind) {
    switch (kind) {
        case ProblemKind::Dangle: return "dangle";
        case ProblemKind::SelfIntersection: return "self-intersection";
        case ProblemKind::UnclosedArea: return "unclosed-area";
        case ProblemKind::DuplicateVertex: return "duplicate-vertex";
        case ProblemKind::ZeroLength: return "zero-length";
        case ProblemKind::OutsideBounds: return "outside-bounds";
        case ProblemKind::DuplicateObject: return "duplicate-object";
    }
    return "?";
}

std::optional<GroundBox> MapBoundsOf(const ViewState& view) {
    const OrientationRecord& o = view.Orientation;
    if (!(o.XMax > o.XMin) || !(o.YMax > o.YMin)) return std::nullopt;
    return GroundBox{o.XMin, o.XMax, o.YMin, o.YMax};
}

std::vector<MapProblem> ValidateMap(MapState& map, const ValidateOptions& options) {
    std::vector<MapProblem> out;
    const double tol = options.Tolerance;
    const std::vector<EndReach> ends = LineEndsReach(map.ObjectList, tol);
    size_t nextEnd = 0;
    std::unordered_map<const TObj*, std::int32_t, VertexListHash, SameVertices> seen;
    seen.reserve(map.ObjectList.size());
    std::vector<TXY> crossings;

    for (size_t k = 0; k < map.ObjectList.size(); ++k) {
        const TObj& o = *map.ObjectList[k];
        const auto pos = static_cast<std::int32_t>(k);
        auto add = [&](ProblemKind kind, const TXY& at, std::int32_t vertex = -1,
                       std::int32_t other = -1) {
            out.push_back({kind, pos, o.Number, true, at, vertex, other});
        };
        const auto& v = o.Vertices;
        const bool none = NoExtent(o);

        if (!none && o.Kind != KindPoint) {
            for (size_t i = 0; i + 1 < v.size(); ++i) {
                if (!(v[i] == v[i + 1])) continue;
                add(ProblemKind::DuplicateVertex, v[i], static_cast<std::int32_t>(i));
                while (i + 1 < v.size() && v[i] == v[i + 1]) ++i;
            }
        }
        if (none) {
            if (v.empty())
                out.push_back({ProblemKind::ZeroLength, pos, o.Number, false, {}, -1, -1});
            else
                add(ProblemKind::ZeroLength, v.front());
        }
        const bool outline = !none && !IsFigure(o) && (o.Kind == KindLine || o.IsArea());
        if (outline && o.IsArea()) {
            if (!(v.front() == v.back()) || DifferentPoints(v) < 3)
                add(ProblemKind::UnclosedArea, v.back(), static_cast<std::int32_t>(v.size() - 1));
        }
        if (outline && DifferentPoints(v) >= 3) {
            const std::vector<TXY> pts = WithoutRepeats(v);
            crossings.clear();
            SelfIntersections(pts, crossings);
            for (const TXY& p : crossings) add(ProblemKind::SelfIntersection, p);
        }
        if (options.Bounds) {
            const GroundBox& b = *options.Bounds;
            for (size_t i = 0; i < v.size(); ++i) {
                const TXY& p = v[i];
                if (p.X >= b.XMin && p.X <= b.XMax && p.Y >= b.YMin && p.Y <= b.YMax) continue;
                add(ProblemKind::OutsideBounds, p, static_cast<std::int32_t>(i));
                break;
            }
        }
        for (; nextEnd < ends.size() && ends[nextEnd].Position == pos; ++nextEnd) {
            const EndReach& e = ends[nextEnd];
            if (e.Near.Position >= 0 && std::sqrt(e.Near.D2) > kOnLine)
                add(ProblemKind::Dangle, e.Point,
                    e.First ? 0 : static_cast<std::int32_t>(v.size() - 1), e.Near.Position);
        }
        if (!v.empty()) {
            auto [it, fresh] = seen.try_emplace(&o, pos);
            if (!fresh) add(ProblemKind::DuplicateObject, v.front(), -1, it->second);
        }
    }
    return out;
}

bool Mendable(ProblemKind kind) {
    return kind == ProblemKind::DuplicateVertex || kind == ProblemKind::UnclosedArea ||
           kind == ProblemKind::Dangle;
}

int MendProblems(MapState& map, const std::vector<MapProblem>& problems, double tolerance) {
    auto objectOf = [&](const MapProblem& p) -> TObj* {
        if (p.Position < 0 || static_cast<size_t>(p.Position) >= map.ObjectList.size())
            return nullptr;
        TObj* o = map.ObjectList[static_cast<size_t>(p.Position)].get();
        return o->Number == p.Object ? o : nullptr;
    };
    int mended = 0;
    std::unordered_set<const TObj*> dropped;  // objects whose repeats are gone
    EditStepScope step(map, "Исправить");
    // The repeats and the closing first: they move nothing, and a dangle's end index
    // below is then counted on the vertices as they stay.
    for (const MapProblem& p : problems) {
        TObj* o = objectOf(p);
        if (o == nullptr) continue;
        if (p.Kind == ProblemKind::DuplicateVertex) {
            if (!dropped.count(o)) {
                std::vector<TXY> kept = WithoutRepeats(o->Vertices);
                if (kept.size() == o->Vertices.size()) continue;
                TouchObject(map, *o);
                o->Vertices = std::move(kept);
                dropped.insert(o);
            }
            ++mended;  // every run of the object went with the first
        } else if (p.Kind == ProblemKind::UnclosedArea) {
            if (o->Vertices.empty() || o->Vertices.front() == o->Vertices.back() ||
                DifferentPoints(o->Vertices) < 3)
                continue;
            TouchObject(map, *o);
            o->Vertices.push_back(o->Vertices.front());
            ++mended;
        }
    }
    bool anyDangle = std::any_of(problems.begin(), problems.end(),
                                 [](const MapProblem& p) { return p.Kind == ProblemKind::Dangle; });
    if (!anyDangle) return mended;
    LineFinder lines(map);
    for (const MapProblem& p : problems) {
        if (p.Kind != ProblemKind::Dangle) continue;
        TObj* o = objectOf(p);
        if (o == nullptr || !IsLine(*o) || o->Vertices.size() < 2) continue;
        const bool first = p.Vertex == 0;
        if ((first ? o->StartNode : o->EndNode) >= 0) continue;  // the node holds it
        const size_t end = first ? 0 : o->Vertices.size() - 1;
        const Nearest2 found = lines.NearestLine(o->Vertices[end], tolerance, p.Position);
        if (found.Position < 0 || std::sqrt(found.D2) <= kOnLine) continue;
        TouchObject(map, *o);
        o->Vertices[end] = found.Point;
        lines.Changed(p.Position);
        ++mended;
    }
    return mended;
}

std::string ProblemsText(const std::vector<MapProblem>& problems) {
    std::string out;
    for (const MapProblem& p : problems) {
        out += ProblemKindName(p.Kind);
        out += ' ';
        out += std::to_string(p.Object);
        if (p.HasAt) {
            out += ' ';
            AppendNumber(out, p.At.X);
            out += ' ';
            AppendNumber(out, p.At.Y);
        }
        out += '\n';
    }
    return out;
}

std::string ProblemsJson(const std::vector<MapProblem>& problems) {
    std::string out = "{\"Problems\": [";
    for (size_t i = 0; i < problems.size(); ++i) {
        const MapProblem& p = problems[i];
        out += i ? ",\n  " : "\n  ";
        out += "{\"Kind\": \"";
        out += ProblemKindName(p.Kind);
        out += "\", \"Object\": ";
        out += std::to_string(p.Object);
        out += ", \"At\": ";
        if (p.HasAt) {
            out += '[';
            AppendNumber(out, p.At.X);
            out += ", ";
            AppendNumber(out, p.At.Y);
            out += ']';
        } else {
            out += "null";
        }
        out += '}';
    }
    out += problems.empty() ? "]}\n" : "\n]}\n";
    return out;
}

}  // namespace travik
