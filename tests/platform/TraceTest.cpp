// Following a drawn line on synthetic scans: a curved line of every width on noisy paper,
// crossed by a line of another colour and broken by a gap.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/Trace.h"

namespace travik {

void PrintTo(const ScanPoint& p, std::ostream* os) { *os << p.u << "," << p.v; }

namespace {

std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

struct Picture {
    int width, height;
    std::vector<std::uint32_t> px;
    Picture(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h) {
        // Paper with the scanner's noise, the same every run.
        std::uint32_t seed = 12345;
        for (auto& p : px) {
            seed = seed * 1664525u + 1013904223u;
            const int n = static_cast<int>((seed >> 24) % 21) - 10;
            p = Rgb(240 + n / 2, 232 + n, 210 + n);
        }
    }
    void Disc(double u, double v, double r, std::uint32_t c) {
        for (int y = static_cast<int>(v - r - 1); y <= v + r + 1; ++y)
            for (int x = static_cast<int>(u - r - 1); x <= u + r + 1; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height &&
                    std::hypot(x - u, y - v) <= std::max(r, 0.5))
                    px[static_cast<size_t>(y) * width + x] = c;
    }
    ScanPixels View() const { return {px.data(), static_cast<size_t>(width), width, height}; }
};

double Curve(double u) { return 150 + 60 * std::sin(u / 60); }

// The distance from a point to the drawn curve's centre line.
double ToCurve(double u, double v) {
    double best = 1e9;
    for (double t = 0; t <= 400; t += 0.25) best = std::min(best, std::hypot(u - t, v - Curve(t)));
    return best;
}

TEST(Trace, FollowsTheLineAcrossAnotherColourAndAGapAtEveryWidth) {
    for (int width = 1; width <= 5; ++width) {
        Picture pic(400, 300);
        const std::uint32_t blue = Rgb(20, 70, 170), brown = Rgb(150, 80, 40);
        for (double u = 20; u <= 380; u += 0.2)
            if (u < 250 || u > 253) pic.Disc(u, Curve(u), (width - 1) / 2.0, blue);
        // A brown contour crossing the river where the river runs steeply.
        for (double v = 0; v < 300; v += 0.2) pic.Disc(200 + (v - 150) * 0.1, v, 1, brown);
        const ScanPoint from{40, static_cast<int>(std::lround(Curve(40)))};
        const ScanPoint to{360, static_cast<int>(std::lround(Curve(360)))};
        const TraceResult r = TraceLine(pic.View(), from, to);
        ASSERT_TRUE(r.Found) << width;
        ASSERT_GE(r.Path.size(), 3u) << width;
        EXPECT_EQ(r.Path.front(), from);
        // Every point of the traced line lies on the drawn line or within a pixel of it (and
        // half a pixel for the drawing of the synthetic line on the pixel grid).
        const double allowed = (width - 1) / 2.0 + 1.0;
        for (size_t i = 0; i + 1 < r.Path.size(); ++i) {
            const ScanPoint a = r.Path[i], b = r.Path[i + 1];
            const double len = std::hypot(b.u - a.u, b.v - a.v);
            for (double t = 0; t <= len; t += 0.5) {
                const double u = a.u + (b.u - a.u) * t / len, v = a.v + (b.v - a.v) * t / len;
                if (u > 247 && u < 256) continue;  // across the gap the path jumps straight
                ASSERT_LE(ToCurve(u, v), allowed + 0.5)
                    << "width " << width << " at " << u << "," << v;
            }
        }
        // The vertices are those of the simplified path: far fewer than the line's 330 pixels,
        // and nothing more to drop at half a pixel.
        EXPECT_LT(r.Path.size(), 100u) << width;
        EXPECT_EQ(SimplifyPath(r.Path, 0.5), r.Path) << width;
    }
}

// A thick line is followed along its middle, not along the inner side of each bend: every
// point of the traced line within a pixel of the drawn line's centre, for lines 1 to 7
// pixels wide on curves of gentle and of tight bends.
TEST(Trace, KeepsToTheMiddleOfAThickLine) {
    struct Shape {
        const char* name;
        double amplitude, period;  // v = 150 + amplitude sin(u / period)
    } shapes[] = {{"gentle", 60, 60}, {"tight", 50, 30}};
    for (const Shape& shape : shapes)
        for (int width = 1; width <= 7; ++width) {
            auto centre = [&](double u) { return 150 + shape.amplitude * std::sin(u / shape.period); };
            Picture pic(400, 300);
            const std::uint32_t ink = Rgb(30, 30, 30);
            for (double u = 10; u <= 390; u += 0.1) pic.Disc(u, centre(u), (width - 1) / 2.0, ink);
            const ScanPoint from{30, static_cast<int>(std::lround(centre(30)))};
            const ScanPoint to{370, static_cast<int>(std::lround(centre(370)))};
            const TraceResult r = TraceLine(pic.View(), from, to);
            ASSERT_TRUE(r.Found) << shape.name << " " << width;
            double worst = 0, worstU = 0, worstV = 0;
            for (size_t i = 0; i + 1 < r.Path.size(); ++i) {
                const ScanPoint a = r.Path[i], b = r.Path[i + 1];
                const double len = std::hypot(b.u - a.u, b.v - a.v);
                for (double t = 0; t <= len; t += 0.25) {
                    const double u = a.u + (b.u - a.u) * t / len, v = a.v + (b.v - a.v) * t / len;
                    double best = 1e9;
                    for (double c = u - 60; c <= u + 60; c += 0.05)
                        best = std::min(best, std::hypot(u - c, v - centre(c)));
                    if (best > worst) {
                        worst = best;
                        worstU = u;
                        worstV = v;
                    }
                }
            }
            EXPECT_LE(worst, 1.0) << shape.name << " curve " << width << " pixels wide, at "
                                  << worstU << "," << worstV;
        }
}

// Following the line first finds the very path the search over the whole corridor finds:
// on clean lines 1 to 7 pixels wide with bends of every kind (a strand that turns back 5
// pixels beside itself among them, where the cheapest path leaves the line), pressed on the
// line and beside it; and where the line breaks, is crossed, or has specks of its colour
// beside it, so that steps off the line are worth taking.
TEST(Trace, FollowingTheLineFirstFindsThePathOfTheWholeCorridor) {
    using Presses = std::array<std::pair<double, double>, 3>;  // where along the line, 0 to 1
    constexpr Presses kAcross{{{0.03, 0.97}, {0.23, 0.82}, {0.43, 0.67}}};
    // Along a line that turns round, the presses are closer along it than its ends are.
    constexpr Presses kRound{{{0.03, 0.4}, {0.3, 0.7}, {0.55, 0.97}}};
    constexpr Presses kBack{{{0.03, 0.44}, {0.05, 0.6}, {0.2, 0.9}}};
    constexpr Presses kSpiral{{{0.1, 0.18}, {0.4, 0.48}, {0.85, 0.93}}};
    struct Shape {
        const char* name;
        std::pair<double, double> (*at)(double t);  // t from 0 to 1 along the line
        Presses presses;
    };
    const Shape shapes[] = {
        {"gentle", [](double t) { const double u = 20 + 380 * t; return std::pair{u, 150 + 60 * std::sin(u / 60)}; }, kAcross},
        {"tight", [](double t) { const double u = 20 + 380 * t; return std::pair{u, 150 + 50 * std::sin(u / 30)}; }, kAcross},
        {"wiggle", [](double t) { const double u = 20 + 380 * t; return std::pair{u, 160 + 20 * std::sin(u / 9)}; }, kAcross},
        {"corner", [](double t) { return t < 0.5 ? std::pair{40 + 600 * t, 60.0} : std::pair{340.0, 60 + 480 * (t - 0.5)}; }, kAcross},
        {"arc", [](double t) { const double a = 1.8 * M_PI * t; return std::pair{210 + 130 * std::cos(a), 160 + 130 * std::sin(a)}; }, kRound},
        {"spiral", [](double t) {
             const double a = 6 * M_PI * t, r = 20 + 110 * t;
             return std::pair{210 + r * std::cos(a), 160 + r * std::sin(a)};
         }, kSpiral},
        {"hairpin", [](double t) {
             if (t < 0.45) return std::pair{30 + 800 * t, 150.0};
             if (t > 0.55) return std::pair{390 - 800 * (t - 0.55), 157.0};
             const double a = (t - 0.45) / 0.1 * M_PI;
             return std::pair{390 + 3 * std::sin(a), 153.5 - 3.5 * std::cos(a)};
         }, kBack},
    };
    enum Kind { kClean, kBroken, kSpecks };
    const std::uint32_t blue = Rgb(20, 70, 170);
    int found = 0, cases = 0;
    for (const Kind kind : {kClean, kBroken, kSpecks})
        for (const Shape& shape : shapes)
            for (int width = 1; width <= 7; ++width) {
                Picture pic(420, 320);
                for (double t = 0; t <= 1; t += 0.0002)
                    if (kind != kBroken || std::fmod(t, 0.1) < 0.09) {
                        const auto [u, v] = shape.at(t);
                        pic.Disc(u, v, (width - 1) / 2.0, blue);
                    }
                if (kind == kBroken)  // a brown contour across the line
                    for (double v = 0; v < 320; v += 0.2) pic.Disc(200 + (v - 150) * 0.1, v, 1, Rgb(150, 80, 40));
                if (kind == kSpecks)
                    for (int i = 0; i < 400; ++i) {
                        const auto [u, v] = shape.at((i + 0.5) / 400);
                        const double side = (i % 2 ? 1 : -1) * (width / 2.0 + 2 + i % 7);
                        pic.Disc(u + i % 3, v + side, (i % 4) * 0.5, blue);
                    }
                // On the line at both ends; beside it at the first press; beside it at the second.
                for (size_t k = 0; k < shape.presses.size(); ++k) {
                    const auto [ua, va] = shape.at(shape.presses[k].first);
                    const auto [ub, vb] = shape.at(shape.presses[k].second);
                    const ScanPoint from{static_cast<int>(std::lround(ua)) + (k == 1 ? 2 : 0),
                                         static_cast<int>(std::lround(va))};
                    const ScanPoint to{static_cast<int>(std::lround(ub)),
                                       static_cast<int>(std::lround(vb)) + (k == 2 ? 2 : 0)};
                    const TraceResult whole = TraceLine(pic.View(), from, to, TraceSearch::WholeCorridor);
                    const TraceResult first = TraceLine(pic.View(), from, to, TraceSearch::FollowLineFirst);
                    const char* kindName[] = {"clean", "broken", "specks"};
                    EXPECT_EQ(first.Found, whole.Found) << kindName[kind] << " " << shape.name << " " << width << " " << k;
                    EXPECT_EQ(first.Path, whole.Path) << kindName[kind] << " " << shape.name << " " << width << " " << k;
                    if (kind == kClean) {
                        EXPECT_TRUE(whole.Found) << shape.name << " " << width << " " << k;
                    }
                    found += whole.Found;
                    ++cases;
                }
            }
    // Most lines are found (a press pair on a broken line may have no path within the budget).
    EXPECT_GT(found, cases * 3 / 4);
}

TEST(Trace, NoLineBetweenThePointsGivesTheStraightSegment) {
    Picture pic(300, 200);
    pic.Disc(50, 50, 1, Rgb(20, 20, 20));  // a dot at the first point, nothing after it
    const TraceResult r = TraceLine(pic.View(), {50, 50}, {250, 150});
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.Path, (std::vector<ScanPoint>{{50, 50}, {250, 150}}));
}

TEST(Trace, APressBesideTheLineEndsOnIt) {
    Picture pic(300, 100);
    for (double u = 10; u <= 290; u += 0.2) pic.Disc(u, 50, 0.5, Rgb(0, 0, 0));
    const TraceResult r = TraceLine(pic.View(), {20, 50}, {280, 52});
    ASSERT_TRUE(r.Found);
    EXPECT_EQ(r.Path, (std::vector<ScanPoint>{{20, 50}, {280, 50}}));
}

TEST(Trace, SimplifiedPathKeepsEveryDroppedPointWithinTheTolerance) {
    std::vector<ScanPoint> straight, corner, wiggle;
    for (int i = 0; i <= 20; ++i) straight.push_back({i, 2 * i});
    EXPECT_EQ(SimplifyPath(straight, 0.5), (std::vector<ScanPoint>{{0, 0}, {20, 40}}));
    for (int i = 0; i <= 10; ++i) corner.push_back({i, 0});
    for (int i = 1; i <= 10; ++i) corner.push_back({10, i});
    EXPECT_EQ(SimplifyPath(corner, 0.5), (std::vector<ScanPoint>{{0, 0}, {10, 0}, {10, 10}}));
    for (int i = 0; i <= 40; ++i) wiggle.push_back({i, static_cast<int>(std::lround(5 * std::sin(i / 4.0)))});
    const std::vector<ScanPoint> s = SimplifyPath(wiggle, 0.5);
    ASSERT_GE(s.size(), 3u);
    size_t k = 0;
    for (const ScanPoint& p : wiggle) {
        while (k + 1 < s.size() && s[k + 1].u < p.u) ++k;
        const ScanPoint a = s[k], b = s[std::min(k + 1, s.size() - 1)];
        const double len = std::hypot(b.u - a.u, b.v - a.v);
        const double d = len == 0 ? std::hypot(p.u - a.u, p.v - a.v)
                                  : std::fabs((b.u - a.u) * (a.v - p.v) - (a.u - p.u) * (b.v - a.v)) / len;
        EXPECT_LE(d, 0.5 + 1e-9) << p.u;
    }
}

}  // namespace
}  // namespace travik
