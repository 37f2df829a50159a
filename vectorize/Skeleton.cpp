// The centre lines of a binary picture: thinning, and the skeleton's pixels taken apart into
// chains.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <vector>

#include "vectorize/Vectorize.h"

namespace travik::vectorize_detail {

// Guo-Hall thinning: two sub-iterations peel the ink from opposite sides until neither finds a
// pixel to take. Each one marks first and erases afterwards, so all its decisions come from the
// same picture and do not depend on the scan order.
void Thin(Mask& m) {
    std::vector<int> live;  // indices of the ones, shrinking as they go
    for (size_t i = 0; i < m.px.size(); ++i)
        if (m.px[i]) live.push_back(static_cast<int>(i));
    std::vector<int> doomed;
    for (bool changed = true; changed;) {
        changed = false;
        for (int iter = 0; iter < 2; ++iter) {
            doomed.clear();
            for (int idx : live) {
                const int x = idx % m.w, y = idx / m.w;
                const int p2 = m.get(x, y - 1), p3 = m.get(x + 1, y - 1), p4 = m.get(x + 1, y),
                          p5 = m.get(x + 1, y + 1), p6 = m.get(x, y + 1), p7 = m.get(x - 1, y + 1),
                          p8 = m.get(x - 1, y), p9 = m.get(x - 1, y - 1);
                // The number of separate groups of ones around the pixel. Exactly 1 means the
                // neighbours stay joined without it; 0 comes from a lone pixel or one enclosed by
                // ink, 2 or more from a pixel that holds parts together.
                const int c = ((!p2) & (p3 | p4)) + ((!p4) & (p5 | p6)) + ((!p6) & (p7 | p8)) +
                              ((!p8) & (p9 | p2));
                if (c != 1) continue;
                const int n1 = (p9 | p2) + (p3 | p4) + (p5 | p6) + (p7 | p8);
                const int n2 = (p2 | p3) + (p4 | p5) + (p6 | p7) + (p8 | p9);
                // The ring is paired off in two ways and the smaller count taken. A line end with
                // only p2 set gives n1 = 1 and n2 = 1, so n = 1 and the end stays; without this
                // bound lines would be eaten from their ends.
                const int n = std::min(n1, n2);
                if (n < 2 || n > 3) continue;
                // The second test is the first turned by 180 degrees. In a vertical line two
                // pixels wide the left column has p8 = 0, so mm = 0 and it goes in the first half;
                // the right column has p6 = p8 = 1, so mm = 1 and it stays.
                const int mm = iter == 0 ? ((p6 | p7 | (!p9)) & p8) : ((p2 | p3 | (!p5)) & p4);
                if (mm == 0) doomed.push_back(idx);
            }
            if (doomed.empty()) continue;
            changed = true;
            for (int idx : doomed) m.px[static_cast<size_t>(idx)] = 0;
            live.erase(std::remove_if(live.begin(), live.end(),
                                      [&](int idx) { return !m.px[static_cast<size_t>(idx)]; }),
                       live.end());
        }
    }
}

// Flood-fills the components of one value and flips the small ones: first ink of fewer than
// minArea pixels, then paper holes of up to maxHole. Ink goes first, so a speck inside a hole has
// become part of that hole when its area is counted.
void DropSpecksFillHoles(Mask& m, int minArea, int maxHole) {
    std::vector<std::uint8_t> seen(m.px.size());
    std::vector<int> comp, stack;
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint8_t value = pass == 0 ? 1 : 0;
        // The largest area that is flipped: with minArea = 12 the limit is 11, so 12 pixels stay.
        // A limit of 0 or less switches the pass off.
        const int limit = pass == 0 ? minArea - 1 : maxHole;
        if (limit <= 0) continue;
        std::fill(seen.begin(), seen.end(), 0);
        for (size_t start = 0; start < m.px.size(); ++start) {
            if (seen[start] || m.px[start] != value) continue;
            comp.clear();
            stack.assign(1, static_cast<int>(start));
            seen[start] = 1;
            bool edge = false, big = false;
            while (!stack.empty()) {
                const int idx = stack.back();
                stack.pop_back();
                // Once a component is over the limit its pixels are no longer collected, but the
                // fill runs on to mark them seen; otherwise the rest would be met later and taken
                // for a small component.
                if (!big) comp.push_back(idx);
                if (static_cast<int>(comp.size()) > limit) big = true;
                const int x = idx % m.w, y = idx / m.w;
                // A component at the picture's border may go on beyond it, so its area here proves
                // nothing and it is left as it is.
                if (x == 0 || y == 0 || x == m.w - 1 || y == m.h - 1) edge = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (!dx && !dy) continue;
                        // Ink is 8-connected, the paper between it 4-connected.
                        if (value == 0 && dx && dy) continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= m.w || ny >= m.h) continue;
                        const size_t n = static_cast<size_t>(ny) * m.w + nx;
                        if (seen[n] || m.px[n] != value) continue;
                        seen[n] = 1;
                        stack.push_back(static_cast<int>(n));
                    }
            }
            if (edge || big) continue;
            for (int idx : comp) m.px[static_cast<size_t>(idx)] = value ? 0 : 1;
        }
    }
}

namespace {

// The skeleton's pixels with their 8-neighbours found through the rows.
class PixelGraph {
public:
    // Sorts by row, then column, and drops repeats. This lets find use a binary search inside a
    // row and gives each pixel an index that holds for the life of the graph.
    explicit PixelGraph(std::vector<SkeletonPixel> px) : px_(std::move(px)) {
        std::sort(px_.begin(), px_.end(), [](const SkeletonPixel& a, const SkeletonPixel& b) {
            return a.v != b.v ? a.v < b.v : a.u < b.u;
        });
        px_.erase(std::unique(px_.begin(), px_.end(),
                              [](const SkeletonPixel& a, const SkeletonPixel& b) {
                                  return a.u == b.u && a.v == b.v;
                              }),
                  px_.end());
        alive_.assign(px_.size(), 1);
        if (px_.empty()) return;
        v0_ = px_.front().v;
        const int v1 = px_.back().v;
        // One entry per row and one more that holds the pixel count, so the end of a row is the
        // start of the next; a row without pixels gets an empty span.
        rowStart_.assign(static_cast<size_t>(v1 - v0_ + 2), 0);
        size_t i = 0;
        for (int v = v0_; v <= v1 + 1; ++v) {
            rowStart_[static_cast<size_t>(v - v0_)] = static_cast<int>(i);
            while (i < px_.size() && px_[i].v == v) ++i;
        }
    }
    size_t size() const { return px_.size(); }
    const SkeletonPixel& operator[](int i) const { return px_[static_cast<size_t>(i)]; }
    bool alive(int i) const { return alive_[static_cast<size_t>(i)]; }
    // Only flags the pixel: erasing it would shift the indices that the tracing keeps.
    void kill(int i) { alive_[static_cast<size_t>(i)] = 0; }

    // The live pixel at (u, v), or -1.
    int find(int u, int v) const {
        if (px_.empty() || v < v0_ || v >= v0_ + static_cast<int>(rowStart_.size()) - 1) return -1;
        const auto b = px_.begin() + rowStart_[static_cast<size_t>(v - v0_)];
        const auto e = px_.begin() + rowStart_[static_cast<size_t>(v - v0_ + 1)];
        const auto it =
            std::lower_bound(b, e, u, [](const SkeletonPixel& p, int uu) { return p.u < uu; });
        if (it == e || it->u != u) return -1;
        const int i = static_cast<int>(it - px_.begin());
        return alive(i) ? i : -1;
    }
    // The ring of neighbours N, NE, E, SE, S, SW, W, NW.
    void ring(int i, int out[8]) const {
        // Even places are the straight neighbours and odd ones the diagonals; RedundantCorner
        // steps by 2 and relies on it.
        static const int du[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dv[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        for (int k = 0; k < 8; ++k)
            out[k] =
                find(px_[static_cast<size_t>(i)].u + du[k], px_[static_cast<size_t>(i)].v + dv[k]);
    }
    // Packs the live neighbours to the front of out, in ring order, and returns how many. The
    // entries after them are left unset, so callers must stay below the count.
    int neighbours(int i, int out[8]) const {
        int r[8], n = 0;
        ring(i, r);
        for (int k = 0; k < 8; ++k)
            if (r[k] >= 0) out[n++] = r[k];
        return n;
    }

private:
    std::vector<SkeletonPixel> px_;
    std::vector<std::uint8_t> alive_;
    std::vector<int> rowStart_;
    int v0_ = 0;
};

// A pixel that only turns a corner of a 4-connected staircase: its two neighbours touch
// each other diagonally, so it can go and the line stays one.
bool RedundantCorner(const PixelGraph& g, int i) {
    int r[8];
    g.ring(i, r);
    int count = 0;
    for (int k = 0; k < 8; ++k) count += r[k] >= 0;
    if (count != 2) return false;
    // N and E, for example, sit at places 0 and 2, W and N at 6 and (6 + 2) % 8 = 0.
    for (int k = 0; k < 8; k += 2)
        if (r[k] >= 0 && r[(k + 2) % 8] >= 0) return true;
    return false;
}

// A branch of the skeleton, its pixels kept as indices into the PixelGraph with px.front() at the
// side of end[0]. Dropped branches are flagged and not erased, because EndRef and link refer to
// edges by index.
struct Edge {
    std::vector<int> px;
    int end[2] = {-1, -1};  // the junction at each end; -1 a free end
    bool closed = false;    // a loop through no junction
    bool gone = false;
};

// The greatest line width in a junction, never below 1. The length limits for merging and for
// spurs scale with it, since a thick line leaves longer false branches than a thin one.
float Width(const PixelGraph& g, const std::vector<int>& cluster) {
    float w = 1;
    for (int i : cluster) w = std::max(w, g[i].width);
    return w;
}

}  // namespace

// The stages depend on their order: staircase corners go, junction pixels are clustered, the
// pixels between them are walked into edges, near junctions merge, spurs drop, and edges that
// continue each other across a junction are linked and strung into chains. A loop repeats its
// first pixel at the end; a lone pixel gives no chain.
std::vector<std::vector<SkeletonPixel>> TraceSkeleton(std::vector<SkeletonPixel> pixels) {
    PixelGraph g(std::move(pixels));
    const int n = static_cast<int>(g.size());
    for (int i = 0; i < n; ++i)
        if (g.alive(i) && RedundantCorner(g, i)) g.kill(i);

    // Counted after the corners are gone; no pixel is killed from here on, so the degrees hold to
    // the end.
    std::vector<int> degree(static_cast<size_t>(n), 0);
    int nb[8];
    for (int i = 0; i < n; ++i)
        if (g.alive(i)) degree[static_cast<size_t>(i)] = g.neighbours(i, nb);

    // Junctions: the pixels of three or more neighbours, touching ones taken together.
    std::vector<int> cluster(static_cast<size_t>(n), -1);
    std::vector<std::vector<int>> clusters;
    for (int i = 0; i < n; ++i) {
        if (!g.alive(i) || degree[static_cast<size_t>(i)] < 3 ||
            cluster[static_cast<size_t>(i)] >= 0)
            continue;
        const int id = static_cast<int>(clusters.size());
        clusters.emplace_back();
        std::vector<int> stack{i};
        cluster[static_cast<size_t>(i)] = id;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            clusters[static_cast<size_t>(id)].push_back(p);
            const int k = g.neighbours(p, nb);
            for (int j = 0; j < k; ++j) {
                const int q = nb[j];
                if (degree[static_cast<size_t>(q)] >= 3 && cluster[static_cast<size_t>(q)] < 0) {
                    cluster[static_cast<size_t>(q)] = id;
                    stack.push_back(q);
                }
            }
        }
    }
    // A pixel between two pixels of one junction belongs to it.
    for (int i = 0; i < n; ++i) {
        if (!g.alive(i) || degree[static_cast<size_t>(i)] != 2 ||
            cluster[static_cast<size_t>(i)] >= 0)
            continue;
        g.neighbours(i, nb);
        const int a = cluster[static_cast<size_t>(nb[0])], b = cluster[static_cast<size_t>(nb[1])];
        // Left outside, such a pixel would be walked as a three-pixel branch from the junction
        // back to itself.
        if (a >= 0 && a == b) {
            cluster[static_cast<size_t>(i)] = a;
            clusters[static_cast<size_t>(a)].push_back(i);
        }
    }

    std::vector<std::uint8_t> visited(static_cast<size_t>(n), 0);
    std::vector<Edge> edges;
    // Walks from `start` (a junction pixel or a free end) through `next` until an end or a
    // junction.
    const auto walk = [&](int start, int next) {
        Edge e;
        e.px.push_back(start);
        e.end[0] = cluster[static_cast<size_t>(start)];
        int prev = start, cur = next;
        while (true) {
            if (cluster[static_cast<size_t>(cur)] >= 0) {
                e.px.push_back(cur);
                e.end[1] = cluster[static_cast<size_t>(cur)];
                break;
            }
            e.px.push_back(cur);
            visited[static_cast<size_t>(cur)] = 1;
            const int k = g.neighbours(cur, nb);
            int nxt = -1;
            // A junction next to the pixel comes first, so the walk stops there.
            for (int j = 0; j < k; ++j)
                if (nb[j] != prev && cluster[static_cast<size_t>(nb[j])] >= 0 &&
                    !(e.px.size() == 2 && nb[j] == start))
                    nxt = nb[j];
            if (nxt < 0)
                for (int j = 0; j < k; ++j)
                    if (nb[j] != prev && !visited[static_cast<size_t>(nb[j])]) nxt = nb[j];
            if (nxt < 0) {
                // A free end, or back at the start of a loop.
                if (k == 2 && cluster[static_cast<size_t>(start)] < 0)
                    for (int j = 0; j < k; ++j)
                        if (nb[j] == start && e.px.size() > 3) {
                            // The start is repeated to close the ring: four pixels set as a
                            // diamond around a hole give five entries.
                            e.px.push_back(start);
                            e.closed = true;
                        }
                break;
            }
            prev = cur;
            cur = nxt;
        }
        edges.push_back(std::move(e));
    };
    // Branches from junctions come first. One that joins two junctions is walked from the first it
    // is met at; its pixels are then visited, and the other junction does not start it again.
    for (size_t c = 0; c < clusters.size(); ++c)
        for (int j : clusters[c]) {
            const int k = g.neighbours(j, nb);
            int ring[8];
            // walk reuses nb, so the neighbours of j are copied out before it runs.
            std::copy(nb, nb + k, ring);
            for (int t = 0; t < k; ++t)
                if (cluster[static_cast<size_t>(ring[t])] < 0 &&
                    !visited[static_cast<size_t>(ring[t])])
                    walk(j, ring[t]);
        }
    // Next come the lines that touch no junction, from a free end. This has to run before the loop
    // after it, which would start an open line in its middle and follow it one way.
    for (int i = 0; i < n; ++i) {
        if (!g.alive(i) || visited[static_cast<size_t>(i)] || cluster[static_cast<size_t>(i)] >= 0)
            continue;
        if (degree[static_cast<size_t>(i)] == 1) {
            visited[static_cast<size_t>(i)] = 1;
            g.neighbours(i, nb);
            walk(i, nb[0]);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!g.alive(i) || visited[static_cast<size_t>(i)] || cluster[static_cast<size_t>(i)] >= 0)
            continue;
        if (degree[static_cast<size_t>(i)] == 2) {
            visited[static_cast<size_t>(i)] = 1;
            g.neighbours(i, nb);
            walk(i, nb[0]);
        }
    }

    // Junctions joined by a branch shorter than the line is wide are one junction: two lines
    // crossing at a slant meet in two forks a few pixels apart.
    {
        std::vector<int> parent(clusters.size());
        std::iota(parent.begin(), parent.end(), 0);
        const std::function<int(int)> root = [&](int c) {
            return parent[static_cast<size_t>(c)] == c
                       ? c
                       : parent[static_cast<size_t>(c)] = root(parent[static_cast<size_t>(c)]);
        };
        for (Edge& e : edges) {
            if (e.end[0] < 0 || e.end[1] < 0) continue;
            const float w = std::max(Width(g, clusters[static_cast<size_t>(e.end[0])]),
                                     Width(g, clusters[static_cast<size_t>(e.end[1])]));
            // The pixel count includes both junction pixels. For w = 4 the limit is max(4, 10) =
            // 10, so a branch of 10 pixels merges its junctions and one of 11 stays.
            if (static_cast<double>(e.px.size()) > std::max(4.0, 2.0 * w + 2)) continue;
            const int a = root(e.end[0]), b = root(e.end[1]);
            if (a == b && e.end[0] != e.end[1]) {
                e.gone = true;  // a second short way between merged forks
                continue;
            }
            if (a == b) continue;  // a small loop at one junction stays a branch of it
            parent[static_cast<size_t>(b)] = a;
            e.gone = true;
        }
        // The pixels move only now, after the loop above has read the widths of the separate
        // junctions. A junction merged away is left empty; cluster keeps the old ids and is not
        // read again.
        for (size_t c = 0; c < clusters.size(); ++c) {
            const int r = root(static_cast<int>(c));
            if (r == static_cast<int>(c)) continue;
            auto& to = clusters[static_cast<size_t>(r)];
            to.insert(to.end(), clusters[c].begin(), clusters[c].end());
            clusters[c].clear();
        }
        for (Edge& e : edges)
            for (int s = 0; s < 2; ++s)
                if (e.end[s] >= 0) e.end[s] = root(e.end[s]);
    }

    // Ends meeting at each junction.
    struct EndRef {
        int edge, side;
    };
    // For each junction the edge ends that meet there. A branch that returns to the same junction
    // is listed twice, once for each side.
    std::vector<std::vector<EndRef>> at(clusters.size());
    const auto rebuild = [&] {
        for (auto& a : at) a.clear();
        for (size_t e = 0; e < edges.size(); ++e) {
            if (edges[e].gone) continue;
            for (int s = 0; s < 2; ++s)
                if (edges[e].end[s] >= 0)
                    at[static_cast<size_t>(edges[e].end[s])].push_back({static_cast<int>(e), s});
        }
    };
    rebuild();
    // Spurs: a branch from a junction to a free end shorter than a few widths of the line,
    // shortest first, while the junction keeps at least two other branches.
    std::vector<int> order(edges.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return edges[static_cast<size_t>(a)].px.size() < edges[static_cast<size_t>(b)].px.size();
    });
    for (int e : order) {
        Edge& ed = edges[static_cast<size_t>(e)];
        const int free = ed.end[0] < 0 ? 0 : ed.end[1] < 0 ? 1 : -1;
        if (free < 0 || ed.closed || ed.end[1 - free] < 0) continue;
        const int c = ed.end[1 - free];
        const float w = Width(g, clusters[static_cast<size_t>(c)]);
        // For w = 3 the limit is 9: a branch of 8 pixels, junction pixel included, can go and one
        // of 9 stays.
        const double spur = std::max(5.0, 3.0 * w);
        if (static_cast<double>(ed.px.size()) >= spur) continue;
        int branches = 0;
        // The lists are not rebuilt inside this loop, so branches dropped a moment ago are told by
        // their gone flag.
        for (const EndRef& r : at[static_cast<size_t>(c)])
            if (!edges[static_cast<size_t>(r.edge)].gone) ++branches;
        if (branches < 3) continue;
        ed.gone = true;
    }
    rebuild();

    // Pairing the branches of each junction that go on in each other's direction.
    std::vector<std::array<EndRef, 2>> link(edges.size(), {EndRef{-1, 0}, EndRef{-1, 0}});
    for (size_t c = 0; c < clusters.size(); ++c) {
        const auto& ends = at[c];
        // A junction that was merged away has no ends and stops here, before the division by the
        // size of its empty pixel list.
        if (ends.size() < 2) continue;
        double cu = 0, cv = 0;
        for (int p : clusters[c]) {
            cu += g[p].u;
            cv += g[p].v;
        }
        cu /= static_cast<double>(clusters[c].size());
        cv /= static_cast<double>(clusters[c].size());
        const float w = Width(g, clusters[c]);
        // How far along a branch its direction is read: 6 pixels for w = 1, 10 for w = 3, never
        // over 16. Nearer to the junction the pixels say little about where the branch is heading.
        const size_t reach = static_cast<size_t>(std::clamp(2.0 * w + 4, 6.0, 16.0));
        std::vector<std::array<double, 2>> dir;
        for (const EndRef& r : ends) {
            const auto& px = edges[static_cast<size_t>(r.edge)].px;
            const size_t k = std::min(reach, px.size() - 1);
            // Side 0 counts from the front of the edge and side 1 from its back, so the direction
            // points away from the junction in either case.
            const int p = r.side == 0 ? px[k] : px[px.size() - 1 - k];
            double du = g[p].u - cu, dv = g[p].v - cv;
            const double len = std::hypot(du, dv);
            if (len > 0) du /= len, dv /= len;
            dir.push_back({du, dv});
        }
        // Two ends are joined whatever the angle, and links are set both ways so a chain can be
        // followed from either side. When both are ends of one branch it links to itself and comes
        // out as a loop.
        if (ends.size() == 2) {
            link[static_cast<size_t>(ends[0].edge)][static_cast<size_t>(ends[0].side)] = ends[1];
            link[static_cast<size_t>(ends[1].edge)][static_cast<size_t>(ends[1].side)] = ends[0];
            continue;
        }
        struct Pair {
            double dot;
            size_t a, b;
        };
        std::vector<Pair> pairs;
        for (size_t a = 0; a < ends.size(); ++a)
            for (size_t b = a + 1; b < ends.size(); ++b)
                pairs.push_back({dir[a][0] * dir[b][0] + dir[a][1] * dir[b][1], a, b});
        // The directions point outward, so a dot product of -1 is a line going straight through.
        // The straightest pairs come first, and an end is taken once.
        std::sort(pairs.begin(), pairs.end(),
                  [](const Pair& x, const Pair& y) { return x.dot < y.dot; });
        std::vector<std::uint8_t> used(ends.size(), 0);
        for (const Pair& p : pairs) {
            if (p.dot > -0.75) break;  // more than about 40 degrees off straight
            if (used[p.a] || used[p.b]) continue;
            used[p.a] = used[p.b] = 1;
            link[static_cast<size_t>(ends[p.a].edge)][static_cast<size_t>(ends[p.a].side)] =
                ends[p.b];
            link[static_cast<size_t>(ends[p.b].edge)][static_cast<size_t>(ends[p.b].side)] =
                ends[p.a];
        }
        // Two lines touching: once one goes straight through, the two branches left are the
        // other, bent where it touches.
        std::vector<size_t> left;
        for (size_t k = 0; k < ends.size(); ++k)
            if (!used[k]) left.push_back(k);
        // A dot product of 0.5 is 60 degrees: branches closer together than that are left as two
        // ends.
        if (left.size() == 2 && ends.size() >= 4 &&
            dir[left[0]][0] * dir[left[1]][0] + dir[left[0]][1] * dir[left[1]][1] < 0.5) {
            link[static_cast<size_t>(ends[left[0]].edge)][static_cast<size_t>(ends[left[0]].side)] =
                ends[left[1]];
            link[static_cast<size_t>(ends[left[1]].edge)][static_cast<size_t>(ends[left[1]].side)] =
                ends[left[0]];
        }
    }

    // Chains along the links.
    std::vector<std::vector<SkeletonPixel>> chains;
    std::vector<std::uint8_t> used(edges.size(), 0);
    const auto append = [&](std::vector<SkeletonPixel>& out, const Edge& e, bool reversed) {
        for (size_t k = 0; k < e.px.size(); ++k) {
            const SkeletonPixel& p = g[e.px[reversed ? e.px.size() - 1 - k : k]];
            if (!out.empty() && out.back().u == p.u && out.back().v == p.v) continue;
            out.push_back(p);
        }
    };
    // From an edge not yet used, the links are followed backwards from its side 0 and then
    // forwards from its side 1, so the chain comes out whole whichever edge it was begun from.
    for (size_t e0 = 0; e0 < edges.size(); ++e0) {
        if (edges[e0].gone || used[e0]) continue;
        used[e0] = 1;
        // Back to where the chain starts (or round a loop to this edge again).
        std::vector<std::pair<int, bool>> back;  // edges before e0, each with its direction
        bool loop = false;
        {
            int cur = static_cast<int>(e0), exit = 0;
            while (true) {
                const EndRef l = link[static_cast<size_t>(cur)][static_cast<size_t>(exit)];
                if (l.edge < 0) break;
                if (l.edge == static_cast<int>(e0)) {
                    loop = true;
                    break;
                }
                if (used[static_cast<size_t>(l.edge)]) break;
                used[static_cast<size_t>(l.edge)] = 1;
                // Entered through side l.side, so it runs toward e0 from its other side.
                back.push_back({l.edge, l.side == 0});
                cur = l.edge;
                exit = 1 - l.side;
            }
        }
        std::vector<SkeletonPixel> chain;
        for (auto it = back.rbegin(); it != back.rend(); ++it)
            append(chain, edges[static_cast<size_t>(it->first)], it->second);
        append(chain, edges[e0], false);
        if (!loop) {
            int cur = static_cast<int>(e0), exit = 1;
            while (true) {
                const EndRef l = link[static_cast<size_t>(cur)][static_cast<size_t>(exit)];
                if (l.edge < 0 || used[static_cast<size_t>(l.edge)]) {
                    if (l.edge == static_cast<int>(e0)) loop = true;
                    break;
                }
                used[static_cast<size_t>(l.edge)] = 1;
                // Entered at side 1, the edge has to be read from its back. The backward walk is
                // the mirror of this: there side 0 calls for the reversal.
                append(chain, edges[static_cast<size_t>(l.edge)], l.side == 1);
                cur = l.edge;
                exit = 1 - l.side;
            }
        }
        // A linked loop may end on another pixel of the junction than it began on. Repeating the
        // first pixel gives the equal ends by which CentreChain and Closed know a closed line.
        if (loop && !chain.empty() &&
            (chain.front().u != chain.back().u || chain.front().v != chain.back().v))
            chain.push_back(chain.front());
        if (chain.size() >= 2) chains.push_back(std::move(chain));
    }
    return chains;
}

}  // namespace travik::vectorize_detail
