// The object drawing dispatch of both ranges, asserted on a recording canvas.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"
#include "symbology/DrawObject.h"
#include "symbology/Signs.h"
#include "tests/model/ObjTestSupport.h"

namespace travik {
namespace {

using Pts = std::vector<TGn>;
using Line = std::vector<CanvasPoint>;

// Both colours differ from yellow and from the fixed pens of codes 1490 and 2131, so a check on
// colour shows whether the object's own pen was used or replaced.
constexpr TColor kObjPen = 0x00442211;
constexpr TColor kObjBrush = 0x0000AA00;

// A view of one metre per pixel with its top-left corner at X = 1000, Y = 0: the pixel
// (x, y) is the ground point X = 1000 - y, Y = x.
Workspace MakeWorkspace(int range) {
    Workspace ws = testing_support::PixelWorkspace();
    ws.ScaleRange = static_cast<std::uint8_t>(range);
    return ws;
}

// Takes vertices in pixels and stores them as ground points. DrawObject converts them back, so a
// test can write its input and the expected canvas points with the same numbers. The solid brush
// lets a closed area show up as a filled polygon.
TObj MakeObj(int kind, int code, const Pts& pixels, int figure = 0) {
    TObj o;
    o.Kind = static_cast<std::uint8_t>(kind);
    o.SemCode = code;
    o.Figure = static_cast<std::uint8_t>(figure);
    o.PenColor = kObjPen;
    o.PenWidth = 1;
    o.PenStyle = 0;
    o.BrushColor = kObjBrush;
    o.BrushStyle = static_cast<std::uint8_t>(BrushStyle::Solid);
    for (const TGn& p : pixels) o.Vertices.push_back(testing_support::Ground(p.x, p.y));
    return o;
}

// The object is passed by reference because drawing can change it: figures lose surplus vertices
// and a zero pen width may be raised. Some tests look at the object afterwards for this reason.
std::vector<CanvasCall> Draw(Workspace& ws, TObj& o) {
    RecordingCanvas c;
    DrawObject(c, ws, o, nullptr);
    return c.Calls();
}

// Drops the pen and brush of each call. A sign routine called directly draws with the canvas
// defaults, while DrawObject sets the object's pen first, so only the operations and points can be
// compared.
std::vector<std::pair<CanvasOp, Line>> Strokes(const std::vector<CanvasCall>& calls) {
    std::vector<std::pair<CanvasOp, Line>> out;
    for (const CanvasCall& c : calls) out.emplace_back(c.Op, c.Points);
    return out;
}

using SR = SignRoutine;

TEST(ChooseSign, Range10) {
    // Range 10 matches these codes whole: 840 has side ticks, while 841 in the table below is a
    // plain polyline.
    for (int code :
         {840,  850,  860,  870,  880,  1160, 1650, 1660, 1670, 1680, 1690, 1700, 2221, 2222,
          2290, 2310, 2370, 2800, 3150, 3320, 3330, 3420, 3430, 4010, 4720, 4730, 4750})
        EXPECT_EQ(ChooseSign(10, KindLine, code), SR::SideTicks) << code;
    for (int code : {930, 940, 2270, 2300})
        EXPECT_EQ(ChooseSign(10, KindLine, code), SR::CrossTicks) << code;
    struct Case {
        int kind, code;
        SR sign;
    };
    // The kind matters as much as the code. Code 840 gives side ticks on a line but an ordinary
    // area on an area, while 2222 and 2370 keep their ticks on both. Kinds 0 and 4 lie outside the
    // known ones and choose nothing.
    const Case cases[] = {
        {KindPoint, 1234, SR::Picture},
        {KindLine, 741, SR::CentreCross},
        {KindLine, 780, SR::VertexCircles},
        {KindLine, 790, SR::VertexCircles},
        {KindLine, 1891, SR::Arrow},
        {KindLine, 2410, SR::CircleChain},
        {KindLine, 2560, SR::CircleChain},
        {KindLine, 1490, SR::PlainPolyline},
        {KindLine, 2131, SR::PlainPolyline},
        {KindLine, 841, SR::PlainPolyline},  // whole codes here, not tens
        {KindLine, 1581, SR::PlainPolyline},
        {KindArea, 2222, SR::SideTicks},
        {KindArea, 2370, SR::SideTicks},
        {KindArea, 741, SR::CentreCross},
        {KindArea, 840, SR::Area},
        {KindComposite, 2222, SR::SideTicks},
        {KindComposite, 500, SR::Area},
        {0, 500, SR::None},
        {4, 500, SR::None},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ChooseSign(10, k.kind, k.code), k.sign) << k.kind << " " << k.code;
}

TEST(ChooseSign, Range5) {
    struct Case {
        int kind, code;
        SR sign;
    };
    // Range 5 mixes two ways of matching. Codes such as 1581 and 1583 are compared whole and lead
    // to different signs. Others are compared by tens: 879 and 870 both give 87, so they share a
    // sign. The two meet at 1150 to 1159, where 1151 has circles at its vertices but 1152 and 1154
    // are arrows, so the whole codes must be tested before the tens.
    const Case cases[] = {
        {KindPoint, 1234, SR::Picture},
        {KindLine, 1581, SR::CrossTicks},
        {KindLine, 1582, SR::CrossTicks},
        {KindLine, 2541, SR::CrossTicks},
        {KindLine, 1583, SR::FirstSegment},
        {KindLine, 1161, SR::EndBar},
        {KindLine, 1371, SR::Arrow},
        // By tens.
        {KindLine, 840, SR::SideTicks},
        {KindLine, 879, SR::SideTicks},
        {KindLine, 1665, SR::SideTicks},
        {KindLine, 1679, SR::SideTicks},
        {KindLine, 2805, SR::SideTicks},
        {KindLine, 3321, SR::SideTicks},
        {KindLine, 3339, SR::SideTicks},
        {KindLine, 3420, SR::SideTicks},
        {KindLine, 3438, SR::SideTicks},
        {KindLine, 4721, SR::SideTicks},
        {KindLine, 4735, SR::SideTicks},
        {KindLine, 4759, SR::SideTicks},
        {KindLine, 1140, SR::VertexCircles},
        {KindLine, 1151, SR::VertexCircles},
        {KindLine, 1152, SR::Arrow},
        {KindLine, 1154, SR::Arrow},
        {KindLine, 3861, SR::CodeMarked},
        {KindLine, 3970, SR::CodeMarked},
        {KindLine, 4742, SR::CodeMarked},
        // The marked-line codes without marks stay visible as lines.
        {KindLine, 3680, SR::SkippingPolyline},
        {KindLine, 3689, SR::SkippingPolyline},
        {KindLine, 3710, SR::SkippingPolyline},
        {KindLine, 3719, SR::SkippingPolyline},
        // Range-10 codes are nothing special here.
        {KindLine, 741, SR::SkippingPolyline},
        {KindLine, 1891, SR::SkippingPolyline},
        {KindLine, 2410, SR::SkippingPolyline},
        {KindLine, 880, SR::SkippingPolyline},
        {KindLine, 930, SR::SkippingPolyline},
        {KindLine, 1490, SR::SkippingPolyline},
        {KindArea, 2222, SR::Area},
        {KindArea, 3681, SR::Area},
        {KindComposite, 500, SR::Area},
        {0, 500, SR::None},
    };
    for (const Case& k : cases)
        EXPECT_EQ(ChooseSign(5, k.kind, k.code), k.sign) << k.kind << " " << k.code;
    // Code 840 has a sign in both known ranges, so None here can only come from the range. The
    // values 6, 9 and 11 stand right beside 5 and 10 and would catch a comparison by "less than".
    for (int range : {0, 1, 6, 9, 11, 255}) EXPECT_EQ(ChooseSign(range, KindLine, 840), SR::None);
}

TEST(DrawObject, DrawsWhatTheTableChooses) {
    // Three segments with two corners, so routines that draw only the first segment give a result
    // different from those that follow the whole line.
    const Pts line{{0, 0}, {35, 0}, {35, 40}, {70, 40}};
    using Routine = std::function<void(Canvas&, std::span<const TGn>)>;
    struct Case {
        int range, kind, code;
        Routine routine;
    };
    // The routines that also need the code are wrapped in lambdas that fix it, which gives the
    // whole table one signature.
    const Case cases[] = {
        {10, KindLine, 741, DrawLineWithCentreCross},
        {10, KindLine, 780, [](Canvas& c, auto v) { DrawVertexCircleLine(c, v, 780); }},
        {10, KindLine, 3150, DrawSideTickLine},
        {10, KindLine, 2300, DrawCrossTickLine},
        {10, KindLine, 1891, DrawArrowSegment},
        {10, KindLine, 2560, [](Canvas& c, auto v) { DrawCircleChain(c, v, 2560); }},
        {10, KindLine, 555, DrawPlainPolyline},
        {10, KindArea, 2370, DrawSideTickLine},
        {5, KindLine, 2541, DrawCrossTickLine},
        {5, KindLine, 1583, DrawFirstSegment},
        {5, KindLine, 1161, DrawEndBarSegment},
        {5, KindLine, 1371, DrawArrowSegment},
        {5, KindLine, 4731, DrawSideTickLine},
        {5, KindLine, 1153, [](Canvas& c, auto v) { DrawVertexCircleLine(c, v, 1153); }},
        {5, KindLine, 3971, [](Canvas& c, auto v) { DrawCodeMarkedLine(c, v, 3971); }},
        {5, KindLine, 555, DrawSkippingPolyline},
        {5, KindLine, 3685, DrawSkippingPolyline},
    };
    for (const Case& k : cases) {
        Workspace ws = MakeWorkspace(k.range);
        TObj o = MakeObj(k.kind, k.code, line);
        RecordingCanvas expected;
        // The routine gets the pixel points directly, while DrawObject below starts from ground
        // points. Equal strokes therefore prove both the choice of routine and the conversion, but
        // say nothing about whether the sign itself has the right shape.
        k.routine(expected, line);
        // If the routine drew nothing, an object that was not drawn either would count as a match.
        ASSERT_FALSE(expected.Calls().empty());
        EXPECT_EQ(Strokes(Draw(ws, o)), Strokes(expected.Calls())) << k.range << " " << k.code;
    }
}

TEST(DrawObject, PenAndBrushFromTheObject) {
    for (int range : {5, 10}) {
        Workspace ws = MakeWorkspace(range);
        TObj o = MakeObj(KindLine, 555, {{0, 0}, {10, 10}});
        // Width, pen style and brush style are all moved away from the values MakeObj gives. Style
        // numbers turn into canvas styles here: pen 2 is Dot and brush 6 is Cross.
        o.PenWidth = 3;
        o.PenStyle = 2;
        o.BrushStyle = 6;
        RecordingCanvas c;
        c.SetPenMode(PenMode::NotXor);  // the caller's choice, left alone
        DrawObject(c, ws, o, nullptr);
        ASSERT_EQ(c.Calls().size(), 1u);
        EXPECT_EQ(c.Calls()[0].Pen, (CanvasPen{kObjPen, 3, PenStyle::Dot, PenMode::NotXor}));
        EXPECT_EQ(c.Calls()[0].Brush, (CanvasBrush{kObjBrush, BrushStyle::Cross}));
    }
}

TEST(DrawObject, CodeSpecificPensOfRange10) {
    struct Case {
        int range, code;
        CanvasPen pen;
    };
    // What the canvas should hold when no rule for the code applies: the pen from MakeObj in the
    // default copy mode.
    const CanvasPen own{kObjPen, 1, PenStyle::Solid, PenMode::Copy};
    // Codes 1490, 2131 and 902 appear with both ranges, because their special pens belong to range
    // 10 alone. Code 902 changes only the width, from 1 to 2, and keeps the object's colour, while
    // its neighbour 903 changes nothing.
    const Case cases[] = {
        {10, 1490, {0x008000, 1, PenStyle::Solid, PenMode::Copy}},
        {5, 1490, own},
        {10, 2131, {0x0000FF, 2, PenStyle::Solid, PenMode::Copy}},
        {5, 2131, own},
        {10, 902, {kObjPen, 2, PenStyle::Solid, PenMode::Copy}},
        {5, 902, own},
        {10, 903, own},
    };
    for (const Case& k : cases) {
        Workspace ws = MakeWorkspace(k.range);
        TObj o = MakeObj(KindLine, k.code, {{0, 0}, {10, 10}, {20, 0}});
        const auto calls = Draw(ws, o);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Op, CanvasOp::Polyline);
        EXPECT_EQ(calls[0].Pen, k.pen) << k.range << " " << k.code;
    }
    // Only lines: an area of code 2131 keeps its pen.
    Workspace ws = MakeWorkspace(10);
    TObj area = MakeObj(KindArea, 2131, {{0, 0}, {10, 10}, {0, 20}, {0, 0}});
    EXPECT_EQ(Draw(ws, area).at(0).Pen.Color, kObjPen);
}

TEST(DrawObject, PenWidthZeroIsRaisedInRange10Only) {
    Workspace ws10 = MakeWorkspace(10), ws5 = MakeWorkspace(5);
    TObj a = MakeObj(KindLine, 555, {{0, 0}, {10, 10}});
    a.PenWidth = 0;
    // Copied before anything is drawn, since the first Draw changes the width inside the object.
    TObj b = a;
    EXPECT_EQ(Draw(ws10, a).at(0).Pen.Width, 1);
    // The new width is written into the object and not just into the canvas pen, so it stays after
    // drawing. Range 5 passes zero through and leaves the object alone.
    EXPECT_EQ(a.PenWidth, 1);
    EXPECT_EQ(Draw(ws5, b).at(0).Pen.Width, 0);
    EXPECT_EQ(b.PenWidth, 0);
}

TEST(DrawObject, RasterModeDrawsInYellowAndOutlinesAreasInRange10) {
    Workspace ws = MakeWorkspace(10);
    ws.view.RasterMode = true;
    // Its ends agree, so without raster mode range 10 would fill it. The missing polygon below is
    // therefore the effect of the mode.
    TObj area = MakeObj(KindArea, 500, {{0, 0}, {10, 10}, {0, 20}, {0, 0}});
    const auto calls = Draw(ws, area);
    ASSERT_FALSE(calls.empty());
    for (const CanvasCall& c : calls) {
        EXPECT_NE(c.Op, CanvasOp::Polygon);
        EXPECT_EQ(c.Pen.Color, 0x00FFFFu);
    }
}

TEST(DrawObject, AreasFilledOrOutlined) {
    // The ends share pixel x = 10 although their y values are 5 and 90. That alone counts as
    // closed, so y takes no part in the decision.
    const Pts closed{{10, 5}, {50, 5}, {50, 60}, {10, 90}};  // x of the ends agree
    // The reverse case: y agrees at 5 but x is 10 against 11, and one pixel is enough to turn the
    // filled polygon into an outline.
    const Pts open{{10, 5}, {50, 5}, {50, 60}, {11, 5}};
    struct Case {
        int range, kind, code;
        Pts v;
        bool noFill;
        CanvasOp op;
    };
    const Case cases[] = {
        {10, KindArea, 500, closed, false, CanvasOp::Polygon},
        {5, KindArea, 500, closed, false, CanvasOp::Polygon},
        {10, KindArea, 500, open, false, CanvasOp::Polyline},
        {5, KindArea, 500, open, false, CanvasOp::Polyline},
        {10, KindArea, 500, closed, true, CanvasOp::Polyline},
        {5, KindArea, 500, closed, true, CanvasOp::Polygon},  // NoAreaFill is range 10's
        {10, KindComposite, 500, closed, false, CanvasOp::Polygon},
        {5, KindComposite, 500, closed, false, CanvasOp::Polygon},
        {5, KindComposite, 500, open, false, CanvasOp::Polyline},
        // The two marked outlines have no marks: the plain outline.
        {5, KindArea, 3681, open, false, CanvasOp::Polyline},
        {5, KindArea, 3710, open, false, CanvasOp::Polyline},
        {5, KindArea, 3710, closed, false, CanvasOp::Polygon},
    };
    for (const Case& k : cases) {
        Workspace ws = MakeWorkspace(k.range);
        ws.display.NoAreaFill = k.noFill;
        TObj o = MakeObj(k.kind, k.code, k.v);
        const auto calls = Draw(ws, o);
        ASSERT_EQ(calls.size(), 1u) << k.range << " " << k.code;
        EXPECT_EQ(calls[0].Op, k.op) << k.range << " kind " << k.kind << " " << k.code;
        // The vertices must reach the canvas unchanged, with no extra point added to close the
        // shape.
        Line expected;
        for (const TGn& p : k.v) expected.push_back({p.x, p.y});
        EXPECT_EQ(calls[0].Points, expected);
    }
}

TEST(DrawObject, MarkedLinesWithoutMarksAreDrawnInRange5) {
    for (int code : {3680, 3681, 3689, 3710, 3713, 3719}) {
        Workspace ws = MakeWorkspace(5);
        // The first vertex has a negative pixel x, which the skipping polyline leaves out, so two
        // of the three points remain. Getting them also shows that these codes are drawn at all.
        TObj o = MakeObj(KindLine, code, {{-5, 0}, {10, 0}, {20, 5}});
        const auto calls = Draw(ws, o);
        ASSERT_EQ(calls.size(), 1u) << code;
        EXPECT_EQ(calls[0].Points, (Line{{10, 0}, {20, 5}})) << code;
    }
}

TEST(DrawObject, FiguresAreCutToThreeVertices) {
    for (int range : {5, 10}) {
        // A figure is drawn the same way whatever the kind, so the figure must be looked at before
        // the kind chooses a sign.
        for (int kind : {KindLine, KindArea, KindPoint}) {
            Workspace ws = MakeWorkspace(range);
            // The first three vertices lie on a circle with centre (80, 50) and radius 20. The
            // last two are surplus and would spoil the result if they were used.
            TObj circle =
                MakeObj(kind, 555, {{100, 50}, {80, 70}, {60, 50}, {1, 1}, {2, 2}}, FigureCircle);
            const auto calls = Draw(ws, circle);
            EXPECT_EQ(circle.VertexCount(), 3);
            ASSERT_EQ(calls.size(), 1u);
            // The first two points are the corners of the box around the circle: 80 - 20 and 50 -
            // 20 give (60, 30), 80 + 20 and 50 + 20 give (100, 70). A full circle starts and ends
            // at the same place, so the last two points are equal.
            EXPECT_EQ(calls[0].Points, (Line{{60, 30}, {100, 70}, {100, 70}, {100, 70}}));
            // Cut once: drawn again it stays the same.
            EXPECT_EQ(Strokes(Draw(ws, circle)), Strokes(calls));

            TObj arc = MakeObj(kind, 555, {{100, 50}, {80, 70}, {60, 50}, {9, 9}}, FigureArc);
            const auto arcCalls = Draw(ws, arc);
            EXPECT_EQ(arc.VertexCount(), 3);
            ASSERT_EQ(arcCalls.size(), 1u);
            // Same box as the circle, but now the two end points differ: the third vertex comes
            // first and the first vertex last. Swapping them would describe the other half of the
            // circle.
            EXPECT_EQ(arcCalls[0].Points, (Line{{60, 30}, {100, 70}, {60, 50}, {100, 50}}));

            // Two vertices make no figure; three on one line make the polyline.
            TObj two = MakeObj(kind, 555, {{0, 0}, {10, 10}}, FigureCircle);
            EXPECT_TRUE(Draw(ws, two).empty());
            // The first three vertices lie on one diagonal, so no circle passes through them. The
            // fourth must still be cut, which is why the polyline below ends at (30, 30).
            TObj straight = MakeObj(kind, 555, {{0, 0}, {10, 10}, {30, 30}, {4, 4}}, FigureArc);
            const auto s = Draw(ws, straight);
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(s[0].Op, CanvasOp::Polyline);
            EXPECT_EQ(s[0].Points, (Line{{0, 0}, {10, 10}, {30, 30}}));
        }
    }
    // A rectangle is an area.
    Workspace ws = MakeWorkspace(10);
    // Five vertices must survive here: the cut to three is for circles and arcs, and a rectangle
    // trimmed that way would lose two of its corners.
    TObj rect = MakeObj(KindArea, 555, {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}, FigureRect);
    EXPECT_EQ(Draw(ws, rect).at(0).Op, CanvasOp::Polygon);
    EXPECT_EQ(rect.VertexCount(), 5);
}

TEST(DrawObject, PointWithoutPictureShowsTheFallbackCircleAtEachVertex) {
    for (int range : {5, 10}) {
        Workspace ws = MakeWorkspace(range);
        TObj o = MakeObj(KindPoint, 999999, {{10, 20}, {30, 40}});
        const auto calls = Draw(ws, o);
        // One circle for each vertex: a point object with two vertices is shown in two places.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].Op, CanvasOp::Polyline);
        // The expected circles are computed from pixel positions, so the sign has to be placed
        // after the conversion from ground points.
        const auto a = SmallCirclePoints(10, 20), b = SmallCirclePoints(30, 40);
        EXPECT_EQ(calls[0].Points, Line(a.begin(), a.end()));
        EXPECT_EQ(calls[1].Points, Line(b.begin(), b.end()));
        EXPECT_EQ(calls[0].Pen.Color, kObjPen);
    }
}

TEST(DrawObject, CharacteristicsLastAndOnlyWhenVisible) {
    for (int range : {5, 10}) {
        for (bool visible : {false, true}) {
            Workspace ws = MakeWorkspace(range);
            ws.display.CharsVisible = visible;
            TObj o = MakeObj(KindLine, 555, {{0, 0}, {100, 0}});
            TChars ch;
            ch.CharKind = 1;
            ch.CharText = "12;";
            ch.Placement = 1;
            // Ground X runs against pixel y and ground Y is pixel x, so these four values describe
            // a text line from pixel (50, 50) to (150, 50).
            ch.X1 = 1000 - 50;
            ch.Y1 = 50;
            ch.X2 = 1000 - 50;
            ch.Y2 = 150;
            ch.FontName = "Arial";
            ch.FontSize = 8;
            // Two equal entries, so that drawing only the first of them would be noticed.
            o.Chars = {ch, ch};
            const auto calls = Draw(ws, o);
            ASSERT_FALSE(calls.empty());
            // The line comes first in both settings. Text drawn before it could be covered by the
            // object.
            EXPECT_EQ(calls[0].Op, CanvasOp::Polyline);
            std::size_t texts = 0;
            // The comparison counts as 0 or 1. The sum is checked only as a lower bound, one text
            // for each entry.
            for (const CanvasCall& c : calls) texts += c.Op == CanvasOp::Text;
            if (visible)
                EXPECT_GE(texts, 2u) << range;
            else
                EXPECT_EQ(calls.size(), 1u) << range;
        }
    }
    // An object without vertices draws no characteristics either.
    Workspace ws = MakeWorkspace(10);
    ws.display.CharsVisible = true;
    TObj o = MakeObj(KindLine, 555, {});
    // A single default entry is enough: with no vertices, DrawObject must return before it gets to
    // the characteristics, even though they are switched on.
    o.Chars.resize(1);
    EXPECT_TRUE(Draw(ws, o).empty());
}

TEST(DrawObject, NothingForNoVerticesOrAnUnknownRange) {
    Workspace ws = MakeWorkspace(10);
    TObj empty = MakeObj(KindLine, 555, {});
    EXPECT_TRUE(Draw(ws, empty).empty());
    // Neither 5 nor 10. The object itself is an ordinary line that both ranges draw, so the empty
    // result comes from the range.
    Workspace other = MakeWorkspace(7);
    TObj line = MakeObj(KindLine, 555, {{0, 0}, {10, 10}});
    EXPECT_TRUE(Draw(other, line).empty());
}

TEST(DrawObject, ScratchBufferIsReusedAcrossObjects) {
    Workspace ws = MakeWorkspace(10);
    DrawScratch scratch;
    RecordingCanvas c;
    // One hundred vertices make the buffer grow, so the small object that follows fits into the
    // memory already there.
    TObj big = MakeObj(KindLine, 555, Pts(100, TGn{5, 5}));
    DrawObject(c, ws, big, nullptr, scratch);
    // Taken after the first drawing, because growing the buffer may move it. An unchanged address
    // later shows that the second object caused no new allocation.
    const auto* data = scratch.Points.data();
    TObj small = MakeObj(KindLine, 555, {{1, 2}, {3, 4}});
    DrawObject(c, ws, small, nullptr, scratch);
    EXPECT_EQ(scratch.Points.data(), data);
    // The buffer keeps room for a hundred points, but only the two of the current object may be
    // drawn. Leftovers from the big one would show up here.
    EXPECT_EQ(c.Calls().back().Points, (Line{{1, 2}, {3, 4}}));
}

}  // namespace
}  // namespace travik
