// Sheets that meet: the line ends at their common frame brought to one point, and the
// pieces of one road or contour that meet there joined into one object.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <unordered_map>

#include "model/Join.h"

namespace travik {

namespace {

// Obj is not owned, and Point() returns a reference into the object's own vertices, so assigning
// through it moves the line in the map.
struct End {
    TObj* Obj;
    std::int32_t Sheet;
    bool First;  // the first vertex, else the last
    TXY& Point() const { return First ? Obj->Vertices.front() : Obj->Vertices.back(); }
};

// Distance to the frame's outline from either side. Inside it is the gap to the nearest side;
// outside, an axis on which the point lies within the frame's range adds 0. For a frame 0..100 on
// both axes, (97, 50) gives 3 and (103, 104) gives hypot(3, 4) = 5.
double FrameDistance(const TXY& p, const GroundBox& b) {
    const bool inside = p.X >= b.XMin && p.X <= b.XMax && p.Y >= b.YMin && p.Y <= b.YMax;
    if (inside)
        return std::min({p.X - b.XMin, b.XMax - p.X, p.Y - b.YMin, b.YMax - p.Y});
    const double dx = std::max({b.XMin - p.X, 0.0, p.X - b.XMax});
    const double dy = std::max({b.YMin - p.Y, 0.0, p.Y - b.YMax});
    return std::hypot(dx, dy);
}

struct UnionFind {
    std::vector<size_t> parent;
    explicit UnionFind(size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    // Halves the path while climbing: each visited element is re-hung on its grandparent, which
    // shortens later searches.
    size_t Find(size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    }
    void Join(size_t a, size_t b) { parent[Find(a)] = Find(b); }
};

// The nodes are swapped with the vertices so that StartNode stays with the first vertex and
// EndNode with the last.
void ReverseLine(TObj& o) {
    std::reverse(o.Vertices.begin(), o.Vertices.end());
    std::swap(o.StartNode, o.EndNode);
}

}  // namespace

void SnapSheetEdges(JoinedMap& joined, double snap) {
    // Written as a negation so that a NaN is turned away too; snap is a divisor below.
    if (!(snap > 0)) return;
    ObjectListT& list = joined.Map.ObjectList;
    std::vector<End> ends;
    for (size_t k = 0; k < list.size() && k < joined.ObjectSheet.size(); ++k) {
        TObj& o = *list[k];
        if (o.Kind != KindLine || o.Figure != FigureNone || o.Vertices.size() < 2) continue;
        // A closed line has no free end to bring to another sheet.
        if (o.Vertices.front() == o.Vertices.back()) continue;
        const std::int32_t sheet = joined.ObjectSheet[k];
        const GroundBox& frame = joined.SheetBounds[static_cast<size_t>(sheet)];
        for (bool first : {true, false}) {
            const End e{&o, sheet, first};
            const TXY& p = e.Point();
            // Infinite or NaN coordinates must not get through: they have no cell number and would
            // spoil a group's mean.
            if (std::isfinite(p.X) && std::isfinite(p.Y) && FrameDistance(p, frame) <= snap)
                ends.push_back(e);
        }
    }

    // Ends of different maps within reach of each other, found through cells as wide as
    // the reach.
    auto cellOf = [&](const TXY& p) {
        // floor, not truncation, keeps cells equally wide across zero: with snap 2, X = -1 falls
        // in cell -1 and X = 1 in cell 0. Points within snap of each other are then at most one
        // cell apart per axis, so the 3 by 3 search suffices.
        return std::pair<long long, long long>{static_cast<long long>(std::floor(p.X / snap)),
                                               static_cast<long long>(std::floor(p.Y / snap))};
    };
    std::map<std::pair<long long, long long>, std::vector<size_t>> cells;
    for (size_t i = 0; i < ends.size(); ++i) cells[cellOf(ends[i].Point())].push_back(i);
    UnionFind groups(ends.size());
    std::vector<bool> paired(ends.size(), false);
    for (size_t i = 0; i < ends.size(); ++i) {
        const TXY p = ends[i].Point();
        const auto [cx, cy] = cellOf(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = cells.find({cx + dx, cy + dy});
                if (it == cells.end()) continue;
                for (size_t j : it->second) {
                    // j > i takes each pair once. Two ends of one sheet are not paired directly,
                    // but may still share a group through an end of another sheet.
                    if (j <= i || ends[j].Sheet == ends[i].Sheet) continue;
                    const TXY q = ends[j].Point();
                    if (std::hypot(p.X - q.X, p.Y - q.Y) > snap) continue;
                    // Grouping is transitive: with snap 2, ends at X = 0, 1.5 and 3 form one group
                    // if neighbours differ in sheet, though the outer two are 3 apart.
                    groups.Join(i, j);
                    paired[i] = paired[j] = true;
                }
            }
    }
    // Indices are added in ascending order, so front() is a group's smallest, which the sort below
    // relies on.
    std::unordered_map<size_t, std::vector<size_t>> members;
    for (size_t i = 0; i < ends.size(); ++i)
        if (paired[i]) members[groups.Find(i)].push_back(i);

    // Each group to its mean, in the order of its first end so that the result does not
    // depend on the hashing.
    std::vector<std::vector<size_t>> ordered;
    for (auto& [root, m] : members) ordered.push_back(std::move(m));
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.front() < b.front(); });
    for (const auto& m : ordered) {
        TXY mean{0, 0};
        for (size_t i : m) mean.X += ends[i].Point().X, mean.Y += ends[i].Point().Y;
        mean.X /= static_cast<double>(m.size());
        mean.Y /= static_cast<double>(m.size());
        // Every end gets the identical value, which lets the joining below compare points with ==
        // and no tolerance.
        for (size_t i : m) ends[i].Point() = mean;
        joined.SnappedEnds += static_cast<int>(m.size());
    }

    // The pieces that now meet: per group, the two ends of one code and elevation.
    std::unordered_map<const TObj*, TObj*> mergedInto;
    // Follows absorbed lines to the one that now holds their vertices: if b went into a and a
    // later into c, both lead to c.
    auto current = [&](TObj* o) {
        while (true) {
            auto it = mergedInto.find(o);
            if (it == mergedInto.end()) return o;
            o = it->second;
        }
    };
    for (const auto& m : ordered) {
        std::map<std::pair<std::int32_t, double>, std::vector<size_t>> byCode;
        for (size_t i : m) byCode[{ends[i].Obj->SemCode, ends[i].Obj->Elevation}].push_back(i);
        for (const auto& [code, pair] : byCode) {
            // Three or more ends of one code make a junction with no single continuation; they
            // share the point but stay separate lines.
            if (pair.size() != 2 || ends[pair[0]].Sheet == ends[pair[1]].Sheet) continue;
            const TXY at = ends[pair[0]].Point();
            TObj* a = current(ends[pair[0]].Obj);
            TObj* b = current(ends[pair[1]].Obj);
            if (a == b) continue;  // the two ends of one line: it closes, it stays a line
            // The one earlier in the list keeps its place and attributes.
            auto pos = [&](const TObj* o) {
                return std::find_if(list.begin(), list.end(),
                                    [&](const auto& p) { return p.get() == o; }) -
                       list.begin();
            };
            if (pos(b) < pos(a)) std::swap(a, b);
            // Turns the lines so that a ends at the point and b starts there: P-Q and R-Q become
            // P-Q and Q-R, then P-Q-R.
            if (a->Vertices.front() == at && !(a->Vertices.back() == at)) ReverseLine(*a);
            if (b->Vertices.back() == at && !(b->Vertices.front() == at)) ReverseLine(*b);
            if (!(a->Vertices.back() == at) || !(b->Vertices.front() == at)) continue;
            // Skips b's first vertex, which equals a's last, so the joint is not doubled.
            a->Vertices.insert(a->Vertices.end(), b->Vertices.begin() + 1, b->Vertices.end());
            a->EndNode = b->EndNode;
            for (TChars& c : b->Chars)
                if (a->Chars.size() < static_cast<size_t>(kMaxCharsPerObject))
                    a->Chars.push_back(std::move(c));
            // b is only marked here: ends and mergedInto still hold its address, so it has to stay
            // in the list until all groups are done.
            mergedInto[b] = a;
            ++joined.JoinedLines;
        }
    }
    if (mergedInto.empty()) return;
    // Closes the gaps in place, keeping the order and moving ObjectSheet in step so that both
    // still match by index. With B absorbed in A B C, C moves to slot 1 and two entries remain.
    size_t out = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        if (mergedInto.count(list[k].get())) continue;
        if (out != k) {
            list[out] = std::move(list[k]);
            if (k < joined.ObjectSheet.size()) joined.ObjectSheet[out] = joined.ObjectSheet[k];
        }
        ++out;
    }
    list.resize(out);
    // ObjectSheet may be shorter than the list; min keeps resize from padding it with sheet 0.
    joined.ObjectSheet.resize(std::min(joined.ObjectSheet.size(), out));
}

std::string SnapReport(const JoinedMap& joined) {
    return "Сведено концов линий у рамок: " + std::to_string(joined.SnappedEnds) +
           ", соединено линий: " + std::to_string(joined.JoinedLines);
}

}  // namespace travik
