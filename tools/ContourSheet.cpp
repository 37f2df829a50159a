/*
 * Draws an artificial map sheet whose contours are known exactly, and scores lines found on it
 * against them. MakeContourSheet sums bumps into a height grid, takes its level lines, smooths
 * them, cuts gaps for labels and paints inks, noise and blur, keeping both the whole and the drawn
 * lines. ContourTruthJson and ParseContourTruth carry those lines through text. ScoreContours
 * measures recall along the drawn pieces but precision against the whole lines, so a line that
 * bridges a label gap is not counted as wrong.
 */
#include "tools/ContourSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>

#include "platform/Error.h"
#include "platform/JpegEncode.h"

namespace travik {

namespace {

constexpr std::uint32_t kBrown = 0x9A5A2A, kBlue = 0x2C78C8, kBlack = 0x202020;

// A round hill, or a hollow when a is negative: the centre u, v, the spread s in pixels and the
// height a.
struct Bump {
    double u, v, s, a;
};

// A gentle tilt plus all the bumps; the tilt keeps ground far from any bump from being flat. At a
// distance of s from its centre a bump still gives about 0.61 of its height.
double Height(const std::vector<Bump>& bumps, double u, double v) {
    double h = 0.02 * u + 0.01 * v;
    for (const Bump& b : bumps) {
        const double du = u - b.u, dv = v - b.v;
        h += b.a * std::exp(-(du * du + dv * dv) / (2 * b.s * b.s));
    }
    return h;
}

// Marching squares on a grid of `step` pixels: the polylines of one level, closed ones
// repeating their first point.
std::vector<VectorLine> LevelLines(const std::vector<double>& grid, int nx, int ny, double step,
                                   double level) {
    const auto val = [&](int i, int j) { return grid[static_cast<size_t>(j) * nx + i]; };
    // Crossing points by edge: horizontal edge (i,j)-(i+1,j) is 2*(j*nx+i), vertical +1.
    std::unordered_map<long long, LinePoint> point;
    // The crossings linked to each crossing. An edge belongs to at most two cells and gets one
    // link from each, so there are at most two; a single one marks the end of a line at the grid's
    // border.
    std::unordered_map<long long, std::vector<long long>> adj;
    // Works out the point once per edge, so that both cells sharing it use the same one. It is
    // called only when the edge's ends lie on different sides of the level, so a - b is not 0.
    // With a = -1 and b = 3, t is 0.25.
    const auto cross = [&](int i0, int j0, int i1, int j1, long long id) {
        if (!point.count(id)) {
            const double a = val(i0, j0) - level, b = val(i1, j1) - level;
            const double t = a / (a - b);
            point[id] = {(i0 + t * (i1 - i0)) * step, (j0 + t * (j1 - j0)) * step};
        }
        return id;
    };
    const auto link = [&](long long a, long long b) {
        adj[a].push_back(b);
        adj[b].push_back(a);
    };
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            // The corners run round the cell from the top left: right, down, left. Ink or not
            // depends on being strictly above the level.
            const bool c0 = val(i, j) > level, c1 = val(i + 1, j) > level,
                       c2 = val(i + 1, j + 1) > level, c3 = val(i, j + 1) > level;
            std::vector<long long> e;
            // One cell's bottom or right edge has the same number as the next cell's top or left
            // edge, which is what connects the cells. With nx = 10, cell 3, 2 has top 46, left 47,
            // right 49 and bottom 66.
            const long long top = 2LL * (static_cast<long long>(j) * nx + i);
            const long long bottom = 2LL * (static_cast<long long>(j + 1) * nx + i);
            const long long left = 2LL * (static_cast<long long>(j) * nx + i) + 1;
            const long long right = 2LL * (static_cast<long long>(j) * nx + i + 1) + 1;
            if (c0 != c1) e.push_back(cross(i, j, i + 1, j, top));
            if (c1 != c2) e.push_back(cross(i + 1, j, i + 1, j + 1, right));
            if (c2 != c3) e.push_back(cross(i, j + 1, i + 1, j + 1, bottom));
            if (c3 != c0) e.push_back(cross(i, j, i, j + 1, left));
            if (e.size() == 2)
                link(e[0], e[1]);
            else if (e.size() == 4) {
                // A saddle, with all four edges crossed. They were added in the order top, right,
                // bottom, left, so top joins right and bottom joins left, and the two lines do not
                // cross.
                link(e[0], e[1]);
                link(e[2], e[3]);
            }
        }
    std::vector<VectorLine> out;
    std::unordered_map<long long, int> done;
    // Follows unvisited crossings from start and marks them as done, so each crossing ends up in
    // one line only.
    const auto walk = [&](long long start) {
        VectorLine l;
        long long prev = -1, cur = start;
        while (true) {
            l.push_back(point[cur]);
            done[cur] = 1;
            long long next = -1;
            for (long long n : adj[cur])
                if (n != prev && !done.count(n)) next = n;
            if (next < 0) {
                // Nowhere left to go: if the start is next to the last point, the line is closed
                // and repeats its first point. The checks on prev and on the size keep a short
                // open line from being folded back.
                for (long long n : adj[cur])
                    if (n == start && n != prev && l.size() > 2) l.push_back(point[start]);
                break;
            }
            prev = cur;
            cur = next;
        }
        return l;
    };
    // Open lines come first, each from an end. Started in the middle, a walk would follow only one
    // side and leave the other as a second line.
    for (auto& [id, n] : adj)
        if (n.size() == 1 && !done.count(id)) out.push_back(walk(id));
    // Whatever is still unvisited has no ends, so these are the closed lines and any starting
    // point will do.
    for (auto& [id, n] : adj)
        if (!done.count(id)) out.push_back(walk(id));
    return out;
}

double LineLength(const VectorLine& l) {
    double s = 0;
    for (size_t i = 1; i < l.size(); ++i) s += std::hypot(l[i].u - l[i - 1].u, l[i].v - l[i - 1].v);
    return s;
}

// One pass of Chaikin's corner cutting; the ends of an open line stay.
VectorLine Chaikin(const VectorLine& l) {
    // Exact comparison is enough, since closing a line copies its first point. More than three
    // points means at least a triangle and the repeated point.
    const bool closed = l.size() > 3 && l.front().u == l.back().u && l.front().v == l.back().v;
    VectorLine out;
    if (!closed) out.push_back(l.front());
    for (size_t i = 0; i + 1 < l.size(); ++i) {
        const LinePoint a = l[i], b = l[i + 1];
        // Each segment is replaced by its points at one and three quarters: from 0 to 4 come 1 and
        // 3. The old corners disappear.
        out.push_back({0.75 * a.u + 0.25 * b.u, 0.75 * a.v + 0.25 * b.v});
        out.push_back({0.25 * a.u + 0.75 * b.u, 0.25 * a.v + 0.75 * b.v});
    }
    // The new first point is repeated, so a second pass still recognises the line as closed.
    if (closed)
        out.push_back(out.front());
    else
        out.push_back(l.back());
    return out;
}

// Coverage of a layer of ink: the largest over the strokes drawn into it, so that crossing
// strokes of one ink do not darken each other.
struct Layer {
    int w, h;
    // Coverage from 0 to 1 per pixel, row by row, 0 at the start.
    std::vector<float> c;
    Layer(int width, int height) : w(width), h(height), c(static_cast<size_t>(width) * height) {}
    void Stroke(const VectorLine& l, double width) {
        const double hw = width / 2;
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            const LinePoint a = l[i], b = l[i + 1];
            // Only the box around the segment is visited, widened past the soft edge and cut to
            // the layer. A segment wholly outside gives an empty range.
            const int u0 = std::max(0, static_cast<int>(std::floor(std::min(a.u, b.u) - hw - 1)));
            const int u1 =
                std::min(w - 1, static_cast<int>(std::ceil(std::max(a.u, b.u) + hw + 1)));
            const int v0 = std::max(0, static_cast<int>(std::floor(std::min(a.v, b.v) - hw - 1)));
            const int v1 =
                std::min(h - 1, static_cast<int>(std::ceil(std::max(a.v, b.v) + hw + 1)));
            const double du = b.u - a.u, dv = b.v - a.v, len2 = du * du + dv * dv;
            for (int y = v0; y <= v1; ++y)
                for (int x = u0; x <= u1; ++x) {
                    double t = len2 > 0 ? ((x - a.u) * du + (y - a.v) * dv) / len2 : 0;
                    t = std::clamp(t, 0.0, 1.0);
                    const double d = std::hypot(x - (a.u + t * du), y - (a.v + t * dv));
                    // Half coverage exactly at the stroke's edge: with a width of 2, a distance of
                    // 0.8 gives 0.7 and 1.5 gives 0.
                    const float cov = static_cast<float>(std::clamp(hw + 0.5 - d, 0.0, 1.0));
                    float& dst = c[static_cast<size_t>(y) * w + x];
                    dst = std::max(dst, cov);
                }
        }
    }
    // Expects three floats per pixel for the same size as the layer. Each layer is mixed over the
    // earlier ones, so the one painted last lies on top.
    void Paint(std::vector<float>& rgb, std::uint32_t colour) const {
        const float r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
        for (size_t i = 0; i < c.size(); ++i) {
            const float k = c[i];
            if (k <= 0) continue;
            rgb[3 * i] = rgb[3 * i] * (1 - k) + r * k;
            rgb[3 * i + 1] = rgb[3 * i + 1] * (1 - k) + g * k;
            rgb[3 * i + 2] = rgb[3 * i + 2] * (1 - k) + b * k;
        }
    }
};

// Seven-segment digits, 9 x 16 pixels, as strokes in a frame with its origin at the digit's
// lower left.
std::vector<VectorLine> Digit(int d) {
    static const char* kSegments[10] = {"abcdef", "bc",     "abged", "abgcd",   "fgbc",
                                        "afgcd",  "afgedc", "abc",   "abcdefg", "abcdfg"};
    const double W = 9, H = 16;
    std::vector<VectorLine> out;
    for (const char* s = kSegments[d]; *s; ++s) {
        switch (*s) {
            case 'a':
                out.push_back({{0, -H}, {W, -H}});
                break;
            case 'b':
                out.push_back({{W, -H}, {W, -H / 2}});
                break;
            case 'c':
                out.push_back({{W, -H / 2}, {W, 0}});
                break;
            case 'd':
                out.push_back({{0, 0}, {W, 0}});
                break;
            case 'e':
                out.push_back({{0, -H / 2}, {0, 0}});
                break;
            case 'f':
                out.push_back({{0, -H}, {0, -H / 2}});
                break;
            case 'g':
                out.push_back({{0, -H / 2}, {W, -H / 2}});
                break;
        }
    }
    return out;
}

// A smooth line across the sheet: a sine wave turned by `angle` through the sheet's middle.
VectorLine Meander(int w, int h, double angle, double amp, double period, double offset) {
    VectorLine l;
    // The offset shifts the middle of the line downwards before the turn.
    const double cu = w / 2.0, cv = h / 2.0 + offset, ca = std::cos(angle), sa = std::sin(angle);
    // The sheet's diagonal, long enough for a line through the middle to pass the edges at any
    // angle.
    const double reach = std::hypot(w, h);
    for (double s = -reach / 2; s <= reach / 2; s += 4) {
        // The sideways shift at distance s along the axis; (-sa, ca) is the direction across it. A
        // full wave takes 2 pi times period, so 180 gives about 1130 px.
        const double n = amp * std::sin(s / period);
        l.push_back({cu + s * ca - n * sa, cv + s * sa + n * ca});
    }
    return l;
}

}  // namespace

ContourSheet MakeContourSheet(const ContourSheetOptions& o) {
    ContourSheet sheet;
    sheet.Width = o.Width;
    sheet.Height = o.Height;
    sheet.Ink = kBrown;
    // One generator feeds the bumps, the noise and the other inks in turn. A draw added or removed
    // changes everything after it for the same seed.
    std::mt19937 rnd(o.Seed);
    std::uniform_real_distribution<double> uni(0, 1);
    // Sizes below are meant for a sheet of about 2700 x 2700 px. At 1400 x 1100 the scale is about
    // 0.46, so a small sheet gets similar terrain and not just one slope.
    const double scale = std::sqrt(static_cast<double>(o.Width) * o.Height) / 2700.0;
    std::vector<Bump> bumps;
    // Seven bumps in ten are hills, the rest hollows, 40 to 120 high and 250 to 700 px wide before
    // scaling.
    for (int k = 0; k < o.Bumps; ++k)
        bumps.push_back({uni(rnd) * o.Width, uni(rnd) * o.Height, (250 + 450 * uni(rnd)) * scale,
                         (uni(rnd) < 0.7 ? 1 : -1) * (40 + 80 * uni(rnd))});
    const double step = 4;
    // One more node than steps, to reach the far edge: a width of 1400 gives 351 columns, the last
    // at 1400.
    const int nx = static_cast<int>(o.Width / step) + 1, ny = static_cast<int>(o.Height / step) + 1;
    std::vector<double> grid(static_cast<size_t>(nx) * ny);
    double lo = 1e300, hi = -1e300;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double h = Height(bumps, i * step, j * step);
            grid[static_cast<size_t>(j) * nx + i] = h;
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    // A whole number of at least 1, so the labels are whole too and a flat sheet does not divide
    // by 0. A range of 200 with 25 levels gives 8.
    const double interval = std::max(1.0, std::round((hi - lo) / o.Levels));
    Layer brown(o.Width, o.Height);
    struct Label {
        LinePoint at;
        double angle;
        int value;
    };
    // Where each number goes, its direction and its value; the digits are drawn after all the
    // contours.
    std::vector<Label> labels;
    // Starts at the first multiple of the interval not below the lowest ground: with an interval
    // of 8 and a low of -13, k starts at -1.
    for (int k = static_cast<int>(std::ceil(lo / interval)); k * interval < hi; ++k) {
        const double level = k * interval + 0.5;  // never exactly on a grid value
        const bool index = k % 5 == 0;
        for (VectorLine l : LevelLines(grid, nx, ny, step, level)) {
            // Dropped before counting, so neither the truth nor the picture contains these scraps.
            if (LineLength(l) < 80) continue;
            // Smoothed before being stored or measured, so the truth is the line as drawn and the
            // gaps are placed along its final length.
            l = Chaikin(Chaikin(l));
            // From the painter's frame (pixel i covers [i, i + 1)) to pixel centres... the
            // strokes are drawn in the centre frame directly, so nothing moves.
            ++sheet.Contours;
            sheet.Whole.push_back(l);
            // Labels on index contours: a gap every 900 px of length, the number in it.
            std::vector<std::pair<double, double>> gaps;
            const double len = LineLength(l);
            if (index && o.Labels && len > 300) {
                const int value = static_cast<int>(std::lround(level - 0.5));
                const int digits = static_cast<int>(std::to_string(std::abs(value)).size());
                // Half the gap: digits 9 px wide and 3 px apart, plus 7 px of paper on each side.
                // Three digits give 33 / 2 + 7 = 23.5, a gap of 47 px.
                const double half = (digits * 9 + (digits - 1) * 3) / 2.0 + 7;
                // Labels stay 150 px clear of both ends. A line of 1100 px gets one at 150; the
                // next, at 1050, would be too near its end.
                for (double s = 150; s + 150 < len; s += 900) {
                    // Not at the sheet's edge.
                    double run = 0;
                    LinePoint at{}, dir{1, 0};
                    // Walks along the line to the segment that contains distance s, then takes the
                    // point and the direction there.
                    for (size_t i = 1; i < l.size(); ++i) {
                        const double seg = std::hypot(l[i].u - l[i - 1].u, l[i].v - l[i - 1].v);
                        if (run + seg >= s) {
                            const double t = seg > 0 ? (s - run) / seg : 0;
                            at = {l[i - 1].u + t * (l[i].u - l[i - 1].u),
                                  l[i - 1].v + t * (l[i].v - l[i - 1].v)};
                            dir = {(l[i].u - l[i - 1].u) / seg, (l[i].v - l[i - 1].v) / seg};
                            break;
                        }
                        run += seg;
                    }
                    // Skips both the gap and the number, so the two lists stay equal in length and
                    // the contour runs on unbroken here.
                    if (at.u < 60 || at.v < 60 || at.u > o.Width - 60 || at.v > o.Height - 60)
                        continue;
                    double angle = std::atan2(dir.v, dir.u);
                    // Keeps the number from standing on its head: 120 degrees becomes -60, the
                    // same line read the other way.
                    if (angle > M_PI / 2) angle -= M_PI;
                    if (angle < -M_PI / 2) angle += M_PI;
                    gaps.push_back({s - half, s + half});
                    labels.push_back({at, angle, value});
                }
            }
            // The drawn pieces: the line without its gaps.
            VectorLine piece;
            double run = 0;
            size_t g = 0;
            // Tests the distance along the line, in the same measure the gaps were stored in.
            const auto inGap = [&](double s) {
                for (const auto& gp : gaps)
                    if (s > gp.first && s < gp.second) return true;
                return false;
            };
            std::vector<VectorLine> pieces;
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) run += std::hypot(l[i].u - l[i - 1].u, l[i].v - l[i - 1].v);
                // Points are kept or dropped whole, so a piece ends at the last point before the
                // gap and not exactly at its edge.
                if (inGap(run)) {
                    // A single point has no segment to draw, so it is not a piece.
                    if (piece.size() >= 2) pieces.push_back(piece);
                    piece.clear();
                } else {
                    piece.push_back(l[i]);
                }
            }
            (void)g;
            if (piece.size() >= 2) pieces.push_back(piece);
            // A closed line cut once or more starts at its first gap, not at its first point.
            const bool closed =
                l.size() > 3 && l.front().u == l.back().u && l.front().v == l.back().v;
            // The last piece ends at the point where the first begins, so the two are one stretch
            // of line. They are joined without the repeated point: a closed line with one gap
            // gives two pieces before this and one after.
            if (closed && !gaps.empty() && pieces.size() >= 2 && !inGap(0)) {
                VectorLine last = pieces.back();
                last.insert(last.end(), pieces.front().begin() + 1, pieces.front().end());
                pieces.front() = last;
                pieces.pop_back();
            }
            sheet.LabelBreaks += static_cast<int>(gaps.size());
            for (const VectorLine& p : pieces) {
                // Index contours are drawn twice as wide as the rest. The same piece goes to the
                // truth, so Drawn holds exactly the axes of the contour ink.
                brown.Stroke(p, index ? 4 : 2);
                sheet.Drawn.push_back(p);
            }
        }
    }
    for (const Label& lb : labels) {
        const std::string text = std::to_string(lb.value);
        // The same pitch as in the gap: 120 is 3 * 9 + 2 * 3 = 33 px wide, and its digits start at
        // -16.5, -4.5 and 7.5.
        const double width = text.size() * 9 + (text.size() - 1) * 3.0;
        const double ca = std::cos(lb.angle), sa = std::sin(lb.angle);
        for (size_t k = 0; k < text.size(); ++k) {
            // The baseline is 8 px below the contour, so digits 16 px high are centred on it.
            const double x0 = -width / 2 + k * 12.0, y0 = 8;
            for (VectorLine seg : Digit(text[k] == '-' ? 8 : text[k] - '0')) {
                for (LinePoint& p : seg) {
                    const double x = x0 + p.u, y = y0 + p.v;
                    // Turns the point by the label's angle and moves it to its place; x and y were
                    // taken beforehand because p is overwritten.
                    p = {lb.at.u + x * ca - y * sa, lb.at.v + x * sa + y * ca};
                }
                brown.Stroke(seg, 2);
            }
        }
    }
    std::vector<float> rgb(static_cast<size_t>(o.Width) * o.Height * 3);
    std::normal_distribution<float> noise(0, 3.5f);
    // The paper colour with one noise value shared by all three channels, so the grain is mostly
    // grey; blue gets a little of its own.
    for (size_t i = 0; i < rgb.size() / 3; ++i) {
        const float n = noise(rnd);
        rgb[3 * i] = 242 + n;
        rgb[3 * i + 1] = 236 + n;
        rgb[3 * i + 2] = 218 + n + noise(rnd) * 0.5f;
    }
    // Contours go under the other inks, so rivers, roads and grid lines really interrupt them.
    brown.Paint(rgb, kBrown);
    if (o.OtherInks) {
        Layer blue(o.Width, o.Height), black(o.Width, o.Height);
        blue.Stroke(
            Meander(o.Width, o.Height, 0.5 + uni(rnd), 120 * scale, 180 * scale, -200 * scale), 5);
        black.Stroke(
            Meander(o.Width, o.Height, -0.6 - uni(rnd), 60 * scale, 400 * scale, 250 * scale), 6);
        // Grid lines every 500 px, slightly tilted and off the pixel grid, so they do not fall on
        // whole columns or rows.
        for (int x = 500; x < o.Width; x += 500)
            black.Stroke({{x + 0.3, 0.0}, {x + 8.3, o.Height - 1.0}}, 1);
        for (int y = 500; y < o.Height; y += 500)
            black.Stroke({{0.0, y + 0.6}, {o.Width - 1.0, y - 5.4}}, 1);
        blue.Paint(rgb, kBlue);
        black.Paint(rgb, kBlack);
    }
    // A little blur, [1 2 1] / 4 both ways.
    std::vector<float> tmp(rgb.size());
    const int w = o.Width, h = o.Height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](int xx) {
                    // Beyond the edge the border pixel is repeated, so the rim does not darken.
                    return rgb[(static_cast<size_t>(y) * w + std::clamp(xx, 0, w - 1)) * 3 + c];
                };
                tmp[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    (at(x - 1) + 2 * at(x) + at(x + 1)) / 4;
            }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](int yy) {
                    return tmp[(static_cast<size_t>(std::clamp(yy, 0, h - 1)) * w + x) * 3 + c];
                };
                rgb[(static_cast<size_t>(y) * w + x) * 3 + c] =
                    (at(y - 1) + 2 * at(y) + at(y + 1)) / 4;
            }
    sheet.Pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < sheet.Pixels.size(); ++i) {
        const auto ch = [&](int c) {
            // Noise can push a value above 255, which would spill into the neighbouring channel if
            // it were not clamped.
            return static_cast<std::uint32_t>(std::clamp(std::lround(rgb[3 * i + c]), 0L, 255L));
        };
        sheet.Pixels[i] = 0xFF000000u | ch(0) << 16 | ch(1) << 8 | ch(2);
    }
    return sheet;
}

void WriteContourSheetJpeg(const ContourSheet& sheet, const std::string& path, int quality) {
    JpegEncodeOptions opt;
    opt.quality = quality;
    // Rows are converted as the encoder asks for them, from one word per pixel to red, green and
    // blue bytes, without a second full picture in memory.
    WriteJpegFile(path, sheet.Width, sheet.Height, opt, [&](int y, std::uint8_t* row) {
        for (int x = 0; x < sheet.Width; ++x) {
            const std::uint32_t c = sheet.Pixels[static_cast<size_t>(y) * sheet.Width + x];
            row[3 * x] = (c >> 16) & 0xFF;
            row[3 * x + 1] = (c >> 8) & 0xFF;
            row[3 * x + 2] = c & 0xFF;
        }
    });
}

namespace {

// Two decimals keep positions within 0.005 px. The separator is written before each item but the
// first, so no comma is left at the end, which JsonReader would reject.
void AppendLines(std::string& s, const std::vector<VectorLine>& lines) {
    s += "[";
    char buf[64];
    for (size_t i = 0; i < lines.size(); ++i) {
        s += i ? ",\n[" : "\n[";
        for (size_t k = 0; k < lines[i].size(); ++k) {
            std::snprintf(buf, sizeof buf, "%s[%.2f, %.2f]", k ? ", " : "", lines[i][k].u,
                          lines[i][k].v);
            s += buf;
        }
        s += "]";
    }
    s += "]";
}

// A small reader of the JSON these files hold: objects, arrays, numbers, strings.
struct JsonValue {
    // Tells which of the members below is filled; the others keep their empty defaults.
    enum Kind { Number, String, Array, Object } kind = Number;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> fields;
};

// Recursive descent with a single position: Value reads whatever starts at i_, calls itself for
// nested parts and leaves i_ just behind what it read.
class JsonReader {
public:
    explicit JsonReader(const std::string& s) : s_(s) {}
    JsonValue Parse() {
        // Anything but white space after the first value is an error.
        JsonValue v = Value();
        Space();
        if (i_ != s_.size()) Fail();
        return v;
    }

private:
    [[noreturn]] void Fail() { throw TravikError("неверный JSON в позиции " + std::to_string(i_)); }
    void Space() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    JsonValue Value() {
        Space();
        if (i_ >= s_.size()) Fail();
        JsonValue v;
        if (s_[i_] == '[') {
            v.kind = JsonValue::Array;
            ++i_;
            Space();
            // The comma operator steps over the bracket before v is returned.
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, v;
            while (true) {
                // A comma must be followed by another value: for [1,] the nested call meets the
                // bracket, finds no number there and fails.
                v.items.push_back(Value());
                Space();
                if (i_ < s_.size() && s_[i_] == ',')
                    ++i_;
                else if (i_ < s_.size() && s_[i_] == ']')
                    return ++i_, v;
                else
                    Fail();
            }
        }
        if (s_[i_] == '{') {
            v.kind = JsonValue::Object;
            ++i_;
            Space();
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, v;
            while (true) {
                Space();
                const JsonValue key = Value();
                if (key.kind != JsonValue::String) Fail();
                Space();
                if (i_ >= s_.size() || s_[i_] != ':') Fail();
                ++i_;
                // A repeated key replaces the earlier value.
                v.fields[key.text] = Value();
                Space();
                if (i_ < s_.size() && s_[i_] == ',')
                    ++i_;
                else if (i_ < s_.size() && s_[i_] == '}')
                    return ++i_, v;
                else
                    Fail();
            }
        }
        // Reads up to the next quote and takes a backslash as an ordinary character; names and hex
        // colours need no more.
        if (s_[i_] == '"') {
            v.kind = JsonValue::String;
            ++i_;
            while (i_ < s_.size() && s_[i_] != '"') v.text += s_[i_++];
            if (i_ >= s_.size()) Fail();
            ++i_;
            return v;
        }
        char* end = nullptr;
        // Whatever is left must be a number. strtod stops at the first character that does not
        // belong to it, and if it consumed nothing, as for true or null, the text is rejected.
        v.number = std::strtod(s_.c_str() + i_, &end);
        if (end == s_.c_str() + i_) Fail();
        i_ = static_cast<size_t>(end - s_.c_str());
        return v;
    }
    // Only a reference, so the text has to outlive the reader.
    const std::string& s_;
    size_t i_ = 0;
};

std::vector<VectorLine> LinesOf(const JsonValue& v) {
    if (v.kind != JsonValue::Array) throw TravikError("в JSON нет списка линий");
    std::vector<VectorLine> out;
    for (const JsonValue& line : v.items) {
        VectorLine l;
        for (const JsonValue& p : line.items) {
            // Checked before the two items are read, so a short point raises an error and is never
            // indexed.
            if (p.items.size() != 2) throw TravikError("точка линии не из двух чисел");
            l.push_back({p.items[0].number, p.items[1].number});
        }
        out.push_back(std::move(l));
    }
    return out;
}

// The reference points into v and is valid only as long as v is.
const JsonValue& Field(const JsonValue& v, const char* name) {
    const auto it = v.fields.find(name);
    if (it == v.fields.end()) throw TravikError(std::string("в JSON нет поля ") + name);
    return it->second;
}

// Segments of a set of lines in a grid of 8-pixel cells, for the distance to the nearest.
class SegmentGrid {
public:
    explicit SegmentGrid(const std::vector<VectorLine>& lines) {
        for (const VectorLine& l : lines)
            for (size_t i = 0; i + 1 < l.size(); ++i) {
                const Seg s{l[i], l[i + 1]};
                // One more cell on every side, so a segment is listed in each cell with a point
                // closer than 8 px to it. A span from 10 to 20 covers cells 1 to 2 and is entered
                // in 0 to 3.
                const int c0 = Cell(std::min(s.a.u, s.b.u)) - 1,
                          c1 = Cell(std::max(s.a.u, s.b.u)) + 1;
                const int r0 = Cell(std::min(s.a.v, s.b.v)) - 1,
                          r1 = Cell(std::max(s.a.v, s.b.v)) + 1;
                const size_t id = segs_.size();
                segs_.push_back(s);
                for (int r = r0; r <= r1; ++r)
                    for (int c = c0; c <= c1; ++c) cells_[Key(c, r)].push_back(id);
            }
    }
    // The distance to the nearest segment, or a large number beyond a cell.
    double Distance(LinePoint p) const {
        // Looking in the point's own cell is enough, thanks to that margin. Results up to 8 px are
        // exact; beyond that a nearer segment may be missed, which does not matter to a scorer
        // that asks for 2 px.
        const auto it = cells_.find(Key(Cell(p.u), Cell(p.v)));
        double best = 1e9;
        if (it == cells_.end()) return best;
        for (size_t id : it->second) {
            const Seg& s = segs_[id];
            const double du = s.b.u - s.a.u, dv = s.b.v - s.a.v, len2 = du * du + dv * dv;
            double t = len2 > 0 ? ((p.u - s.a.u) * du + (p.v - s.a.v) * dv) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(p.u - s.a.u - t * du, p.v - s.a.v - t * dv));
        }
        return best;
    }

private:
    struct Seg {
        LinePoint a, b;
    };
    // Rounds down and not towards zero: -3 falls in cell -1, so the cells on both sides of 0 stay
    // 8 px wide.
    static int Cell(double x) { return static_cast<int>(std::floor(x / 8)); }
    static long long Key(int c, int r) {
        // The column fills the upper 32 bits and the row the lower. Without the unsigned cast a
        // negative row would spread its sign over the column.
        return (static_cast<long long>(c) << 32) ^ static_cast<unsigned>(r);
    }
    std::vector<Seg> segs_;
    // Holds positions in segs_, not pointers, which would dangle as that vector grows.
    std::unordered_map<long long, std::vector<size_t>> cells_;
};

// Points every half pixel along the lines.
template <class F>
void Walk(const std::vector<VectorLine>& lines, F&& visit) {
    for (const VectorLine& l : lines)
        for (size_t i = 0; i + 1 < l.size(); ++i) {
            const double len = std::hypot(l[i + 1].u - l[i].u, l[i + 1].v - l[i].v);
            // At least one point, so a segment of no length is visited once with weight 0. A
            // length of 1.2 gives three points at 1/6, 1/2 and 5/6 with a weight of 0.4 each; the
            // weights add up to the length.
            const int n = std::max(1, static_cast<int>(std::ceil(len / 0.5)));
            for (int k = 0; k < n; ++k) {
                const double t = (k + 0.5) / n;
                visit(LinePoint{l[i].u + t * (l[i + 1].u - l[i].u),
                                l[i].v + t * (l[i + 1].v - l[i].v)},
                      len / n);
            }
        }
}

}  // namespace

std::string ContourTruthJson(const ContourSheet& sheet) {
    char head[256];
    // The ink is written as a string of six hex digits, since JSON has no hex numbers; reading it
    // back uses base 16. Pixels are left out.
    std::snprintf(head, sizeof head,
                  "{\"Width\": %d, \"Height\": %d, \"Ink\": \"%06X\", \"Contours\": %d, "
                  "\"LabelBreaks\": %d,\n\"Whole\": ",
                  sheet.Width, sheet.Height, sheet.Ink, sheet.Contours, sheet.LabelBreaks);
    std::string s = head;
    AppendLines(s, sheet.Whole);
    s += ",\n\"Drawn\": ";
    AppendLines(s, sheet.Drawn);
    s += "}\n";
    return s;
}

ContourSheet ParseContourTruth(const std::string& json) {
    // Fields are looked up by name, so their order is free, and a missing one throws. Pixels stays
    // empty in the result.
    const JsonValue v = JsonReader(json).Parse();
    ContourSheet s;
    s.Width = static_cast<int>(Field(v, "Width").number);
    s.Height = static_cast<int>(Field(v, "Height").number);
    s.Ink = static_cast<std::uint32_t>(std::stoul(Field(v, "Ink").text, nullptr, 16));
    s.Contours = static_cast<int>(Field(v, "Contours").number);
    s.LabelBreaks = static_cast<int>(Field(v, "LabelBreaks").number);
    s.Whole = LinesOf(Field(v, "Whole"));
    s.Drawn = LinesOf(Field(v, "Drawn"));
    return s;
}

std::vector<VectorLine> ParseLinesJson(const std::string& json) {
    // The parsed value is a temporary that lives to the end of this statement, long enough for the
    // reference Field returns into it.
    return LinesOf(Field(JsonReader(json).Parse(), "Lines"));
}

ContourScore ScoreContours(const ContourSheet& truth, const std::vector<VectorLine>& found) {
    ContourScore score;
    // Found lines are checked against Whole, while recall below walks Drawn: nobody is expected to
    // find a line under a label, but closing the gap is no mistake.
    const SegmentGrid foundGrid(found), truthGrid(truth.Whole);
    double all = 0, hit = 0;
    Walk(truth.Drawn, [&](LinePoint p, double w) {
        all += w;
        // A point counts as found within 2 px, weighted by the length it stands for: 98 px found
        // of 100 give 0.98.
        if (foundGrid.Distance(p) <= 2) hit += w;
    });
    score.Recall = all > 0 ? hit / all : 0;
    double fall = 0, fhit = 0;
    std::vector<double> offsets;
    Walk(found, [&](LinePoint p, double w) {
        fall += w;
        const double d = truthGrid.Distance(p);
        if (d <= 2) {
            fhit += w;
            // Only matched points enter the median, so it tells how exact the good lines are, not
            // how many are wrong.
            offsets.push_back(d);
        }
    });
    score.Precision = fall > 0 ? fhit / fall : 0;
    if (!offsets.empty()) {
        // Partial sorting is enough to put the middle element in place. With an even number it is
        // the upper of the two: of four offsets, the one at index 2.
        std::nth_element(offsets.begin(),
                         offsets.begin() + static_cast<std::ptrdiff_t>(offsets.size() / 2),
                         offsets.end());
        score.MedianOffset = offsets[offsets.size() / 2];
    }
    score.Pieces = static_cast<int>(found.size());
    // The comparison adds 1 for each found line shorter than 10 px. Contours under 80 px were
    // never drawn, so such a piece is usually a stray.
    for (const VectorLine& l : found) score.Spurs += LineLength(l) < 10;
    return score;
}

}  // namespace travik
