// Thinning, specks and holes, and the skeleton taken apart into chains.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "vectorize/Vectorize.h"

namespace travik {
namespace {

using vectorize_detail::Mask;
using vectorize_detail::SkeletonPixel;

// The predicate gets pixel coordinates, x to the right and y down. Masks hold just 0 or 1, which
// Count relies on.
Mask Picture(int w, int h, const std::function<bool(int, int)>& ink) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.at(x, y) = ink(x, y) ? 1 : 0;
    return m;
}

// Adds the bytes themselves, so the sum equals the number of ink pixels only while each is 0 or 1.
int Count(const Mask& m) {
    int n = 0;
    for (auto p : m.px) n += p;
    return n;
}

// Flood fill over eight neighbours: pixels touching at a corner count as connected, so a diagonal
// line is one component.
int Components(const Mask& m) {
    Mask seen(m.w, m.h);
    int n = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            if (!m.at(x, y) || seen.at(x, y)) continue;
            ++n;
            std::vector<std::pair<int, int>> stack{{x, y}};
            // Marked when pushed, not when popped; otherwise a pixel reached from several
            // neighbours would be put on the stack more than once.
            seen.at(x, y) = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                // Neighbours of an edge pixel may have coordinates of -1 or w, so they are read
                // with get, and seen is looked up only once get reports ink.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (m.get(cx + dx, cy + dy) && !seen.at(cx + dx, cy + dy)) {
                            seen.at(cx + dx, cy + dy) = 1;
                            stack.push_back({cx + dx, cy + dy});
                        }
            }
        }
    return n;
}

// No 2 x 2 block of ones is left: the lines are one pixel wide.
bool OneWide(const Mask& m) {
    // Both loops stop one short of the far edge so that the block stays inside the mask. A corner
    // with three of its four pixels set still passes.
    for (int y = 0; y + 1 < m.h; ++y)
        for (int x = 0; x + 1 < m.w; ++x)
            if (m.at(x, y) && m.at(x + 1, y) && m.at(x, y + 1) && m.at(x + 1, y + 1)) return false;
    return true;
}

TEST(Thin, LeavesOneConnectedLineInTheMiddleOfEachShape) {
    const struct {
        const char* what;
        std::function<bool(int, int)> ink;
        // The mean of the ink rows: rows 10 to 13 of the 4 px bar give 11.5, rows 10 to 16 of the
        // 7 px bar give 13.
        double middleRow;  // for the bars: the row the line keeps to, else -1
    } cases[] = {
        {"a bar 4 px high", [](int x, int y) { return x >= 5 && x < 55 && y >= 10 && y < 14; },
         11.5},
        {"a bar 2 px high", [](int x, int y) { return x >= 5 && x < 55 && y >= 10 && y < 12; },
         10.5},
        {"a bar 7 px high", [](int x, int y) { return x >= 5 && x < 55 && y >= 10 && y < 17; }, 13},
        {"a band 2 px wide at 45 degrees",
         [](int x, int y) { return x > 5 && x < 50 && (y - x == 0 || y - x == 1); }, -1},
        {"a band 3 px wide at 30 degrees",
         [](int x, int y) { return x > 3 && x < 55 && std::abs(y - 5 - 0.577 * x) < 1.5; }, -1},
        {"a ring",
         [](int x, int y) {
             // Ink lies strictly between radius 15 and 19, so the middle of the band is at radius
             // 17, the figure the pixel count is checked against further down.
             const double r = std::hypot(x - 30, y - 30);
             return r > 15 && r < 19;
         },
         -1},
        {"a 2 x 2 block", [](int x, int y) { return x >= 10 && x < 12 && y >= 10 && y < 12; }, -1},
    };
    for (const auto& c : cases) {
        Mask m = Picture(60, 60, c.ink);
        const int before = Count(m);
        Thin(m);
        // Rules out a shape thinned away to nothing, which the checks for fewer pixels and for
        // width would let through.
        EXPECT_GT(Count(m), 0) << c.what;
        EXPECT_LT(Count(m), before) << c.what;
        EXPECT_EQ(Components(m), 1) << c.what;
        EXPECT_TRUE(OneWide(m)) << c.what;
        if (c.middleRow >= 0) {
            // Averages the rows over columns 15 to 44 only, 10 px in from the bar's ends, where
            // thinning may shorten or bend the line.
            double sum = 0;
            int n = 0;
            for (int y = 0; y < m.h; ++y)
                for (int x = 15; x < 45; ++x)
                    if (m.at(x, y)) sum += y, ++n;
            ASSERT_GT(n, 0) << c.what;
            // An even bar has no middle row: a line on row 11 or 12 is 0.5 away from 11.5, and
            // 0.51 accepts either.
            EXPECT_NEAR(sum / n, c.middleRow, 0.51) << c.what;
        }
    }
    // The ring keeps its hole and has no ends.
    Mask ring = Picture(60, 60, cases[5].ink);
    // The ring is picked by its position in the table, so a case inserted before it would change
    // what is tested from here on.
    Thin(ring);
    EXPECT_FALSE(ring.at(30, 30));
    // The circumference is about 107 px. A line that steps diagonally has fewer pixels than its
    // length, about 96 here, hence the wide margin.
    EXPECT_NEAR(Count(ring), 2 * M_PI * 17, 25);
    for (int y = 0; y < ring.h; ++y)
        for (int x = 0; x < ring.w; ++x) {
            if (!ring.at(x, y)) continue;
            // Counts the neighbours without the pixel itself. The end of a line has just one, so
            // two or more everywhere means that the ring was not broken open.
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && ring.get(x + dx, y + dy);
            EXPECT_GE(n, 2) << x << "," << y;
        }
}

TEST(DropSpecksFillHoles, DropsSmallSpecksAndFillsSmallHolesAwayFromTheEdge) {
    Mask m(40, 30);
    // The far corner is excluded: 2, 2, 4, 4 sets 2 x 2 = 4 pixels.
    const auto fill = [&](int x0, int y0, int x1, int y1, std::uint8_t v) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m.at(x, y) = v;
    };
    fill(2, 2, 4, 4, 1);      // a speck of 4
    fill(10, 2, 13, 5, 1);    // a blot of 9
    fill(0, 20, 2, 22, 1);    // a speck of 4 cut by the edge: it may go on outside
    fill(20, 10, 30, 20, 1);  // a block with a hole of 2 and one of 6
    fill(22, 12, 24, 13, 0);
    fill(26, 15, 29, 17, 0);
    // The first limit, 6, lies between the speck of 4 and the blot of 9; the second, 4, lies
    // between the holes of 2 and 6.
    DropSpecksFillHoles(m, 6, 4);
    EXPECT_FALSE(m.at(2, 2));
    EXPECT_TRUE(m.at(11, 3));
    EXPECT_TRUE(m.at(0, 20));
    EXPECT_TRUE(m.at(22, 12));   // filled
    EXPECT_FALSE(m.at(27, 16));  // too big to fill
}

// Lists the ink row by row, not along the lines, so the tracing has to find the order by itself.
// All pixels get the same width.
std::vector<SkeletonPixel> Pixels(const Mask& m, float width = 2) {
    std::vector<SkeletonPixel> px;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.at(x, y)) px.push_back({x, y, width});
    return px;
}

// A rasterized segment, one pixel wide.
void Segment(Mask& m, double x0, double y0, double x1, double y1) {
    // One step per pixel of the longer axis leaves no gaps: from 20, 10 to 40, 39 there are 29
    // steps, each moving x by about 0.69. The two ends must differ, since n is a divisor.
    const int n = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
    for (int k = 0; k <= n; ++k)
        m.at(static_cast<int>(std::lround(x0 + (x1 - x0) * k / n)),
             static_cast<int>(std::lround(y0 + (y1 - y0) * k / n))) = 1;
}

struct Span {
    int u0, v0, u1, v1;  // the chain's ends, in either order
};

// A chain may run either way, so both pairings of its ends are tried, each with a slack in u and v
// separately. Chains must not be empty.
bool HasChain(const std::vector<std::vector<SkeletonPixel>>& chains, Span s, int slack = 1) {
    for (const auto& c : chains) {
        const auto near = [&](const SkeletonPixel& p, int u, int v) {
            return std::abs(p.u - u) <= slack && std::abs(p.v - v) <= slack;
        };
        if ((near(c.front(), s.u0, s.v0) && near(c.back(), s.u1, s.v1)) ||
            (near(c.front(), s.u1, s.v1) && near(c.back(), s.u0, s.v0)))
            return true;
    }
    return false;
}

TEST(TraceSkeleton, JunctionsKeepTheBranchesThatGoStraightOnTogether) {
    const struct {
        const char* what;
        std::vector<std::array<double, 4>> segments;
        // An empty list stands for a single closed chain, which the loop below checks in a branch
        // of its own.
        std::vector<Span> chains;
    } cases[] = {
        {"a cross: each line goes straight through",
         {{10, 40, 70, 40}, {40, 10, 40, 70}},
         {{10, 40, 70, 40}, {40, 10, 40, 70}}},
        {"a slanted cross",
         {{10, 10, 70, 70}, {10, 70, 70, 10}},
         {{10, 10, 70, 70}, {10, 70, 70, 10}}},
        {"a T: the line goes on, the stem ends at it",
         {{10, 40, 70, 40}, {40, 41, 40, 75}},
         {{10, 40, 70, 40}, {40, 41, 40, 75}}},
        {"a line touched by a bend: the line goes on",
         {{5, 40, 75, 40}, {20, 10, 40, 39}, {40, 39, 60, 10}},
         {{5, 40, 75, 40}, {20, 10, 60, 10}}},
        {"a line with a spur of 3 px: the spur goes",
         {{10, 40, 70, 40}, {40, 39, 40, 37}},
         {{10, 40, 70, 40}}},
        {"a closed square",
         {{10, 10, 60, 10}, {60, 10, 60, 60}, {60, 60, 10, 60}, {10, 60, 10, 10}},
         {}},
    };
    for (const auto& c : cases) {
        Mask m(80, 80);
        for (const auto& s : c.segments) Segment(m, s[0], s[1], s[2], s[3]);
        const auto chains = vectorize_detail::TraceSkeleton(Pixels(m));
        if (c.chains.empty()) {
            // The square: one chain, closed.
            ASSERT_EQ(chains.size(), 1u) << c.what;
            // A closed chain repeats its first pixel at the end.
            EXPECT_EQ(chains[0].front().u, chains[0].back().u) << c.what;
            EXPECT_EQ(chains[0].front().v, chains[0].back().v) << c.what;
            // Four sides of 50 steps make 200 pixels; 190 leaves room for cut corners.
            EXPECT_GE(chains[0].size(), 190u) << c.what;
            continue;
        }
        // Without the count, a leftover spur or a line split in extra pieces could go unnoticed
        // beside the chains that match.
        EXPECT_EQ(chains.size(), c.chains.size()) << c.what;
        for (const Span& s : c.chains)
            EXPECT_TRUE(HasChain(chains, s))
                << c.what << ": no chain " << s.u0 << "," << s.v0 << " - " << s.u1 << "," << s.v1;
    }
}

TEST(TraceSkeleton, EveryPixelOfALineIsInItsChainOnce) {
    Mask m(100, 60);
    // A wavy line with staircase corners.
    for (int x = 5; x < 95; ++x) {
        const int y = static_cast<int>(std::lround(30 + 12 * std::sin(x / 9.0)));
        m.at(x, y) = 1;
        if (x > 5) {
            const int py = static_cast<int>(std::lround(30 + 12 * std::sin((x - 1) / 9.0)));
            // The slope reaches 12 / 9, so y can jump by 2 between columns. The rows strictly
            // between are filled: from 30 to 32, row 31 is set.
            for (int k = std::min(py, y) + 1; k < std::max(py, y); ++k) m.at(x, k) = 1;
        }
    }
    const auto chains = vectorize_detail::TraceSkeleton(Pixels(m));
    ASSERT_EQ(chains.size(), 1u);
    const auto& c = chains[0];
    EXPECT_TRUE((c.front().u == 5 && c.back().u == 94) || (c.front().u == 94 && c.back().u == 5));
    // With both ends right and no step longer than one pixel on either axis, the chain runs from
    // end to end without a jump.
    for (size_t i = 1; i < c.size(); ++i) {
        EXPECT_LE(std::abs(c[i].u - c[i - 1].u), 1);
        EXPECT_LE(std::abs(c[i].v - c[i - 1].v), 1);
    }
}

TEST(SimplifyLine, KeepsEveryPointWithinTheTolerance) {
    VectorLine l;
    for (int i = 0; i <= 200; ++i) l.push_back({i * 0.5, 10 * std::sin(i * 0.05)});
    for (double tol : {0.1, 0.5, 2.0}) {
        const VectorLine s = vectorize_detail::SimplifyLine(l, tol);
        EXPECT_LT(s.size(), l.size());
        EXPECT_EQ(s.front().u, l.front().u);
        EXPECT_EQ(s.back().u, l.back().u);
        // Both lines advance in u, so the segment index only moves forward. The bound k + 2 keeps
        // s[k + 1] valid at the last segment.
        size_t k = 0;
        for (const LinePoint& p : l) {
            while (k + 2 < s.size() && s[k + 1].u < p.u) ++k;
            const LinePoint a = s[k], b = s[k + 1];
            // The cross product divided by the segment's length is the distance from p to the line
            // through a and b.
            const double d = std::abs((b.u - a.u) * (p.v - a.v) - (b.v - a.v) * (p.u - a.u)) /
                             std::hypot(b.u - a.u, b.v - a.v);
            EXPECT_LE(d, tol + 1e-9) << tol << " at " << p.u;
        }
    }
}

}  // namespace
}  // namespace travik
