// The conventional sign routines, asserted on the strokes they leave on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "symbology/Signs.h"

namespace travik {
namespace {

using Pts = std::vector<TGn>;
using Line = std::vector<CanvasPoint>;

std::vector<Line> PointsOf(const RecordingCanvas& c, CanvasOp op) {
    std::vector<Line> out;
    for (const CanvasCall& call : c.Calls(op)) out.push_back(call.Points);
    return out;
}

std::vector<Line> Lines(const RecordingCanvas& c) { return PointsOf(c, CanvasOp::Line); }
std::vector<Line> Polylines(const RecordingCanvas& c) { return PointsOf(c, CanvasOp::Polyline); }

// The polyline of a small circle centred at (x, y).
Line SmallCircle(int x, int y) {
    const auto ring = SmallCirclePoints(x, y);
    return {ring.begin(), ring.end()};
}

TEST(SmallCircle, RingOfEightPixelsInsideTheFourPixelSquare) {
    // The pixels a thin line rasterizer without end pixels sets for the polyline: each
    // line's start. They must be the 8 ring pixels, each once.
    const auto ring = SmallCirclePoints(10, 20);
    EXPECT_EQ(ring.front(), ring.back());
    std::vector<CanvasPoint> starts(ring.begin(), ring.end() - 1);
    std::sort(starts.begin(), starts.end(),
              [](auto a, auto b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
    EXPECT_EQ(starts,
              (std::vector<CanvasPoint>{
                  {9, 18}, {10, 18}, {8, 19}, {11, 19}, {8, 20}, {11, 20}, {9, 21}, {10, 21}}));
    // Consecutive points are neighbours, so no line draws a pixel beyond its start.
    for (std::size_t i = 1; i < ring.size(); ++i) {
        EXPECT_LE(std::abs(ring[i].x - ring[i - 1].x), 1);
        EXPECT_LE(std::abs(ring[i].y - ring[i - 1].y), 1);
    }
}

TEST(SmallCircle, AtTheEndsOfThePixelRangeTheRingStaysInIt) {
    // Vertices far off the picture are clamped to the pixel range; their rings must not
    // run past it.
    const auto high = SmallCirclePoints(INT_MAX, INT_MAX);
    const auto low = SmallCirclePoints(INT_MIN, INT_MIN);
    EXPECT_EQ(high, SmallCirclePoints(INT_MAX - 1, INT_MAX - 1));
    EXPECT_EQ(low, SmallCirclePoints(INT_MIN + 2, INT_MIN + 2));
    EXPECT_EQ(high[2], (CanvasPoint{INT_MAX, INT_MAX - 2}));
    EXPECT_EQ(low[6], (CanvasPoint{INT_MIN, INT_MIN + 2}));
}

TEST(CrossTickLine, TicksEveryTenPixelsRoundedHalvesToEven) {
    struct Case {
        Pts v;
        std::vector<Line> ticks;
    };
    const Case cases[] = {
        // -2.5 and 2.5 round to -2 and 2.
        {{{0, 0}, {35, 0}},
         {{{0, -2}, {0, 2}}, {{10, -2}, {10, 2}}, {{20, -2}, {20, 2}}, {{30, -2}, {30, 2}}}},
        // No tick falls on the end of a segment.
        {{{0, 0}, {30, 0}}, {{{0, -2}, {0, 2}}, {{10, -2}, {10, 2}}, {{20, -2}, {20, 2}}}},
        // Going up the screen the right-hand normal is +x: 5 -/+ 2.5 -> 2 and 8 (even).
        {{{5, 20}, {5, 5}}, {{{2, 20}, {8, 20}}, {{2, 10}, {8, 10}}}},
        // A segment shorter than the step still gets the tick at its start.
        {{{0, 0}, {4, 0}}, {{{0, -2}, {0, 2}}}},
        // A zero-length segment has no direction and no tick.
        {{{7, 7}, {7, 7}}, {}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawCrossTickLine(c, k.v);
        EXPECT_EQ(Lines(c), k.ticks) << "from " << k.v[0].x << "," << k.v[0].y;
        ASSERT_EQ(Polylines(c).size(), 1u);
        EXPECT_EQ(Polylines(c)[0], (Line{{k.v[0].x, k.v[0].y}, {k.v[1].x, k.v[1].y}}));
    }
}

TEST(SideTickLine, TicksOnTheRightOfTheDirectionOfDigitizing) {
    RecordingCanvas right;
    DrawSideTickLine(right, Pts{{0, 0}, {35, 0}});
    EXPECT_EQ(Lines(right), (std::vector<Line>{{{3, 3}, {3, 0}},
                                               {{9, 3}, {9, 0}},
                                               {{15, 3}, {15, 0}},
                                               {{21, 3}, {21, 0}},
                                               {{27, 3}, {27, 0}}}));
    // Digitized right to left the ticks stand above the line.
    RecordingCanvas left;
    DrawSideTickLine(left, Pts{{35, 0}, {0, 0}});
    EXPECT_EQ(Lines(left), (std::vector<Line>{{{32, -3}, {32, 0}},
                                              {{26, -3}, {26, 0}},
                                              {{20, -3}, {20, 0}},
                                              {{14, -3}, {14, 0}},
                                              {{8, -3}, {8, 0}}}));
    // A tick needs a whole step before the segment end: 6 pixels give none.
    RecordingCanvas shortSeg;
    DrawSideTickLine(shortSeg, Pts{{0, 0}, {6, 0}});
    EXPECT_TRUE(Lines(shortSeg).empty());
    EXPECT_EQ(Polylines(shortSeg).size(), 1u);
}

TEST(SkippedSegments, NegativeXLeavesOutTheSegmentAndItsDecoration) {
    const Pts v{{-5, 0}, {10, 0}, {22, 0}, {-1, 5}, {30, 5}, {45, 5}};
    RecordingCanvas poly;
    DrawSkippingPolyline(poly, v);
    EXPECT_EQ(Polylines(poly), (std::vector<Line>{{{10, 0}, {22, 0}}, {{30, 5}, {45, 5}}}));

    RecordingCanvas ticks;
    DrawCrossTickLine(ticks, v);
    EXPECT_EQ(Polylines(ticks), Polylines(poly));
    // Ticks only on the two kept segments: at 10, 20 and at 30, 40.
    std::vector<int> xs;
    for (const Line& t : Lines(ticks)) xs.push_back(t[0].x);
    EXPECT_EQ(xs, (std::vector<int>{10, 20, 30, 40}));

    // x = 0 is on the picture and is kept.
    RecordingCanvas zero;
    DrawSkippingPolyline(zero, Pts{{0, 0}, {0, 9}});
    EXPECT_EQ(Polylines(zero).size(), 1u);
}

TEST(CircleChain, MarksByCode) {
    struct Case {
        int code;
        Pts v;
        std::vector<Line> circles;
        std::vector<Line> dots;
    };
    const Case cases[] = {
        // 2560: a dot at mark 1 (the start), a circle at mark 2, and so on every 6 pixels.
        {2560, {{0, 0}, {20, 0}}, {SmallCircle(6, 0), SmallCircle(18, 0)}, {{{0, 0}}, {{12, 0}}}},
        // 2410: a circle every 8 pixels.
        {2410, {{0, 0}, {20, 0}}, {SmallCircle(0, 0), SmallCircle(8, 0), SmallCircle(16, 0)}, {}},
        // Any other code: nothing.
        {2411, {{0, 0}, {20, 0}}, {}, {}},
        // Skipped segment: nothing.
        {2410, {{-1, 0}, {20, 0}}, {}, {}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawCircleChain(c, k.v, k.code);
        // Only circles: the line itself is not drawn.
        EXPECT_EQ(Polylines(c), k.circles) << k.code;
        EXPECT_EQ(PointsOf(c, CanvasOp::Pixel), k.dots) << k.code;
        EXPECT_TRUE(Lines(c).empty());
        for (const CanvasCall& d : c.Calls(CanvasOp::Pixel)) EXPECT_EQ(d.Color, 0x000000u);
    }
}

TEST(CodeMarkedLine, MarksByCode) {
    struct Case {
        int code;
        std::vector<Line> lines;
        std::vector<Line> circles;
        std::vector<Line> dots;
        std::vector<Line> filled;
    };
    const Line seg{{0, 0}, {20, 0}};
    const Case cases[] = {
        {4741, {seg}, {}, {}, {{{-2, -2}, {2, 2}}, {{10, -2}, {14, 2}}}},
        {3861, {}, {SmallCircle(0, 0), SmallCircle(10, 0)}, {}, {}},
        {3970, {}, {SmallCircle(6, 0), SmallCircle(18, 0)}, {{{0, 0}}, {{12, 0}}}, {}},
        {3681, {}, {}, {}, {}},
        {4744, {}, {}, {}, {}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        c.SetBrush({0x00FF00, BrushStyle::Horizontal});
        DrawCodeMarkedLine(c, Pts{{0, 0}, {20, 0}}, k.code);
        EXPECT_EQ(Lines(c), k.lines) << k.code;
        EXPECT_EQ(Polylines(c), k.circles) << k.code;
        EXPECT_EQ(PointsOf(c, CanvasOp::Pixel), k.dots) << k.code;
        EXPECT_EQ(PointsOf(c, CanvasOp::Ellipse), k.filled) << k.code;
        for (const CanvasCall& e : c.Calls(CanvasOp::Ellipse))
            EXPECT_EQ(e.Brush, (CanvasBrush{0x000000, BrushStyle::Solid}));
        EXPECT_EQ(CodeMarkedLineDraws(k.code), !c.Calls().empty()) << k.code;
    }
}

TEST(VertexCircleLine, CirclesAtEveryVertexAndStubsAtSegmentEnds) {
    RecordingCanvas c;
    DrawVertexCircleLine(c, Pts{{0, 0}, {15, 0}}, 780);
    EXPECT_EQ(Polylines(c), (std::vector<Line>{SmallCircle(0, 0), SmallCircle(15, 0)}));
    // Two overlapping stubs cover a 15-pixel segment.
    EXPECT_EQ(Lines(c), (std::vector<Line>{{{0, 0}, {10, 0}}, {{15, 0}, {5, 0}}}));

    // A vertex left of the picture still gets its circle; its segment no stubs.
    RecordingCanvas off;
    DrawVertexCircleLine(off, Pts{{-4, 0}, {30, 0}, {60, 0}}, 1141);
    EXPECT_EQ(Polylines(off).size(), 3u);
    EXPECT_EQ(Lines(off), (std::vector<Line>{{{30, 0}, {40, 0}}, {{60, 0}, {50, 0}}}));

    // 1152 and 1154 are arrows.
    RecordingCanvas arrow;
    DrawVertexCircleLine(arrow, Pts{{0, 0}, {10, 0}}, 1152);
    EXPECT_TRUE(Polylines(arrow).empty());
    EXPECT_EQ(Lines(arrow).size(), 3u);
}

TEST(SingleSegmentSigns, OnlyTheFirstSegmentWithItsEnd) {
    const Pts five{{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, 10}};
    struct Case {
        const char* name;
        void (*draw)(Canvas&, std::span<const TGn>);
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"first", DrawFirstSegment, {{{0, 0}, {10, 0}}}},
        {"bar", DrawEndBarSegment, {{{0, 0}, {10, 0}}, {{10, 4}, {10, -4}}}},
        // Barbs 6 pixels at 30 degrees: 10 - 6 cos 30 = 4.80 -> 5, 6 sin 30 = 3.
        {"arrow", DrawArrowSegment, {{{0, 0}, {10, 0}}, {{10, 0}, {5, -3}}, {{10, 0}, {5, 3}}}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        k.draw(c, five);
        EXPECT_EQ(Lines(c), k.lines) << k.name;
        RecordingCanvas one;
        k.draw(one, Pts{{3, 3}});
        EXPECT_TRUE(one.Calls().empty()) << k.name;
        // Drawn without the negative-x test.
        RecordingCanvas neg;
        k.draw(neg, Pts{{-10, 0}, {0, 0}});
        ASSERT_FALSE(Lines(neg).empty()) << k.name;
        EXPECT_EQ(Lines(neg)[0], (Line{{-10, 0}, {0, 0}})) << k.name;
    }
}

TEST(ArrowSegment, PointsInTheDirectionOfDigitizing) {
    RecordingCanvas c;
    DrawArrowSegment(c, Pts{{10, 40}, {10, 0}});  // up the screen
    const auto l = Lines(c);
    ASSERT_EQ(l.size(), 3u);
    // The barbs trail below the tip.
    EXPECT_GT(l[1][1].y, 0);
    EXPECT_GT(l[2][1].y, 0);
    EXPECT_NE(l[1][1].x, l[2][1].x);
}

TEST(LineWithCentreCross, CrossAtTheMeanOfAllButTheLastVertex) {
    struct Case {
        Pts v;
        CanvasPoint centre;
    };
    const Case cases[] = {
        // A closed square: its four corners once each.
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {5, 5}},
        // Two vertices: the first.
        {{{4, 6}, {40, 60}}, {4, 6}},
        // One vertex.
        {{{4, 6}}, {4, 6}},
        // Mean 2.5 rounds to 2, 3.5 to 4.
        {{{0, 0}, {5, 7}, {99, 99}}, {2, 4}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawLineWithCentreCross(c, k.v);
        const int x = k.centre.x, y = k.centre.y;
        EXPECT_EQ(Lines(c),
                  (std::vector<Line>{{{x + 2, y}, {x - 2, y}}, {{x, y - 2}, {x, y + 2}}}));
    }
}

TEST(FillClosedArea, ComparesOnlyTheXOfTheEnds) {
    RecordingCanvas filled;
    EXPECT_TRUE(FillClosedArea(filled, Pts{{10, 5}, {50, 5}, {50, 60}, {10, 90}}));
    EXPECT_EQ(PointsOf(filled, CanvasOp::Polygon),
              (std::vector<Line>{{{10, 5}, {50, 5}, {50, 60}, {10, 90}}}));

    RecordingCanvas open;
    EXPECT_FALSE(FillClosedArea(open, Pts{{10, 5}, {50, 5}, {50, 60}, {11, 5}}));
    EXPECT_TRUE(open.Calls().empty());

    // A vertex left of the picture repeats the polygon's previous point.
    RecordingCanvas neg;
    EXPECT_TRUE(FillClosedArea(neg, Pts{{10, 5}, {-3, 5}, {-8, 40}, {30, 40}, {10, 5}}));
    EXPECT_EQ(PointsOf(neg, CanvasOp::Polygon),
              (std::vector<Line>{{{10, 5}, {10, 5}, {10, 5}, {30, 40}, {10, 5}}}));
}

TEST(CircleCentre, CircumcentreOrNoneForDegenerateTriples) {
    struct Case {
        Pts v;
        std::optional<TGn> centre;
    };
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {0, 10}}, TGn{5, 5}},
        {{{0, 0}, {10, 0}, {0, 10}, {500, 500}}, TGn{5, 5}},  // only the first three count
        {{{100, 50}, {80, 70}, {60, 50}}, TGn{80, 50}},
        {{{0, 0}, {3, 0}, {0, 1}}, TGn{2, 0}},  // 1.5 -> 2 and 0.5 -> 0
        {{{0, 0}, {10, 10}, {20, 20}}, std::nullopt},
        {{{0, 0}, {0, 0}, {20, 20}}, std::nullopt},
        {{{5, 5}, {5, 5}, {5, 5}}, std::nullopt},
    };
    for (const Case& k : cases) EXPECT_EQ(CircleCentre(k.v), k.centre);
}

TEST(Figures, CircleAndArcThroughThreePoints) {
    const Pts v{{100, 50}, {80, 70}, {60, 50}};  // centre (80, 50), radius 20
    RecordingCanvas circle;
    DrawCircleFigure(circle, v);
    EXPECT_EQ(PointsOf(circle, CanvasOp::Arc),
              (std::vector<Line>{{{60, 30}, {100, 70}, {100, 70}, {100, 70}}}));

    // From the radius through vertex 2 to the radius through vertex 0, counter-clockwise.
    RecordingCanvas arc;
    DrawArcFigure(arc, v);
    EXPECT_EQ(PointsOf(arc, CanvasOp::Arc),
              (std::vector<Line>{{{60, 30}, {100, 70}, {60, 50}, {100, 50}}}));

    // No circle through them: the polyline through the three points.
    for (auto draw : {DrawCircleFigure, DrawArcFigure}) {
        for (const Pts& bad : {Pts{{0, 0}, {10, 10}, {30, 30}}, Pts{{0, 0}, {0, 0}, {30, 5}}}) {
            RecordingCanvas c;
            draw(c, bad);
            EXPECT_TRUE(c.Calls(CanvasOp::Arc).empty());
            ASSERT_EQ(Polylines(c).size(), 1u);
            EXPECT_EQ(Polylines(c)[0].size(), 3u);
        }
    }
}

TEST(Figures, FarAwayPointsStayDefined) {
    // Three nearly collinear points give a huge circle: the box saturates instead of
    // overflowing.
    RecordingCanvas c;
    DrawCircleFigure(c, Pts{{0, 0}, {1000000, 1}, {2000000, 0}});
    ASSERT_EQ(c.Calls(CanvasOp::Arc).size(), 1u);
    const Line box = c.Calls(CanvasOp::Arc)[0].Points;
    EXPECT_LE(box[0].y, box[1].y);
    EXPECT_LE(box[0].x, box[1].x);
}

TEST(PlotPixel, NotXorDrawsALineOfOnePixelThatCanBeUndone) {
    RecordingCanvas copy;
    PlotPixel(copy, 4, 5, 0x0000FF);
    ASSERT_EQ(copy.Calls(CanvasOp::Pixel).size(), 1u);
    EXPECT_EQ(copy.Calls(CanvasOp::Pixel)[0].Color, 0x0000FFu);

    RecordingCanvas xr;
    xr.SetPen({0x123456, 3, PenStyle::Dash, PenMode::NotXor});
    xr.MoveTo(70, 80);
    PlotPixel(xr, 4, 5, 0x0000FF);
    ASSERT_EQ(Lines(xr), (std::vector<Line>{{{4, 5}, {5, 5}}}));
    EXPECT_EQ(xr.Calls(CanvasOp::Line)[0].Pen,
              (CanvasPen{0x0000FF, 1, PenStyle::Solid, PenMode::NotXor}));
    EXPECT_TRUE(xr.Calls(CanvasOp::Pixel).empty());
    // The caller's pen and position are back.
    EXPECT_EQ(xr.Pen(), (CanvasPen{0x123456, 3, PenStyle::Dash, PenMode::NotXor}));
    EXPECT_EQ(xr.PenPos(), (CanvasPoint{70, 80}));
}

}  // namespace
}  // namespace travik
