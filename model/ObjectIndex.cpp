// The find's grid over the objects' segments: laid out once for the map's extent, kept up
// to the list by comparing addresses, each changed object written again when asked.
#include "model/ObjectIndex.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "model/EditHistory.h"
#include "model/Workspace.h"

namespace travik {

ObjectIndexSlot::ObjectIndexSlot() = default;
ObjectIndexSlot::~ObjectIndexSlot() = default;
ObjectIndexSlot::ObjectIndexSlot(ObjectIndexSlot&&) noexcept = default;
ObjectIndexSlot& ObjectIndexSlot::operator=(ObjectIndexSlot&&) noexcept = default;

namespace {

// An object crossing more cells than this is looked at for every question instead of being
// written into each of them (a sheet frame would otherwise fill the grid).
constexpr size_t kWideCells = 1024;
// At most this many cells a side.
constexpr int kMaxSide = 2048;
// Cells about eight times as wide as an even share of the extent per object, and no
// narrower than a typical segment: a few cells per object, a few dozen objects per cell.
constexpr double kShareFactor = 8;
// Changes noted beyond this many are cheaper to meet by building the grid again.
constexpr size_t kMaxChanged = 4096;

void InsertSorted(std::vector<std::int32_t>& v, std::int32_t pos) {
    if (v.empty() || v.back() < pos) {  // building: positions come in order
        v.push_back(pos);
        return;
    }
    auto it = std::lower_bound(v.begin(), v.end(), pos);
    if (it == v.end() || *it != pos) v.insert(it, pos);
}

void EraseSorted(std::vector<std::int32_t>& v, std::int32_t pos) {
    auto it = std::lower_bound(v.begin(), v.end(), pos);
    if (it != v.end() && *it == pos) v.erase(it);
}

// Drops the positions [start, oldEnd) and moves those from oldEnd on by `shift`.
void Renumber(std::vector<std::int32_t>& v, std::int32_t start, std::int32_t oldEnd,
              std::int32_t shift) {
    if (v.empty() || v.back() < start) return;
    size_t out = 0;
    for (std::int32_t p : v) {
        if (p < start)
            v[out++] = p;
        else if (p >= oldEnd)
            v[out++] = p + shift;
    }
    v.resize(out);
}

bool PointIn(const TXY& p, const GroundBox& w) {
    return p.X >= w.XMin && p.X <= w.XMax && p.Y >= w.YMin && p.Y <= w.YMax;
}

// Whether segment a-b meets the box: their boxes overlap and the box's corners do not all
// lie on one side of the segment's line. Worked out around the box's centre, and a corner
// counts as on a side only when clearly so, so rounding can only keep a segment.
bool SegmentMeets(const TXY& a, const TXY& b, const GroundBox& w) {
    if (std::max(a.X, b.X) < w.XMin || std::min(a.X, b.X) > w.XMax ||
        std::max(a.Y, b.Y) < w.YMin || std::min(a.Y, b.Y) > w.YMax)
        return false;
    const double cx = (w.XMin + w.XMax) / 2, cy = (w.YMin + w.YMax) / 2;
    const double hx = (w.XMax - w.XMin) / 2, hy = (w.YMax - w.YMin) / 2;
    const double px = a.X - cx, py = a.Y - cy;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    // The line's side of a corner (ex, ey) is dx (ey - py) - dy (ex - px); the line at the
    // box's centre is -dx py + dy px, the corners add up to |dx| hy + |dy| hx either way.
    const double centre = dy * px - dx * py;
    const double reach = std::fabs(dx) * hy + std::fabs(dy) * hx;
    const double slack = 1e-12 * (std::fabs(dx) + std::fabs(dy)) *
                         (std::fabs(px) + std::fabs(py) + hx + hy + std::fabs(cx) + std::fabs(cy) + 1);
    return std::fabs(centre) <= reach + slack;
}

}  // namespace

ObjectIndex::ObjectIndex(const ObjectListT& list) { Build(list); }

void ObjectIndex::Changed(const TObj* obj) {
    if (rebuild_) return;
    if (changed_.size() >= kMaxChanged) {
        rebuild_ = true;
        changed_.clear();
        return;
    }
    changed_.push_back(obj);
}

size_t ObjectIndex::CellEntries() const {
    size_t n = 0;
    for (const auto& c : cells_) n += c.size();
    return n;
}

size_t ObjectIndex::MemoryBytes() const {
    size_t n = objects_.capacity() * sizeof(const TObj*) + entries_.capacity() * sizeof(Entry) +
               cells_.capacity() * sizeof(cells_[0]) + wide_.capacity() * sizeof(std::int32_t) +
               changed_.capacity() * sizeof(const TObj*) +
               (out_.capacity() + scratch_.capacity()) * sizeof(std::int32_t);
    for (const auto& c : cells_) n += c.capacity() * sizeof(std::int32_t);
    return n;
}

// Monotone in x, so that two overlapping ranges of metres give overlapping ranges of cells,
// also for coordinates beyond the grid, which fall into its edge cells.
int ObjectIndex::CellX(double x) const {
    const double t = (x - x0_) * scaleX_;
    if (!(t > 0)) return 0;
    if (t >= nx_) return nx_ - 1;
    return static_cast<int>(t);
}

int ObjectIndex::CellY(double y) const {
    const double t = (y - y0_) * scaleY_;
    if (!(t > 0)) return 0;
    if (t >= ny_) return ny_ - 1;
    return static_cast<int>(t);
}

// The cells a segment crosses, and some beside them: column by column, the rows its line
// spans over the column widened by a quarter of a cell each way, within its box (the edge
// columns reach out without end, as CellX puts everything beyond the grid in them). A
// segment within one column or one row takes the cells of its box. (ca, ra) and (cb, rb) are
// the cells of its ends, which are always taken: the vertex find relies on every vertex's
// own cell holding its object, whatever the rounding of the line's rows.
void ObjectIndex::SegmentCells(const TXY& a, const TXY& b, int ca, int ra, int cb, int rb,
                               std::vector<std::int32_t>& out) const {
    const std::int32_t first = CellNumber(ca, ra);
    if (out.empty() || out.back() != first) out.push_back(first);
    if (ca == cb && ra == rb) return;  // most segments: one cell, often the previous segment's
    out.push_back(CellNumber(cb, rb));
    // CellX and CellY are monotone: the cells of the box are those between the ends'.
    const int c0 = std::min(ca, cb), c1 = std::max(ca, cb), r0 = std::min(ra, rb), r1 = std::max(ra, rb);
    if (c0 == c1 || r0 == r1) {
        for (int cy = r0; cy <= r1; ++cy)
            for (int cx = c0; cx <= c1; ++cx) out.push_back(CellNumber(cx, cy));
        return;
    }
    const double xLo = std::min(a.X, b.X), xHi = std::max(a.X, b.X);
    const double yLo = std::min(a.Y, b.Y), yHi = std::max(a.Y, b.Y);
    const double slope = (b.Y - a.Y) / (b.X - a.X);
    const double marginX = 0.25 / scaleX_ + 1e-9 * (std::fabs(xLo) + std::fabs(xHi));
    const double marginY = 0.25 / scaleY_ + 1e-9 * (std::fabs(yLo) + std::fabs(yHi));
    for (int cx = c0; cx <= c1; ++cx) {
        const double left = cx == 0 ? xLo : std::max(xLo, x0_ + cx / scaleX_ - marginX);
        const double right = cx == nx_ - 1 ? xHi : std::min(xHi, x0_ + (cx + 1) / scaleX_ + marginX);
        const double y1 = a.Y + (left - a.X) * slope, y2 = a.Y + (right - a.X) * slope;
        const double lo = std::max(yLo, std::min(y1, y2) - marginY);
        const double hi = std::min(yHi, std::max(y1, y2) + marginY);
        // A NaN from a degenerate column keeps the segment's whole height.
        const int top = !(lo <= hi) ? r0 : CellY(lo), bottom = !(lo <= hi) ? r1 : CellY(hi);
        for (int cy = top; cy <= bottom; ++cy) out.push_back(CellNumber(cx, cy));
    }
}

void ObjectIndex::Measure(const TObj& obj, Entry& e) {
    e = Entry{};
    scratch_.clear();
    const auto& v = obj.Vertices;
    if (v.empty()) return;
    GroundBox box{v[0].X, v[0].X, v[0].Y, v[0].Y};
    bool finite = true;
    for (const TXY& p : v) {
        finite &= std::isfinite(p.X + p.Y);
        box.XMin = std::min(box.XMin, p.X);
        box.XMax = std::max(box.XMax, p.X);
        box.YMin = std::min(box.YMin, p.Y);
        box.YMax = std::max(box.YMax, p.Y);
    }
    if (!finite) {
        e.Where = Lies::Anywhere;
        return;
    }
    if (!hasExtent_) {
        extent_ = box;
        hasExtent_ = true;
    }
    extent_.XMin = std::min(extent_.XMin, box.XMin);
    extent_.XMax = std::max(extent_.XMax, box.XMax);
    extent_.YMin = std::min(extent_.YMin, box.YMin);
    extent_.YMax = std::max(extent_.YMax, box.YMax);
    e.C0 = CellX(box.XMin);
    e.C1 = CellX(box.XMax);
    e.R0 = CellY(box.YMin);
    e.R1 = CellY(box.YMax);
    int ca = CellX(v[0].X), ra = CellY(v[0].Y);
    if (v.size() == 1) scratch_.push_back(CellNumber(ca, ra));
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const int cb = CellX(v[i + 1].X), rb = CellY(v[i + 1].Y);
        SegmentCells(v[i], v[i + 1], ca, ra, cb, rb, scratch_);
        ca = cb;
        ra = rb;
    }
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    e.Where = scratch_.size() > kWideCells ? Lies::Wide : Lies::InCells;
}

void ObjectIndex::Put(std::int32_t pos) {
    const Entry& e = entries_[static_cast<size_t>(pos)];
    if (e.Where == Lies::Nowhere) return;
    if (e.Where != Lies::InCells) {
        InsertSorted(wide_, pos);
        return;
    }
    for (std::int32_t c : scratch_) InsertSorted(cells_[static_cast<size_t>(c)], pos);
}

void ObjectIndex::Take(std::int32_t pos) {
    const Entry& e = entries_[static_cast<size_t>(pos)];
    if (e.Where == Lies::Nowhere) return;
    if (e.Where != Lies::InCells) {
        EraseSorted(wide_, pos);
        return;
    }
    for (int cy = e.R0; cy <= e.R1; ++cy)
        for (int cx = e.C0; cx <= e.C1; ++cx)
            EraseSorted(cells_[static_cast<size_t>(CellNumber(cx, cy))], pos);
}

// The value below which a `share` of `v` lies (v is reordered).
double Quantile(std::vector<double>& v, double share) {
    auto at = v.begin() + static_cast<long>(share * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

// The grid is laid out over where nearly all vertices lie (a few objects far off the sheet
// would otherwise stretch every cell), with cells no narrower than the median length of a
// segment along its longer axis. The vertices beyond fall into the edge cells.
void ObjectIndex::Build(const ObjectListT& list) {
    const size_t n = list.size();
    objects_.resize(n);
    hasExtent_ = false;
    std::vector<double> sides, xs, ys;
    size_t boxed = 0;
    for (size_t i = 0; i < n; ++i) {
        objects_[i] = list[i].get();
        const auto& v = list[i]->Vertices;
        bool finite = !v.empty();
        for (const TXY& p : v) finite = finite && std::isfinite(p.X + p.Y);
        if (!finite) continue;
        ++boxed;
        // Every 16th segment and vertex is enough to tell a typical length and the spread.
        for (size_t k = 0; k < v.size(); k += 16) {
            xs.push_back(v[k].X);
            ys.push_back(v[k].Y);
            if (k + 1 < v.size())
                sides.push_back(std::max(std::fabs(v[k + 1].X - v[k].X), std::fabs(v[k + 1].Y - v[k].Y)));
        }
    }
    nx_ = ny_ = 1;
    x0_ = y0_ = 0;
    scaleX_ = scaleY_ = 0;
    if (boxed > 0) {
        x0_ = Quantile(xs, 0.002);
        y0_ = Quantile(ys, 0.002);
        const double w = Quantile(xs, 0.998) - x0_, h = Quantile(ys, 0.998) - y0_;
        const auto count = static_cast<double>(boxed);
        const double typical = sides.empty() ? 0 : Quantile(sides, 0.5);
        const double share = w > 0 && h > 0 ? std::sqrt(w / count * h) : std::max(w, h) / count;
        const double side = std::max(kShareFactor * share, typical);
        if (side > 0 && std::isfinite(side)) {
            auto cellsAlong = [side](double extent) {
                const double c = std::ceil(extent / side);
                return !(c >= 1) ? 1 : c > kMaxSide ? kMaxSide : static_cast<int>(c);
            };
            nx_ = cellsAlong(w);
            ny_ = cellsAlong(h);
            if (w > 0 && std::isfinite(w)) scaleX_ = nx_ / w;
            if (h > 0 && std::isfinite(h)) scaleY_ = ny_ / h;
            if (scaleX_ == 0) nx_ = 1;
            if (scaleY_ == 0) ny_ = 1;
        }
    }
    cells_.assign(static_cast<size_t>(nx_) * static_cast<size_t>(ny_), {});
    wide_.clear();
    entries_.assign(n, Entry{});
    for (size_t i = 0; i < n; ++i) {
        Measure(*list[i], entries_[i]);
        Put(static_cast<std::int32_t>(i));
    }
    for (auto& cell : cells_) cell.shrink_to_fit();
    changed_.clear();
    rebuild_ = false;
    builtFor_ = n;
}

// The run [start, oldEnd) of the list as last seen became the run [start, newEnd).
void ObjectIndex::Splice(const ObjectListT& list, size_t start, size_t oldEnd, size_t newEnd) {
    const auto s = static_cast<std::int32_t>(start), e0 = static_cast<std::int32_t>(oldEnd);
    const auto shift = static_cast<std::int32_t>(newEnd) - e0;
    if (oldEnd > start || (oldEnd < objects_.size() && shift != 0)) {
        for (auto& cell : cells_) Renumber(cell, s, e0, shift);
        Renumber(wide_, s, e0, shift);
    }
    const auto at = static_cast<long>(start);
    objects_.erase(objects_.begin() + at, objects_.begin() + static_cast<long>(oldEnd));
    entries_.erase(entries_.begin() + at, entries_.begin() + static_cast<long>(oldEnd));
    objects_.insert(objects_.begin() + at, newEnd - start, nullptr);
    entries_.insert(entries_.begin() + at, newEnd - start, Entry{});
    for (size_t k = start; k < newEnd; ++k) {
        objects_[k] = list[k].get();
        Measure(*list[k], entries_[k]);
        Put(static_cast<std::int32_t>(k));
    }
}

void ObjectIndex::Refresh(const ObjectListT& list, size_t pos) {
    const auto p = static_cast<std::int32_t>(pos);
    Take(p);
    Measure(*list[pos], entries_[pos]);
    Put(p);
}

void ObjectIndex::Update(const ObjectListT& list) {
    if (rebuild_ || list.size() > 2 * builtFor_ + 1024) {
        Build(list);
        return;
    }
    const size_t n0 = objects_.size(), n1 = list.size();
    size_t p = 0;
    while (p < n0 && p < n1 && objects_[p] == list[p].get()) ++p;
    if (p < n0 || p < n1) {
        size_t s = 0;
        while (s < n0 - p && s < n1 - p && objects_[n0 - 1 - s] == list[n1 - 1 - s].get()) ++s;
        Splice(list, p, n0 - s, n1 - s);
    }
    if (!changed_.empty()) {
        if (changed_.size() <= 4) {
            for (const TObj* obj : changed_) {
                auto it = std::find(objects_.begin(), objects_.end(), obj);
                if (it != objects_.end()) Refresh(list, static_cast<size_t>(it - objects_.begin()));
            }
        } else {
            std::sort(changed_.begin(), changed_.end());
            changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
            for (size_t i = 0; i < n1; ++i)
                if (std::binary_search(changed_.begin(), changed_.end(), objects_[i]))
                    Refresh(list, i);
        }
        changed_.clear();
    }
    // Objects moved far off the laid-out extent pile up in the edge cells or among the wide.
    if (wide_.size() > 64 + objects_.size() / 8) Build(list);
}

// The positions from `from` on, ascending, in the cells the window covers and among the
// wide; false when the window is unusable or covers too much of the grid.
bool ObjectIndex::Gather(const ObjectListT& list, const GroundBox& w, size_t from) {
    if (std::isnan(w.XMin) || std::isnan(w.XMax) || std::isnan(w.YMin) || std::isnan(w.YMax) ||
        w.XMin > w.XMax || w.YMin > w.YMax || list.size() != objects_.size())
        return false;
    const int cx0 = CellX(w.XMin), cx1 = CellX(w.XMax), cy0 = CellY(w.YMin), cy1 = CellY(w.YMax);
    const long long covered =
        static_cast<long long>(cx1 - cx0 + 1) * static_cast<long long>(cy1 - cy0 + 1);
    if (covered > std::max<long long>(16, static_cast<long long>(cells_.size() / 16))) return false;

    const auto first = static_cast<std::int32_t>(std::min<size_t>(from, INT32_MAX));
    out_.clear();
    for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const auto& cell = cells_[static_cast<size_t>(CellNumber(cx, cy))];
            out_.insert(out_.end(), std::lower_bound(cell.begin(), cell.end(), first), cell.end());
        }
    }
    if (covered > 1) {
        std::sort(out_.begin(), out_.end());
        out_.erase(std::unique(out_.begin(), out_.end()), out_.end());
    }
    const auto fromCells = static_cast<long>(out_.size());
    out_.insert(out_.end(), std::lower_bound(wide_.begin(), wide_.end(), first), wide_.end());
    std::inplace_merge(out_.begin(), out_.begin() + fromCells, out_.end());
    return true;
}

const std::vector<std::int32_t>* ObjectIndex::Near(const ObjectListT& list,
                                                   const GroundBox& w, size_t from) {
    if (!Gather(list, w, from)) return nullptr;
    // The cells only say where to look: each object is kept when one of its own segments
    // meets the window.
    auto meets = [&](std::int32_t p) {
        if (entries_[static_cast<size_t>(p)].Where == Lies::Anywhere) return true;
        const auto& v = list[static_cast<size_t>(p)]->Vertices;
        if (v.size() == 1) return PointIn(v[0], w);
        for (size_t i = 0; i + 1 < v.size(); ++i)
            if (SegmentMeets(v[i], v[i + 1], w)) return true;
        return false;
    };
    out_.erase(std::remove_if(out_.begin(), out_.end(), [&](std::int32_t p) { return !meets(p); }),
               out_.end());
    ++answered_;
    return &out_;
}

// Every vertex's own cell holds its object (SegmentCells takes the cells of both ends of each
// segment, Measure the cell of a lone vertex), and CellX and CellY are monotone: a vertex in
// the window lies in one of the cells the window covers.
const std::vector<std::int32_t>* ObjectIndex::NearVertices(const ObjectListT& list,
                                                           const GroundBox& w) {
    if (!Gather(list, w, 0)) return nullptr;
    auto holds = [&](std::int32_t p) {
        if (entries_[static_cast<size_t>(p)].Where == Lies::Anywhere) return true;
        const auto& v = list[static_cast<size_t>(p)]->Vertices;
        return std::any_of(v.begin(), v.end(), [&](const TXY& q) { return PointIn(q, w); });
    };
    out_.erase(std::remove_if(out_.begin(), out_.end(), [&](std::int32_t p) { return !holds(p); }),
               out_.end());
    ++answeredVertices_;
    return &out_;
}

void BuildObjectIndex(MapState& map) {
    map.FindIndex.Index = std::make_unique<ObjectIndex>(map.ObjectList);
}

void WantObjectIndex(MapState& map) {
    map.FindIndex.Index.reset();
    map.FindIndex.Wanted = true;
}

ObjectIndex* ObjectIndexOf(MapState& map) {
    ObjectIndexSlot& slot = map.FindIndex;
    if (!slot.Index && slot.Wanted) {
        try {
            slot.Index = std::make_unique<ObjectIndex>(map.ObjectList);
        } catch (const std::bad_alloc&) {
            return nullptr;  // asked again by the next search
        }
    }
    return slot.Index.get();
}

void NoteObjectChange(MapState& map, const TObj* obj) {
    if (map.FindIndex.Index) map.FindIndex.Index->Changed(obj);
}

void ObjectIndexSlot::MapOpened(MapState& map) { WantObjectIndex(map); }

// A step made told the index of each object as it was touched, before the change; undo and
// redo change the objects' contents without a touch. What was added, removed or moved the
// index finds in the list itself.
void ObjectIndexSlot::MapChanged(MapState& map, const MapChange& change) {
    if (change.Cause != MapChangeCause::Undo && change.Cause != MapChangeCause::Redo) return;
    for (const auto& c : change.Step->Objects.Contents) NoteObjectChange(map, c.Item);
}

}  // namespace travik
