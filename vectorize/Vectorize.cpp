/*
 * Traces the lines of one ink in a scan and returns them as polylines. The region is cut into
 * tiles, which worker threads turn into thinned centre pixels with the width of the ink there; the
 * pixels of all tiles are then chained together in one go. The chains are moved onto the middle of
 * the ink, smoothed, joined across gaps, filtered by size and at last simplified. Centring and
 * joining read the scan again, so its pixels have to stay available until then. A cancel request
 * that is noticed gives a result without lines.
 */
#include "vectorize/Vectorize.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/Parallel.h"
#include "vectorize/Ink.h"

namespace travik {

using namespace vectorize_detail;

namespace {

// Tiles overlap by this much on every side: each is thinned with its neighbourhood, so the
// skeleton kept from its middle is the one the whole region would give.
constexpr int kOverlap = 24;
// A weak (edge) pixel joins the ink when a core pixel is within this many steps through
// edge pixels.
constexpr int kGrowSteps = 3;

struct Rect {
    int u0, v0, u1, v1;
};

// The ink of a tile and the centre pixels of its middle part, in scan coordinates.
void VectorizeTile(const ScanPixels& scan, const InkModel& ink, const VectorizeOptions& o,
                   const Rect& core, const Rect& region, std::mutex& rowsMutex,
                   std::vector<SkeletonPixel>& out, bool& inkFound) {
    // The middle part widened by the overlap but held inside the region: a core from 256 to 512 in
    // a region from 0 to 1000 is worked on from 232 to 536.
    const Rect ext{std::max(region.u0, core.u0 - kOverlap), std::max(region.v0, core.v0 - kOverlap),
                   std::min(region.u1, core.u1 + kOverlap),
                   std::min(region.v1, core.v1 + kOverlap)};
    const int w = ext.u1 - ext.u0, h = ext.v1 - ext.v0;
    std::vector<std::uint8_t> cls(static_cast<size_t>(w) * h);
    Mask m(w, h);
    std::vector<int> frontier, next;
    // The tile's pixels first: rows kept compressed are handed out one at a time and one
    // thread at a time.
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Taken per row, and only when scan.rows is set, so other tiles can read between two rows;
        // the classification below runs without the lock.
        std::unique_lock<std::mutex> lock(rowsMutex, std::defer_lock);
        if (scan.rows) lock.lock();
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] = scan.at(ext.u0 + x, ext.v0 + y);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const InkClass c = ink.Classify(px[static_cast<size_t>(y) * w + x]);
            const size_t i = static_cast<size_t>(y) * w + x;
            cls[i] = static_cast<std::uint8_t>(c);
            if (c == InkClass::Core) {
                m.px[i] = 1;
                frontier.push_back(static_cast<int>(i));
            }
        }
    // Edge pixels alone are not taken for ink: a tile without a core pixel adds nothing and leaves
    // inkFound as it was.
    if (!frontier.empty())
        inkFound = true;
    else
        return;
    // Hysteresis: the edge pixels reached from the core.
    for (int step = 0; step < kGrowSteps && !frontier.empty(); ++step) {
        next.clear();
        for (int i : frontier) {
            const int x = i % w, y = i / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t n = static_cast<size_t>(ny) * w + nx;
                    // m doubles as the visited mark. Growth passes through Edge pixels only, so
                    // Other and Paper stop it; an Edge pixel three steps from the core still
                    // joins, one four steps away does not.
                    if (m.px[n] || cls[n] != static_cast<std::uint8_t>(InkClass::Edge)) continue;
                    m.px[n] = 1;
                    next.push_back(static_cast<int>(n));
                }
        }
        frontier.swap(next);
    }
    // Done before the distances and the thinning, because a pinhole would leave a ring in the
    // skeleton and pull the distances down around it.
    DropSpecksFillHoles(m, o.SpeckArea, o.HoleArea);
    // Chamfer (3-4) distance to the paper: the width of the line at its middle.
    std::vector<std::uint16_t> dt(m.px.size());
    // Outside the tile counts as paper, so ink cut by the tile's border reads too thin there. That
    // falls into the overlap, except at the region's own border.
    const auto d = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return dt[static_cast<size_t>(y) * w + x];
    };
    // Forward pass: the four neighbours read here are already done in this scan order. A straight
    // step costs 3 and a diagonal one 4; the cap at 60000 keeps the value within 16 bits. The
    // backward pass adds the other four and can only lower it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (!m.px[i]) continue;
            const int v = std::min(
                {d(x - 1, y) + 3, d(x, y - 1) + 3, d(x - 1, y - 1) + 4, d(x + 1, y - 1) + 4});
            dt[i] = static_cast<std::uint16_t>(std::min(v, 60000));
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            if (!m.px[i]) continue;
            const int v = std::min({static_cast<int>(dt[i]), d(x + 1, y) + 3, d(x, y + 1) + 3,
                                    d(x + 1, y + 1) + 4, d(x - 1, y + 1) + 4});
            dt[i] = static_cast<std::uint16_t>(v);
        }
    Thin(m);
    // Only the middle part is handed out, so neighbouring tiles do not give the same pixel twice.
    // A pixel three straight steps from the paper, the middle of a line five wide, has dt = 9 and
    // gets the width 2 * 9 / 3 = 6; dt was filled before Thin and still describes the full ink.
    for (int v = core.v0; v < core.v1; ++v)
        for (int u = core.u0; u < core.u1; ++u) {
            const size_t i = static_cast<size_t>(v - ext.v0) * w + (u - ext.u0);
            if (m.px[i]) out.push_back({u, v, std::max(1.0f, 2.0f * dt[i] / 3.0f)});
        }
}

double Length(const VectorLine& l) {
    double s = 0;
    for (size_t i = 1; i < l.size(); ++i) s += std::hypot(l[i].u - l[i - 1].u, l[i].v - l[i - 1].v);
    return s;
}

bool Closed(const VectorLine& l) {
    // Exact comparison works because closing a line copies its first point to the end.
    return l.size() > 3 && l.front().u == l.back().u && l.front().v == l.back().v;
}

// The chain moved onto the middle of the ink: each point goes along the line's normal to the
// centre of the ink's weight across the line there.
VectorLine CentreChain(const std::vector<SkeletonPixel>& chain, const ScanPixels& scan,
                       const InkModel& ink, const Rect& region) {
    const size_t n = chain.size();
    VectorLine out(n);
    const bool closed =
        n > 3 && chain.front().u == chain.back().u && chain.front().v == chain.back().v;
    const size_t m = closed ? n - 1 : n;
    const auto at = [&](std::ptrdiff_t i) -> const SkeletonPixel& {
        // The second % brings negative places round: for i = -1 and m = 10, (-1 % 10 + 10) % 10 =
        // 9. An open chain repeats its end points instead.
        if (closed)
            return chain[static_cast<size_t>(
                (i % static_cast<std::ptrdiff_t>(m) + static_cast<std::ptrdiff_t>(m)) %
                static_cast<std::ptrdiff_t>(m))];
        return chain[static_cast<size_t>(
            std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1))];
    };
    for (size_t i = 0; i < m; ++i) {
        const auto ii = static_cast<std::ptrdiff_t>(i);
        const SkeletonPixel& p = chain[i];
        // The direction is taken from three pixels on either side, since the step between two
        // touching pixels only comes in multiples of 45 degrees.
        double tu = at(ii + 3).u - at(ii - 3).u, tv = at(ii + 3).v - at(ii - 3).v;
        const double tl = std::hypot(tu, tv);
        out[i] = {static_cast<double>(p.u), static_cast<double>(p.v)};
        if (tl == 0) continue;
        tu /= tl;
        tv /= tl;
        const double nu = -tv, nv = tu;
        // Half the width and a margin for the blended edge: width 6 gives 4.5. The upper bound of
        // 6 keeps the strip from reaching far into lines beside it.
        const double r = std::clamp(p.width / 2.0 + 1.5, 2.0, 6.0);
        const int ri = static_cast<int>(std::ceil(r));
        double sw = 0, st = 0;
        for (int dy = -ri; dy <= ri; ++dy)
            for (int dx = -ri; dx <= ri; ++dx) {
                const int x = p.u + dx, y = p.v + dy;
                if (x < region.u0 || y < region.v0 || x >= region.u1 || y >= region.v1) continue;
                const double along = dx * tu + dy * tv;
                if (std::abs(along) > 1.0) continue;
                const double across = dx * nu + dy * nv;
                if (std::abs(across) > r) continue;
                const double c = ink.Coverage(scan.at(x, y));
                sw += c;
                st += c * across;
            }
        if (sw <= 0) continue;
        // The weighted mean offset: full coverage at offsets 0 and 1 alone gives 0.5. The shift is
        // held to one pixel, so ink of a neighbouring line in the strip cannot drag the point far.
        const double shift = std::clamp(st / sw, -1.0, 1.0);
        out[i] = {p.u + shift * nu, p.v + shift * nv};
    }
    if (closed) out[n - 1] = out[0];
    return out;
}

// Two passes of a [1 2 1] filter; the ends of an open line stay.
void Smooth(VectorLine& l) {
    const bool closed = Closed(l);
    const size_t n = l.size();
    if (n < 3) return;
    const size_t m = closed ? n - 1 : n;
    for (int pass = 0; pass < 2; ++pass) {
        VectorLine s = l;
        for (size_t i = 0; i < m; ++i) {
            if (!closed && (i == 0 || i == n - 1)) continue;
            const LinePoint& a = l[(i + m - 1) % m];
            const LinePoint& b = l[(i + 1) % m];
            // A spike 0, 1, 0 becomes (0 + 2 + 0) / 4 = 0.5 at its top. The result goes to the
            // copy s, so the next point still reads the old values.
            s[i] = {(a.u + 2 * l[i].u + b.u) / 4, (a.v + 2 * l[i].v + b.v) / 4};
        }
        if (closed) s[n - 1] = s[0];
        l.swap(s);
    }
}

struct LineEnd {
    int line, side;  // side 0: the first point
    LinePoint p;
    double tu, tv;  // the direction the line leaves in at this end
};

// The direction of a line at an end, from the stretch 3 to 14 px back from it: the last few
// pixels of a line cut by another ink turn along the cut.
LineEnd EndOf(const VectorLine& l, int line, int side) {
    const size_t n = l.size();
    const LinePoint p = side == 0 ? l.front() : l.back();
    LinePoint near = p, far = p;
    double run = 0;
    bool nearSet = false;
    // Walks inward from the end. near is the first point at least 3 px back, far the last one
    // reached: about 14 px back, or the other end of a short line.
    for (size_t k = 1; k < n && run < 14; ++k) {
        const LinePoint& a = side == 0 ? l[k - 1] : l[n - k];
        const LinePoint& b = side == 0 ? l[k] : l[n - 1 - k];
        run += std::hypot(b.u - a.u, b.v - a.v);
        if (!nearSet && run >= 3) {
            near = b;
            nearSet = true;
        }
        far = b;
    }
    // Too short a stretch between the two gives a chance direction, so the end point itself then
    // takes the place of near.
    if (!nearSet || std::hypot(far.u - near.u, far.v - near.v) < 2) near = p;
    // From far to near, so the direction points out of the line and into the gap.
    double tu = near.u - far.u, tv = near.v - far.v;
    const double len = std::hypot(tu, tv);
    if (len > 0) tu /= len, tv /= len;
    return {line, side, p, tu, tv};
}

// Joins the ends that face each other across a short gap: across another ink (a road or a
// river over the line) up to `GapJoin`, across anything up to `Bridge`.
std::vector<VectorLine> JoinGaps(std::vector<VectorLine> lines, const ScanPixels& scan,
                                 const InkModel& ink, const VectorizeOptions& o) {
    // The ends of a line crossed by another ink also stop short of it by the blend of the
    // two on either side.
    // A gap across another ink is longer than the ink is wide where the line crosses it at a
    // slant: up to three times, at 20 degrees.
    const double fringe = o.GapJoin > 0 ? 4 : 0;
    // The longest gap looked at. With GapJoin = 10 and Bridge = 6 it is max(3 * 10 + 4, 6) = 34;
    // with both 0 nothing is joined and the lines come back unchanged.
    const double reach = std::max(3 * o.GapJoin + fringe, o.Bridge);
    if (reach <= 0 || lines.empty()) return lines;
    std::vector<LineEnd> ends;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Closed(lines[i]) || lines[i].size() < 2) continue;
        ends.push_back(EndOf(lines[i], static_cast<int>(i), 0));
        ends.push_back(EndOf(lines[i], static_cast<int>(i), 1));
    }
    // Candidates through a grid of cells `reach` wide.
    const double cell = std::max(reach, 1.0);
    // Two ends within reach lie at most one cell apart in either direction, so the three by three
    // cells around an end hold all its partners.
    std::vector<std::pair<long long, int>> grid;
    const auto key = [](long long cx, long long cy) { return (cx << 32) ^ (cy & 0xFFFFFFFFLL); };
    for (size_t i = 0; i < ends.size(); ++i)
        grid.push_back({key(static_cast<long long>(std::floor(ends[i].p.u / cell)),
                            static_cast<long long>(std::floor(ends[i].p.v / cell))),
                        static_cast<int>(i)});
    // Sorted by cell, then by end number. Those numbers start at 0, so a search for a cell's key
    // with -1 lands on its first entry.
    std::sort(grid.begin(), grid.end());
    struct Candidate {
        double cost;
        int a, b;
    };
    std::vector<Candidate> cands;
    const auto other = [&](double u, double v) {
        const int x = static_cast<int>(std::lround(u)), y = static_cast<int>(std::lround(v));
        return x >= 0 && y >= 0 && x < scan.width && y < scan.height &&
               ink.Classify(scan.at(x, y)) == InkClass::Other;
    };
    // The share of the gap that another ink covers, and how wide that ink is: the shortest
    // run of it through the gap's middle over eight directions (a road crossed at a slant
    // leaves a long gap, but is no wider for it).
    const auto crossing = [&](const LinePoint& a, const LinePoint& b, double& share,
                              double& width) {
        const double d = std::hypot(b.u - a.u, b.v - a.v);
        int total = 0, others = 0;
        double mid = -1, best = 1e9;
        // Sampled one pixel apart, leaving 1.5 px at either end. A gap under 3 px has no sample,
        // which gives share 0 and a width of 1e9.
        for (double s = 1.5; s <= d - 1.5; s += 1.0) {
            ++total;
            if (!other(a.u + (b.u - a.u) * s / d, a.v + (b.v - a.v) * s / d)) continue;
            ++others;
            if (std::abs(s - d / 2) < best) best = std::abs(s - d / 2), mid = s;
        }
        share = total ? static_cast<double>(others) / total : 0;
        width = 1e9;
        if (mid < 0) return;
        const double mu = a.u + (b.u - a.u) * mid / d, mv = a.v + (b.v - a.v) * mid / d;
        // The directions lie 22.5 degrees apart, so one is within 11.25 degrees of square across a
        // straight band and reads it at most about 2 % too wide, pixel rounding aside. Directions
        // more along the band read longer and lose to the minimum.
        for (int k = 0; k < 8; ++k) {
            const double du = std::cos(k * M_PI / 8) * 0.5, dv = std::sin(k * M_PI / 8) * 0.5;
            double run = 0.5;
            for (int side = -1; side <= 1; side += 2)
                for (int t = 1; t < 80 && other(mu + side * t * du, mv + side * t * dv); ++t)
                    run += 0.5;
            width = std::min(width, run);
        }
    };
    for (size_t i = 0; i < ends.size(); ++i) {
        const LineEnd& a = ends[i];
        const long long cx = static_cast<long long>(std::floor(a.p.u / cell)),
                        cy = static_cast<long long>(std::floor(a.p.v / cell));
        for (long long gx = cx - 1; gx <= cx + 1; ++gx)
            for (long long gy = cy - 1; gy <= cy + 1; ++gy) {
                auto it =
                    std::lower_bound(grid.begin(), grid.end(), std::make_pair(key(gx, gy), -1));
                for (; it != grid.end() && it->first == key(gx, gy); ++it) {
                    const int j = it->second;
                    if (j <= static_cast<int>(i)) continue;
                    const LineEnd& b = ends[static_cast<size_t>(j)];
                    const double du = b.p.u - a.p.u, dv = b.p.v - a.p.v;
                    const double d = std::hypot(du, dv);
                    if (d > reach) continue;
                    // The two ends of one line may close it to a loop, but only when it is long
                    // against the gap: for d = 10 at least 40 px, for d up to 5 at least 20.
                    if (a.line == b.line &&
                        Length(lines[static_cast<size_t>(a.line)]) < 4 * std::max(d, 5.0))
                        continue;
                    // The lines head at each other and the gap goes their way.
                    const double facing = -(a.tu * b.tu + a.tv * b.tv);
                    double ca = 1, cb = 1;
                    if (d > 1e-9) {
                        ca = (a.tu * du + a.tv * dv) / d;
                        cb = -(b.tu * du + b.tv * dv) / d;
                    }
                    // From 3 px on, both ends must point along the gap to within about 37 degrees
                    // (cosine 0.8). Over a shorter gap the direction from end to end is too rough
                    // for that, so there they only must not point away from it.
                    const double slack = d < 3 ? 0.0 : 0.8;
                    if (facing < 0.7 * slack || ca < slack || cb < slack) continue;
                    bool join = d <= 5 || d <= o.Bridge;
                    if (!join && o.GapJoin > 0) {
                        double share = 0, width = 0;
                        crossing(a.p, b.p, share, width);
                        // At least 40 % of the samples on another ink, and that ink no wider than
                        // GapJoin; the gap itself may be longer when the crossing is slanted.
                        join = share >= 0.4 && width <= o.GapJoin;
                    }
                    if (!join) continue;
                    // The gap's length plus a price for turning: d = 8 with both cosines 0.9 costs
                    // 8 + 10 * 0.2 = 10 and so comes before a straight gap of 11.
                    cands.push_back({d + 10 * (2 - ca - cb), static_cast<int>(i), j});
                }
            }
    }
    std::sort(cands.begin(), cands.end(),
              [](const Candidate& x, const Candidate& y) { return x.cost < y.cost; });
    // link[line][side]: the end it is joined to.
    std::vector<std::array<std::pair<int, int>, 2>> link(lines.size(),
                                                         {std::pair{-1, 0}, std::pair{-1, 0}});
    std::vector<std::uint8_t> taken(ends.size(), 0);
    for (const Candidate& c : cands) {
        if (taken[static_cast<size_t>(c.a)] || taken[static_cast<size_t>(c.b)]) continue;
        taken[static_cast<size_t>(c.a)] = taken[static_cast<size_t>(c.b)] = 1;
        const LineEnd& a = ends[static_cast<size_t>(c.a)];
        const LineEnd& b = ends[static_cast<size_t>(c.b)];
        // Set on both sides, so the joined line can be followed either way. No points are added in
        // the gap: the line runs straight from one end to the other.
        link[static_cast<size_t>(a.line)][static_cast<size_t>(a.side)] = {b.line, b.side};
        link[static_cast<size_t>(b.line)][static_cast<size_t>(b.side)] = {a.line, a.side};
    }
    std::vector<VectorLine> out;
    std::vector<std::uint8_t> used(lines.size(), 0);
    const auto append = [](VectorLine& to, const VectorLine& from, bool reversed) {
        for (size_t k = 0; k < from.size(); ++k) {
            const LinePoint& p = from[reversed ? from.size() - 1 - k : k];
            if (!to.empty() && to.back().u == p.u && to.back().v == p.v) continue;
            to.push_back(p);
        }
    };
    // A line without links comes out alone. Otherwise its links are followed backwards from side 0
    // and then on from side 1, and the pieces met are marked used so they are not put out again.
    for (size_t l0 = 0; l0 < lines.size(); ++l0) {
        if (used[l0]) continue;
        used[l0] = 1;
        std::vector<std::pair<int, bool>> back;
        bool loop = false;
        int cur = static_cast<int>(l0), exit = 0;
        while (true) {
            const auto l = link[static_cast<size_t>(cur)][static_cast<size_t>(exit)];
            if (l.first < 0) break;
            if (l.first == static_cast<int>(l0)) {
                loop = true;
                break;
            }
            if (used[static_cast<size_t>(l.first)]) break;
            used[static_cast<size_t>(l.first)] = 1;
            back.push_back({l.first, l.second == 0});
            cur = l.first;
            exit = 1 - l.second;
        }
        VectorLine joined;
        for (auto it = back.rbegin(); it != back.rend(); ++it)
            append(joined, lines[static_cast<size_t>(it->first)], it->second);
        append(joined, lines[l0], false);
        if (!loop) {
            cur = static_cast<int>(l0);
            exit = 1;
            while (true) {
                const auto l = link[static_cast<size_t>(cur)][static_cast<size_t>(exit)];
                if (l.first < 0 || used[static_cast<size_t>(l.first)]) {
                    if (l.first == static_cast<int>(l0)) loop = true;
                    break;
                }
                used[static_cast<size_t>(l.first)] = 1;
                append(joined, lines[static_cast<size_t>(l.first)], l.second == 1);
                cur = l.first;
                exit = 1 - l.second;
            }
        }
        if (loop && joined.size() > 2 &&
            (joined.front().u != joined.back().u || joined.front().v != joined.back().v))
            joined.push_back(joined.front());
        out.push_back(std::move(joined));
    }
    return out;
}

}  // namespace

namespace vectorize_detail {

// Douglas-Peucker with a stack in place of recursion: the point farthest from the chord of a
// stretch is kept when it is more than tolerance away, and splits the stretch in two. The end
// points stay, and kept points are neither moved nor reordered.
VectorLine SimplifyLine(const VectorLine& line, double tolerance) {
    const size_t n = line.size();
    if (n < 3) return line;
    std::vector<std::uint8_t> keep(n, 0);
    keep[0] = keep[n - 1] = 1;
    std::vector<std::pair<size_t, size_t>> stack{{0, n - 1}};
    // A closed line is split at its farthest point from the start, so both halves have a
    // chord to measure from.
    if (line.front().u == line.back().u && line.front().v == line.back().v) {
        size_t far = 0;
        double best = -1;
        for (size_t i = 1; i + 1 < n; ++i) {
            const double d = std::hypot(line[i].u - line[0].u, line[i].v - line[0].v);
            if (d > best) best = d, far = i;
        }
        keep[far] = 1;
        stack = {{0, far}, {far, n - 1}};
    }
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        if (b <= a + 1) continue;
        const double du = line[b].u - line[a].u, dv = line[b].v - line[a].v;
        const double len = std::hypot(du, dv);
        double best = -1;
        size_t at = a;
        for (size_t i = a + 1; i < b; ++i) {
            const double eu = line[i].u - line[a].u, ev = line[i].v - line[a].v;
            // With the chord from (0, 0) to (10, 0), the point (5, 2) gives |5 * 0 - 2 * 10| / 10
            // = 2. A chord of no length is measured from its single point.
            const double d = len > 0 ? std::abs(eu * dv - ev * du) / len : std::hypot(eu, ev);
            if (d > best) best = d, at = i;
        }
        if (best > tolerance) {
            keep[at] = 1;
            stack.push_back({a, at});
            stack.push_back({at, b});
        }
    }
    VectorLine out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(line[i]);
    return out;
}

}  // namespace vectorize_detail

VectorizeResult VectorizeInk(const ScanPixels& scan, const VectorizeOptions& o) {
    VectorizeResult result;
    if (scan.empty()) return result;
    Rect region{0, 0, scan.width, scan.height};
    // A rectangle without extent means the whole scan. One that lies outside clamps to nothing: U0
    // = 1200 and U1 = 1500 on a scan 1000 wide both become 1000, and the result stays empty.
    if (o.U1 > o.U0 && o.V1 > o.V0)
        region = {std::clamp(o.U0, 0, scan.width), std::clamp(o.V0, 0, scan.height),
                  std::clamp(o.U1, 0, scan.width), std::clamp(o.V1, 0, scan.height)};
    if (region.u1 <= region.u0 || region.v1 <= region.v0) return result;
    const InkModel ink(o.Colour, PaperColour(scan, region.u0, region.v0, region.u1, region.v1),
                       o.Tolerance);

    const int tile = std::max(64, o.Tile);
    std::vector<Rect> tiles;
    for (int v = region.v0; v < region.v1; v += tile)
        for (int u = region.u0; u < region.u1; u += tile)
            tiles.push_back({u, v, std::min(u + tile, region.u1), std::min(v + tile, region.v1)});
    const int total = static_cast<int>(tiles.size());
    int threads = o.Threads > 0 ? o.Threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0, which becomes one thread here; more threads than tiles
    // would find no work. total is at least 1, as the region is not empty.
    threads = std::clamp(threads, 1, total);

    std::vector<std::vector<SkeletonPixel>> found(tiles.size());
    // Bytes and not vector<bool>, whose packed bits must not be written from several threads at
    // once.
    std::vector<std::uint8_t> inkIn(tiles.size(), 0);
    std::atomic<int> nextTile{0}, done{0};
    std::atomic<bool> stopped{false};
    std::mutex progressMutex, rowsMutex;
    RunAtOnce(threads, [&](int) {
        while (true) {
            if (o.Cancel && o.Cancel->load()) {
                stopped = true;
                return;
            }
            const int t = nextTile.fetch_add(1);
            if (t >= total) return;
            bool any = false;
            VectorizeTile(scan, ink, o, tiles[static_cast<size_t>(t)], region, rowsMutex,
                          found[static_cast<size_t>(t)], any);
            inkIn[static_cast<size_t>(t)] = any;
            const int d = done.fetch_add(1) + 1;
            if (o.Progress) {
                // The callback runs for one tile at a time, but the count was taken before the
                // lock, so the numbers need not arrive in order.
                std::lock_guard<std::mutex> lock(progressMutex);
                o.Progress(d, total);
            }
        }
    });
    if (stopped || (o.Cancel && o.Cancel->load())) {
        result.Cancelled = true;
        return result;
    }
    result.InkFound =
        std::any_of(inkIn.begin(), inkIn.end(), [](std::uint8_t b) { return b != 0; });
    size_t count = 0;
    for (const auto& f : found) count += f.size();
    std::vector<SkeletonPixel> skeleton;
    skeleton.reserve(count);
    for (auto& f : found) {
        skeleton.insert(skeleton.end(), f.begin(), f.end());
        std::vector<SkeletonPixel>().swap(f);
    }
    // The pixels of all tiles are chained together, so lines run on across tile borders. The order
    // of the tiles does not matter, as PixelGraph sorts the pixels.
    const auto chains = TraceSkeleton(std::move(skeleton));

    std::vector<VectorLine> lines(chains.size());
    std::atomic<size_t> nextChain{0};
    // Compressed rows serve one thread at a time: the chains then go on this one.
    RunAtOnce(scan.rows ? 1 : threads, [&](int) {
        for (size_t c = nextChain.fetch_add(1); c < chains.size(); c = nextChain.fetch_add(1)) {
            lines[c] = CentreChain(chains[c], scan, ink, region);
            Smooth(lines[c]);
        }
    });
    lines = JoinGaps(std::move(lines), scan, ink, o);
    for (VectorLine& l : lines) {
        if (l.size() < 2) continue;
        double umin = l[0].u, umax = l[0].u, vmin = l[0].v, vmax = l[0].v;
        for (const LinePoint& p : l) {
            umin = std::min(umin, p.u), umax = std::max(umax, p.u);
            vmin = std::min(vmin, p.v), vmax = std::max(vmax, p.v);
        }
        // Checked after the joining, so short pieces of a cut line survive as part of it. The
        // extent of the box counts too: a tight curl can be long and is still dropped.
        if (Length(l) < o.MinLength || std::max(umax - umin, vmax - vmin) < o.MinLength) continue;
        // Comes last, since EndOf needs closely spaced points to find the direction of an end.
        result.Lines.push_back(SimplifyLine(l, o.Simplify));
    }
    if (o.Cancel && o.Cancel->load()) {
        result.Cancelled = true;
        result.Lines.clear();
    }
    return result;
}

}  // namespace travik
