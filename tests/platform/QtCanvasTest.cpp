// Pixel checks of the Qt canvas: what only the pixels show.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <random>

#include "platform/qt/LineRaster.h"
#include "platform/qt/QtCanvas.h"

namespace travik {
namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;

// Text needs a GUI application for its fonts.
QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

bool Dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

std::vector<QPoint> DarkPixels(const QImage& img) {
    std::vector<QPoint> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Dark(img, x, y)) out.emplace_back(x, y);
    return out;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Box Bounds(const QImage& img) {
    Box b;
    for (const QPoint& p : DarkPixels(img)) {
        b.x0 = std::min(b.x0, p.x());
        b.y0 = std::min(b.y0, p.y());
        b.x1 = std::max(b.x1, p.x());
        b.y1 = std::max(b.y1, p.y());
    }
    return b;
}

TEST(QtCanvasLines, LineToLeavesOutTheEndPixelAndMovesThePen) {
    QImage img = White(20, 20);
    {
        QtCanvas c(img);
        c.SetPenColor(kBlack);
        c.MoveTo(2, 5);
        c.LineTo(8, 5);
        EXPECT_EQ(c.PenPos(), (CanvasPoint{8, 5}));
    }
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Dark(img, x, 5), x >= 2 && x < 8) << "x=" << x;
}

TEST(QtCanvasLines, NotXorDrawnTwiceRestoresThePicture) {
    // A backdrop with structure, so that a wrong toggle shows.
    QImage img(64, 48, QImage::Format_RGB32);
    std::mt19937 rng(7);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
    const QImage before = img.copy();
    const std::vector<CanvasPoint> outline = {{3, 3}, {60, 5}, {40, 44}, {5, 30}, {3, 3}};
    const auto draw = [&](QtCanvas& c) {
        c.SetPenMode(PenMode::NotXor);
        c.SetPenColor(kRed);
        c.Polyline(outline);
        // The same outline segment by segment, as digitizing leaves it on the screen.
        c.MoveTo(outline[0].x, outline[0].y);
        for (std::size_t i = 1; i < outline.size(); ++i) c.LineTo(outline[i].x, outline[i].y);
        // And a line reaching far off the picture.
        c.MoveTo(10, 10);
        c.LineTo(4000000, -3000000);
    };
    {
        QtCanvas c(img);
        draw(c);
    }
    EXPECT_NE(img, before);
    {
        QtCanvas c(img);
        draw(c);
    }
    EXPECT_EQ(img, before);
}

TEST(QtCanvasShapes, HatchedAreaDrawnAgainInNotXorGivesTheBackgroundBack) {
    // Erasing an area: drawn in its sign, then once more in not-XOR. The pixels between the
    // hatch lines stay as they are, the hatch and outline go; also for an area running off
    // the picture.
    const std::vector<std::vector<CanvasPoint>> areas = {
        {{5, 5}, {50, 8}, {44, 40}, {8, 36}, {5, 5}},
        {{-30, 10}, {40, -25}, {70, 30}, {20, 60}, {-30, 10}}};
    for (const BrushStyle style : {BrushStyle::BDiagonal, BrushStyle::Cross, BrushStyle::Solid}) {
        for (const auto& area : areas) {
            QImage img = White(60, 46);
            {
                QtCanvas c(img);
                c.SetPenColor(0);
                c.SetPenWidth(style == BrushStyle::Cross ? 3 : 1);
                c.SetBrush({0x00336699, style});
                c.Polygon(area);
                c.SetPenMode(PenMode::NotXor);
                c.Polygon(area);
            }
            EXPECT_EQ(img, White(60, 46)) << static_cast<int>(style) << " " << area[0].x;
        }
    }
}

TEST(QtCanvasLines, WideAndDashedLinesDrawnAgainInNotXorGiveThePictureBack) {
    // Erasing a road or a dashed boundary: drawn in its pen, then once more in not-XOR.
    // (Separate wide segments overlap at their joints, each toggling them; only thin ones
    // are drawn segment by segment here.)
    const std::vector<CanvasPoint> line = {{4, 30}, {25, 8}, {40, 38}, {58, 12}, {90, 20}};
    const struct {
        int width;
        PenStyle style;
    } pens[] = {{2, PenStyle::Solid}, {3, PenStyle::Solid}, {5, PenStyle::Solid},
                {1, PenStyle::Dash}, {1, PenStyle::DashDot}, {3, PenStyle::Dot}};
    for (const auto& pen : pens) {
        for (const bool polyline : {true, false}) {
            if (!polyline && pen.width > 1) continue;
            QImage img = White(70, 46);
            {
                QtCanvas c(img);
                c.SetPenColor(0x00224466);
                c.SetPenWidth(pen.width);
                c.SetPenStyle(pen.style);
                for (const PenMode mode : {PenMode::Copy, PenMode::NotXor}) {
                    c.SetPenMode(mode);
                    if (polyline) {
                        c.Polyline(line);
                    } else {
                        c.MoveTo(line[0].x, line[0].y);
                        for (std::size_t i = 1; i < line.size(); ++i) c.LineTo(line[i].x, line[i].y);
                    }
                }
            }
            EXPECT_EQ(img, White(70, 46)) << pen.width << " " << static_cast<int>(pen.style)
                                          << (polyline ? " polyline" : " lines");
        }
    }
}

TEST(QtCanvasLines, NotXorOutlineTogglesEveryPixelOnce) {
    // A closed not-xor outline on white leaves no hole at its vertices.
    QImage img = White(30, 30);
    {
        QtCanvas c(img);
        c.SetPenMode(PenMode::NotXor);
        c.SetPenColor(kBlack);
        c.Polyline({{5, 5}, {25, 5}, {25, 25}, {5, 25}, {5, 5}});
    }
    for (const CanvasPoint v : {CanvasPoint{5, 5}, {25, 5}, {25, 25}, {5, 25}})
        EXPECT_TRUE(Dark(img, v.x, v.y)) << v.x << "," << v.y;
}

TEST(QtCanvasLines, HalvesRoundToTheEvenPixelWhicheverWayTheLineRuns) {
    struct Case {
        CanvasPoint from, to;
        CanvasPoint half;  // the step that lies half way between two rows or columns
        int expected;      // its minor coordinate
    };
    const Case cases[] = {
        {{0, 0}, {4, 1}, {2, 0}, 0},  // y = 0.5 at x = 2: row 0
        {{4, 1}, {0, 0}, {2, 0}, 0},  // the same line drawn backwards
        {{0, 1}, {4, 2}, {2, 0}, 2},  // y = 1.5: row 2
        {{4, 2}, {0, 1}, {2, 0}, 2},
        {{1, 0}, {2, 4}, {0, 2}, 2},  // steep: x = 1.5 at y = 2: column 2
        {{2, 4}, {1, 0}, {0, 2}, 2},
    };
    for (const Case& t : cases) {
        QImage img = White(8, 8);
        {
            QtCanvas c(img);
            c.MoveTo(t.from.x, t.from.y);
            c.LineTo(t.to.x, t.to.y);
        }
        const bool steep = t.half.x == 0;
        const int major = steep ? t.half.y : t.half.x;
        for (int m = 0; m < 8; ++m) {
            const int x = steep ? m : major, y = steep ? major : m;
            EXPECT_EQ(Dark(img, x, y), m == t.expected)
                << t.from.x << "," << t.from.y << " -> " << t.to.x << "," << t.to.y << " at " << x
                << "," << y;
        }
    }
}

TEST(QtCanvasLines, ClippingDrawsTheVisiblePartOnly) {
    // A long line crossing the picture gives the same pixels as its visible part.
    const PixelBuffer none;
    QImage a = White(50, 40), b = White(50, 40);
    {
        QtCanvas c(a);
        c.MoveTo(-100, -80);
        c.LineTo(150, 120);
    }
    {
        QtCanvas c(b);
        c.MoveTo(0, 0);
        c.LineTo(50, 40);
    }
    EXPECT_EQ(a, b);
    RasterLine(none, {}, 0, 0, 10, 10);  // no buffer: nothing happens
}

TEST(QtCanvasShapes, ArcRunsCounterClockwiseFromTheFirstRayToTheSecond) {
    QImage img = White(41, 41);
    {
        QtCanvas c(img);
        // From the ray to the right (3 o'clock) to the ray upward (12 o'clock).
        c.Arc(0, 0, 41, 41, 40, 20, 20, 0);
    }
    int upperRight = 0, others = 0;
    for (const QPoint& p : DarkPixels(img)) {
        if (p.x() >= 19 && p.y() <= 21)
            ++upperRight;
        else
            ++others;
    }
    EXPECT_GT(upperRight, 20);
    EXPECT_EQ(others, 0);
}

TEST(QtCanvasShapes, ArcKeepsToTheBoxAsTheEllipseDoes) {
    // A whole arc (equal rays) covers the box x1 <= x < x2, y1 <= y < y2 edge to edge, as
    // the ellipse of the same box does.
    const int sizes[][2] = {{4, 4}, {5, 5}, {6, 6}, {9, 9}, {12, 7}, {20, 20}, {31, 16}};
    for (const auto& sz : sizes) {
        const int x1 = 7, y1 = 5, x2 = x1 + sz[0], y2 = y1 + sz[1];
        QImage arc = White(50, 40), ellipse = White(50, 40);
        {
            QtCanvas c(arc);
            c.Arc(x1, y1, x2, y2, x2, y1, x2, y1);
        }
        {
            QtCanvas c(ellipse);
            c.SetBrushStyle(BrushStyle::Clear);
            c.Ellipse(x1, y1, x2, y2);
        }
        const Box a = Bounds(arc), e = Bounds(ellipse);
        EXPECT_EQ(a.x0, x1) << sz[0] << "x" << sz[1];
        EXPECT_EQ(a.y0, y1) << sz[0] << "x" << sz[1];
        EXPECT_EQ(a.x1, x2 - 1) << sz[0] << "x" << sz[1];
        EXPECT_EQ(a.y1, y2 - 1) << sz[0] << "x" << sz[1];
        EXPECT_EQ(e.x1 - e.x0, a.x1 - a.x0) << sz[0] << "x" << sz[1];
    }
}

TEST(QtCanvasShapes, OutlineOfASmallEllipseTouchesEveryRowAndColumnOfItsBox) {
    // The radius-2 marks of vertices and points are 4-pixel boxes: a ring of eight pixels,
    // its top and bottom rows the two middle ones.
    {
        QImage img = White(12, 12);
        {
            QtCanvas c(img);
            c.SetBrushStyle(BrushStyle::Clear);
            c.Ellipse(4, 4, 8, 8);
        }
        const std::vector<QPoint> ring{{5, 4}, {6, 4}, {4, 5}, {7, 5},
                                       {4, 6}, {7, 6}, {5, 7}, {6, 7}};
        EXPECT_EQ(DarkPixels(img), ring);
    }
    const int sizes[][2] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {8, 4}, {12, 7}, {20, 20}};
    for (const auto& sz : sizes) {
        const int x1 = 7, y1 = 5, x2 = x1 + sz[0], y2 = y1 + sz[1];
        QImage img = White(50, 40);
        {
            QtCanvas c(img);
            c.SetBrushStyle(BrushStyle::Clear);
            c.Ellipse(x1, y1, x2, y2);
        }
        std::vector<bool> rows(sz[1]), cols(sz[0]);
        for (const QPoint& p : DarkPixels(img)) {
            ASSERT_TRUE(p.x() >= x1 && p.x() < x2 && p.y() >= y1 && p.y() < y2);
            rows[p.y() - y1] = true;
            cols[p.x() - x1] = true;
        }
        for (int r = 0; r < sz[1]; ++r) EXPECT_TRUE(rows[r]) << sz[0] << "x" << sz[1] << " row " << r;
        for (int k = 0; k < sz[0]; ++k) EXPECT_TRUE(cols[k]) << sz[0] << "x" << sz[1] << " column " << k;
    }
}

TEST(QtCanvasShapes, ABoxWiderThanThePixelRangeDrawsNothing) {
    // The box of a circle through points at both ends of the pixel range: its size does
    // not fit an int, and the painter's rectangles are ints.
    App();
    QImage img = White(20, 20);
    {
        QtCanvas c(img);
        c.SetBrushColor(kRed);
        c.Arc(INT32_MIN + 5, -10, INT32_MAX - 5, 30, 0, 0, 0, 0);
        c.Ellipse(-444758153, -5, INT32_MAX, 25);
        c.Rectangle(INT32_MAX, 2, INT32_MIN, 12);
        // Corners whose sum is past the int range, the box itself within it.
        c.Arc(INT32_MIN, INT32_MIN, -2, -2, 0, 0, 0, 0);
        // A box of the range itself still draws.
        c.Rectangle(2, 2, 6, 6);
    }
    EXPECT_EQ(DarkPixels(img).size(), 16u);
}

TEST(QtCanvasShapes, RectangleCoversTheBoxWithoutItsRightAndBottomEdges) {
    QImage img = White(20, 20);
    {
        QtCanvas c(img);
        c.SetBrushColor(kRed);
        c.Rectangle(2, 3, 10, 12);
    }
    EXPECT_TRUE(Dark(img, 2, 3));
    EXPECT_TRUE(Dark(img, 9, 11));
    EXPECT_FALSE(Dark(img, 10, 11));
    EXPECT_FALSE(Dark(img, 9, 12));
    EXPECT_EQ(img.pixel(5, 6), qRgb(255, 0, 0));  // inside: the brush, red
}

TEST(QtCanvasShapes, HatchStylesRunTheirWay) {
    struct Case {
        BrushStyle style;
        // A line of the hatch keeps this constant over its pixels.
        int (*invariant)(int x, int y);
    };
    const Case cases[] = {
        {BrushStyle::Horizontal, [](int, int y) { return y; }},
        {BrushStyle::Vertical, [](int x, int) { return x; }},
        {BrushStyle::FDiagonal, [](int x, int y) { return x - y; }},  // falling to the right
        {BrushStyle::BDiagonal, [](int x, int y) { return x + y; }},  // rising to the right
    };
    for (const Case& t : cases) {
        QImage img = White(40, 40);
        {
            QtCanvas c(img);
            c.SetPenStyle(PenStyle::Clear);
            c.SetBrushColor(kBlack);
            c.SetBrushStyle(t.style);
            c.Rectangle(0, 0, 40, 40);
        }
        // Inside, a pixel is dark exactly when its line's neighbours are.
        int dark = 0;
        for (int y = 8; y < 32; ++y)
            for (int x = 8; x < 32; ++x) {
                if (!Dark(img, x, y)) continue;
                ++dark;
                // The next pixel along the same line is dark too.
                bool found = false;
                for (const QPoint d : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(1, -1)})
                    if (t.invariant(x + d.x(), y + d.y()) == t.invariant(x, y))
                        found = found || Dark(img, x + d.x(), y + d.y());
                EXPECT_TRUE(found) << "style " << int(t.style) << " at " << x << "," << y;
            }
        EXPECT_GT(dark, 24 * 24 / 16) << "style " << int(t.style);
        EXPECT_LT(dark, 24 * 24 / 2) << "style " << int(t.style);
    }
    // Cross and diagonal cross: both directions of their pair.
    for (const BrushStyle s : {BrushStyle::Cross, BrushStyle::DiagCross}) {
        QImage img = White(40, 40);
        {
            QtCanvas c(img);
            c.SetPenStyle(PenStyle::Clear);
            c.SetBrushColor(kBlack);
            c.SetBrushStyle(s);
            c.Rectangle(0, 0, 40, 40);
        }
        const int n = static_cast<int>(DarkPixels(img).size());
        EXPECT_GT(n, 40 * 40 / 8);
        EXPECT_LT(n, 40 * 40 / 2);
    }
}

TEST(QtCanvasShapes, ClearBrushLeavesTheInside) {
    QImage img = White(20, 20);
    {
        QtCanvas c(img);
        c.SetBrushStyle(BrushStyle::Clear);
        c.Ellipse(0, 0, 20, 20);
    }
    EXPECT_FALSE(Dark(img, 10, 10));
    EXPECT_TRUE(Dark(img, 0, 10) || Dark(img, 1, 10));
}

TEST(QtCanvasFill, FloodFillStopsAtTheBorderColour) {
    QImage img = White(30, 30);
    {
        QtCanvas c(img);
        c.SetBrushStyle(BrushStyle::Clear);
        c.SetPenColor(kRed);
        c.Rectangle(5, 5, 20, 20);
        c.SetBrushStyle(BrushStyle::Solid);
        c.SetBrushColor(kBlack);
        c.FloodFill(10, 10, kRed, FloodMode::Border);
    }
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 255));
    {
        QtCanvas c(img);
        c.SetBrushColor(kBlack);
        // Filling a surface with its own colour changes nothing and ends.
        c.FloodFill(10, 10, kBlack, FloodMode::Surface);
        c.SetBrushColor(kWhite);
        c.FloodFill(10, 10, kBlack, FloodMode::Surface);
    }
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 10), qRgb(255, 0, 0));
}

TEST(QtCanvasText, TopLeftIsTheReferencePointAndEscapementTurnsIt) {
    App();
    struct Case {
        int escapement;
        // Where the ink may lie relative to the reference point (100, 100).
        bool right, below, left, above;
    };
    const Case cases[] = {
        {0, true, true, false, false},     // runs right, hangs below
        {900, true, false, false, true},   // runs upward, the body to the right
        {-900, false, true, true, false},  // runs downward, the body to the left
        {1800, false, false, true, true},  // upside down
    };
    for (const Case& t : cases) {
        QImage img = White(200, 200);
        TextSize ext;
        {
            QtCanvas c(img);
            c.SetFontName("DejaVu Sans");
            c.SetFontSize(14);
            c.SetFontColor(kBlack);
            c.SetFontEscapement(t.escapement);
            ext = c.TextExtent("WWWW");
            c.TextOut(100, 100, "WWWW");
        }
        const Box b = Bounds(img);
        ASSERT_GE(b.x1, 0) << "nothing written at " << t.escapement;
        const int slack = 2;
        if (t.right) {
            EXPECT_GE(b.x0, 100 - slack) << t.escapement;
        }
        if (t.left) {
            EXPECT_LE(b.x1, 100 + slack) << t.escapement;
        }
        if (t.below) {
            EXPECT_GE(b.y0, 100 - slack) << t.escapement;
        }
        if (t.above) {
            EXPECT_LE(b.y1, 100 + slack) << t.escapement;
        }
        const int along = (t.escapement % 1800 == 0) ? b.x1 - b.x0 : b.y1 - b.y0;
        EXPECT_GT(along, ext.Width * 3 / 4) << t.escapement;
        EXPECT_LE(along, ext.Width + slack) << t.escapement;
    }
}

TEST(QtCanvasText, FontOfNoSizeWritesNothing) {
    App();
    QImage img = White(60, 60);
    {
        QtCanvas c(img);
        c.SetFontSize(0);
        c.TextOut(10, 10, "abc");
        EXPECT_EQ(c.TextExtent("abc"), (TextSize{0, 0}));
    }
    EXPECT_TRUE(DarkPixels(img).empty());
}

// The wide and dashed pens as the plain definition paints them: the pen's dot at every
// step of the line, a dashed pixel wherever its pattern is on.
void ReferenceStyledLine(QImage& img, std::uint32_t argb, int w, PenStyle style, int& pos, int x0,
                         int y0, int x1, int y1) {
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    const std::vector<int>* pattern = nullptr;
    if (w == 1 && style == PenStyle::Dash) pattern = &dash;
    if (w == 1 && style == PenStyle::Dot) pattern = &dot;
    if (w == 1 && style == PenStyle::DashDot) pattern = &dashDot;
    if (w == 1 && style == PenStyle::DashDotDot) pattern = &dashDotDot;
    const auto on = [&](int p) {
        if (!pattern) return true;
        int total = 0;
        for (int v : *pattern) total += v;
        p %= total;
        for (std::size_t i = 0; i < pattern->size(); ++i) {
            if (p < (*pattern)[i]) return i % 2 == 0;
            p -= (*pattern)[i];
        }
        return true;
    };
    const int lo = -(w - 1) / 2, hi = w / 2;
    const double c = (hi + lo) / 2.0, r2 = w * w / 4.0;
    const auto plot = [&](int cx, int cy) {
        for (int dy = lo; dy <= hi; ++dy)
            for (int dx = lo; dx <= hi; ++dx) {
                if (w > 2 && (dx - c) * (dx - c) + (dy - c) * (dy - c) > r2) continue;
                const int x = cx + dx, y = cy + dy;
                if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
                    img.setPixel(x, y, argb);
            }
    };
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, x = x0, y = y0;
    for (;;) {
        const bool last = x == x1 && y == y1;
        if (last && w == 1) break;
        if (on(pos)) plot(x, y);
        ++pos;
        if (last) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

TEST(QtCanvasLines, StyledLinesPaintThePenDotAtEveryStep) {
    // Random chains of segments, some running off the picture (by less than the margin
    // the rasterizer cuts lines to), for each width and style.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-3, 63);
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot,
                               PenStyle::DashDotDot};
    for (int w = 1; w <= 9; ++w)
        for (PenStyle style : styles)
            for (int chain = 0; chain < 6; ++chain) {
                if (w == 1 && style == PenStyle::Solid) continue;
                QImage fast = White(61, 61), ref = White(61, 61);
                PixelBuffer buf{reinterpret_cast<std::uint32_t*>(fast.bits()), fast.width(),
                                fast.height(), static_cast<int>(fast.bytesPerLine() / 4)};
                StyledStroke st{w, style, 0};
                int pos = 0;
                int x = coord(rng), y = coord(rng);
                for (int seg = 0; seg < 8; ++seg) {
                    const int nx = coord(rng), ny = chain % 2 ? y : coord(rng);
                    RasterStyledLine(buf, 0xFF102030u, st, x, y, nx, ny);
                    ReferenceStyledLine(ref, 0xFF102030u, w, style, pos, x, y, nx, ny);
                    x = nx, y = ny;
                }
                ASSERT_EQ(fast, ref)
                    << "width " << w << " style " << int(style) << " chain " << chain;
                EXPECT_EQ(st.PatternPos, pos);
            }
}

TEST(QtCanvasFill, OwnPolygonFillGivesQPaintersPixels) {
    // Random polygons, crossing themselves and running off the top and bottom, with
    // vertices on a coarse grid too so that pixel centres fall exactly on edges.
    std::mt19937 rng(5);
    for (int round = 0; round < 600; ++round) {
        const int grid = round % 3 == 0 ? 4 : 1;
        std::uniform_int_distribution<int> cx(0, 63 / grid), cy(-8 / grid, 70 / grid);
        std::vector<CanvasPoint> pts(3 + round % 40);
        for (CanvasPoint& p : pts) p = {cx(rng) * grid, cy(rng) * grid};
        QImage ours = White(64, 56), qt = White(64, 56);
        PixelBuffer buf{reinterpret_cast<std::uint32_t*>(ours.bits()), ours.width(), ours.height(),
                        static_cast<int>(ours.bytesPerLine() / 4)};
        ASSERT_TRUE(RasterPolygonFill(buf, 0xFF336699u, nullptr, pts));
        {
            QPainter p(&qt);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x33, 0x66, 0x99));
            std::vector<QPoint> q;
            for (const CanvasPoint& c : pts) q.emplace_back(c.x, c.y);
            p.drawPolygon(q.data(), static_cast<int>(q.size()), Qt::OddEvenFill);
        }
        ASSERT_EQ(ours, qt) << "round " << round;
    }
    // Columns outside the picture are left to the painter.
    QImage img = White(20, 20);
    PixelBuffer buf{reinterpret_cast<std::uint32_t*>(img.bits()), 20, 20,
                    static_cast<int>(img.bytesPerLine() / 4)};
    const std::vector<CanvasPoint> left{{-1, 0}, {10, 0}, {10, 10}};
    const std::vector<CanvasPoint> right{{0, 0}, {20, 0}, {10, 10}};
    EXPECT_FALSE(RasterPolygonFill(buf, 0xFF000000u, nullptr, left));
    EXPECT_FALSE(RasterPolygonFill(buf, 0xFF000000u, nullptr, right));
    EXPECT_EQ(img, White(20, 20));
}

TEST(QtCanvasFill, PolygonBrushesGiveThePaintersPixels) {
    // Every brush the canvas fills itself, on polygons at odd offsets so that a hatch laid
    // from the wrong origin shows.
    const std::pair<BrushStyle, Qt::BrushStyle> styles[] = {
        {BrushStyle::Solid, Qt::SolidPattern},        {BrushStyle::Horizontal, Qt::HorPattern},
        {BrushStyle::Vertical, Qt::VerPattern},       {BrushStyle::FDiagonal, Qt::FDiagPattern},
        {BrushStyle::BDiagonal, Qt::BDiagPattern},    {BrushStyle::Cross, Qt::CrossPattern},
        {BrushStyle::DiagCross, Qt::DiagCrossPattern}};
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> cx(0, 70), cy(-5, 60);
    for (const auto& [ours, qtStyle] : styles)
        for (int round = 0; round < 20; ++round) {
            std::vector<CanvasPoint> pts(3 + round % 7);
            for (CanvasPoint& p : pts) p = {cx(rng), cy(rng)};
            QImage a = White(71, 55), b = White(71, 55);
            {
                QtCanvas c(a);
                c.SetPenStyle(PenStyle::Clear);
                c.SetBrushColor(kRed);
                c.SetBrushStyle(ours);
                c.Polygon(pts);
            }
            {
                QPainter p(&b);
                p.setPen(Qt::NoPen);
                p.setBrush(QBrush(Qt::red, qtStyle));
                std::vector<QPoint> q;
                for (const CanvasPoint& c : pts) q.emplace_back(c.x, c.y);
                p.drawPolygon(q.data(), static_cast<int>(q.size()), Qt::OddEvenFill);
            }
            ASSERT_EQ(a, b) << "brush " << int(ours) << " round " << round;
        }
}

}  // namespace
}  // namespace travik
