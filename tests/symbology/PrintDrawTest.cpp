// The paper drawing: point signs, line and area rules and the patterns, asserted on the
// strokes a recording canvas keeps. Most cases print at 1:10 000 with one printer pixel per
// metre, so a millimetre of paper is 10 pixels and the fixed factor is 1.5.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"
#include "symbology/PrintDraw.h"
#include "symbology/PrintPatterns.h"
#include "tests/model/ObjTestSupport.h"

namespace travik {
namespace {

using Pts = std::vector<TGn>;
using Line = std::vector<CanvasPoint>;
using Stroke = std::pair<CanvasOp, Line>;
using Strokes = std::vector<Stroke>;

constexpr TColor kObjPen = 0x00112233;
constexpr TColor kObjBrush = 0x0000AA00;
constexpr TColor kBlack = 0;

Workspace PrintWorkspace(double denominator) {
    Workspace ws = testing_support::PixelWorkspace();
    ws.view.ScaleDenominator = denominator;
    return ws;
}

// An object whose vertices print at the given pixels with p printer pixels per metre.
TObj MakeObj(int kind, int code, const Pts& pixels, double p = 1) {
    TObj o;
    o.Kind = static_cast<std::uint8_t>(kind);
    o.SemCode = code;
    o.PenColor = kObjPen;
    o.PenWidth = 1;
    o.BrushColor = kObjBrush;
    o.BrushStyle = static_cast<std::uint8_t>(BrushStyle::Solid);
    for (const TGn& q : pixels) o.Vertices.push_back({1000.0 - q.y / p, q.x / p});
    return o;
}

std::vector<CanvasCall> Print(const Workspace& ws, TObj& o, double p = 1) {
    RecordingCanvas c;
    DrawObjectForPrint(c, ws, o, kPrintFactor, p);
    return c.Calls();
}

Strokes StrokesOf(const std::vector<CanvasCall>& calls) {
    Strokes out;
    for (const CanvasCall& c : calls) out.emplace_back(c.Op, c.Points);
    return out;
}

std::vector<Line> Of(const std::vector<CanvasCall>& calls, CanvasOp op) {
    std::vector<Line> out;
    for (const CanvasCall& c : calls)
        if (c.Op == op) out.push_back(c.Points);
    return out;
}

Stroke L(int x1, int y1, int x2, int y2) { return {CanvasOp::Line, {{x1, y1}, {x2, y2}}}; }
Stroke Poly(Line pts) { return {CanvasOp::Polyline, std::move(pts)}; }
Stroke Circle(int x, int y, int r) {
    return {CanvasOp::Arc, {{x - r, y - r}, {x + r, y + r}, {x + r, y + r}, {x + r, y + r}}};
}
Stroke Disc(int x, int y, int r) { return {CanvasOp::Ellipse, {{x - r, y - r}, {x + r, y + r}}}; }

PrintUnits Units(double mm, double factor = kPrintFactor, double denominator = 10000) {
    PrintUnits u;
    u.mm = mm;
    u.factor = factor;
    u.denominator = denominator;
    return u;
}

std::vector<CanvasCall> Sign(int code, const PrintUnits& u, int x = 100, int y = 100) {
    RecordingCanvas c;
    const CanvasBrush brush{kObjBrush, BrushStyle::Solid};
    c.SetBrush(brush);
    DrawPrintPointSign(c, code, x, y, u, brush);
    return c.Calls();
}

// ---- point signs ----

TEST(PrintPointSigns, ExactStrokesOfOneRowOfEachShape) {
    // mm = 10, factor 1.5, 1:10 000 (S = [7.5] = 8), the point at (100, 100).
    struct Case {
        int code;
        Strokes strokes;
    } cases[] = {
        // c = [5.25] = 5: triangle up, then the black dot of radius [1.5] = 2.
        {10, {Poly({{85, 110}, {115, 110}, {100, 90}, {85, 110}}), Disc(100, 100, 2)}},
        // d = [7.5] = 8; four strokes from the circle out to 2d.
        {51,
         {Circle(100, 100, 8), Disc(100, 100, 2), L(92, 100, 84, 100), L(108, 100, 116, 100),
          L(100, 92, 100, 84), L(100, 108, 100, 116)}},
        {70, {Circle(100, 100, 8), Disc(100, 100, 1)}},
        // c = 10, k = [7.5] = 8: the X inside the circle.
        {117, {Circle(100, 100, 10), L(108, 108, 92, 92), L(108, 92, 92, 108)}},
        // c = [5]; the dot's radius is c div 5 = 1.
        {1060, {Circle(100, 100, 5), Disc(100, 100, 1)}},
        // S = 8, k = [6].
        {1170, {Circle(100, 100, 8), L(94, 94, 106, 106)}},
        // b = [3]: a clear rectangle and two bars across it.
        {1280,
         {{CanvasOp::Rectangle, {{91, 94}, {109, 106}}}, L(97, 94, 97, 106), L(103, 94, 103, 106)}},
        // c = 2 [2.25] = 4.
        {4011, {L(96, 96, 96, 104), L(104, 96, 104, 104)}},
        // k = [7.5] = 8, r = [1.5] = 2.
        {3990, {Disc(92, 100, 2), Disc(100, 100, 2)}},
        {4060, {Disc(92, 100, 2), Disc(100, 100, 2), Disc(108, 100, 2)}},
        // c = [50]: a 10 cm cross.
        {6001, {L(100, 50, 100, 150), L(50, 100, 150, 100)}},
        {710, {L(110, 100, 90, 100), L(100, 90, 100, 110)}},
        // S = 8: the stroke along the bottom of the circle.
        {3790, {Circle(100, 100, 8), L(100, 108, 116, 108)}},
        // Codes without a row: the default circle of [5].
        {999, {Circle(100, 100, 5)}},
        {0, {Circle(100, 100, 5)}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(StrokesOf(Sign(k.code, Units(10))), k.strokes) << "code " << k.code;
}

TEST(PrintPointSigns, FillsAreBlackOrTheObjectsBrushAsTheRowSays) {
    struct Case {
        int code;
        std::vector<CanvasBrush> fills;  // brush of every Ellipse and Polygon, in order
    } cases[] = {
        {10, {{kBlack, BrushStyle::Solid}}},
        {110, {{kBlack, BrushStyle::Solid}, {kBlack, BrushStyle::Solid}}},
        {70, {{kObjBrush, BrushStyle::Solid}}},
        {2250, {{kObjBrush, BrushStyle::Solid}, {kObjBrush, BrushStyle::Solid}}},
        {670, {{kBlack, BrushStyle::Solid}}},
        {1402, {{kBlack, BrushStyle::Solid}, {kBlack, BrushStyle::Solid}}},
    };
    for (const Case& k : cases) {
        std::vector<CanvasBrush> fills;
        for (const CanvasCall& c : Sign(k.code, Units(10)))
            if (c.Op == CanvasOp::Ellipse || c.Op == CanvasOp::Polygon) fills.push_back(c.Brush);
        EXPECT_EQ(fills, k.fills) << "code " << k.code;
    }
    // The outline signs with a clear brush draw their frame unfilled.
    const auto rect = Sign(1402, Units(10)).front();
    EXPECT_EQ(rect.Op, CanvasOp::Rectangle);
    EXPECT_EQ(rect.Brush.Style, BrushStyle::Clear);
    // 113 and 115 add the two small black triangles to the two of the other rows.
    EXPECT_EQ(Of(Sign(113, Units(10)), CanvasOp::Polygon).size(), 4u);
    EXPECT_EQ(Of(Sign(114, Units(10)), CanvasOp::Polygon).size(), 2u);
}

// Every row is sized either in millimetres of paper or in the fixed factor: doubling the
// millimetre changes exactly the first kind, doubling the factor exactly the second.
TEST(PrintPointSigns, EachRowScalesWithItsOwnUnitOnly) {
    const int byFactor[] = {
        10,   30,   50,   51,   52,   80,   4791, 110,  111,  112,  113,  114,  115,  116,
        118,  119,  290,  291,  292,  660,  661,  670,  671,  680,  690,  691,  692,  1090,
        1101, 1103, 1104, 1110, 1111, 1112, 1122, 1130, 5121, 1280, 1281, 1401, 1402, 1810,
        1811, 2061, 2062, 2065, 2069, 2250, 3340, 2920, 3070, 3481, 4591, 3900, 3901, 3902,
        3903, 3905, 3908, 3980, 4011, 4350, 4351, 4360, 4370, 4380, 4390, 4400, 4420, 4430,
        4440, 4040, 4180, 4190, 4220, 4250, 4562, 4590};
    const int byMm[] = {
        53,   3710, 3711, 3732, 3733, 70,   117,  710,  890,  891,  892,  893,  1060, 1080,
        1081, 4781, 1061, 1065, 1066, 1067, 1071, 1077, 1227, 3010, 1170, 1171, 1172, 2950,
        2951, 3041, 3042, 3300, 3301, 3302, 3680, 3681, 3700, 3690, 3790, 3791, 3810, 3940,
        3941, 3951, 3990, 3991, 4060, 4090, 4110, 4120, 4150, 4160, 4162, 4260, 4261, 4270,
        4280, 4290, 4300, 4322, 4340, 6001, 999};
    const auto drawn = [](int code, const PrintUnits& u) {
        std::vector<std::pair<Stroke, int>> out;  // strokes with their pen width
        for (const CanvasCall& c : Sign(code, u)) out.push_back({{c.Op, c.Points}, c.Pen.Width});
        return out;
    };
    for (int code : byFactor) {
        EXPECT_EQ(drawn(code, Units(10)), drawn(code, Units(20))) << "code " << code;
        EXPECT_NE(drawn(code, Units(10)), drawn(code, Units(10, 3))) << "code " << code;
    }
    for (int code : byMm) {
        EXPECT_NE(drawn(code, Units(10)), drawn(code, Units(20))) << "code " << code;
        EXPECT_EQ(drawn(code, Units(10)), drawn(code, Units(10, 3))) << "code " << code;
    }
}

TEST(PrintPointSigns, SizesThatDependOnTheScale) {
    // One millimetre is 10 pixels at both scales (p = 10 at 1:1000, 5 at 1:2000).
    struct Case {
        int code;
        double denominator, p;
        Strokes strokes;
    } cases[] = {
        {3680, 1000, 10, {Circle(100, 100, 10)}},  // S = [1 mm]
        {3680, 2000, 5, {Circle(100, 100, 8)}},    // S = [0.75 mm] = [7.5]
        {4090, 1000, 10, {Circle(100, 100, 8)}},   // [0.75 mm]
        {4090, 2000, 5, {Circle(100, 100, 5)}},    // [0.5 mm]
    };
    for (const Case& k : cases) {
        const Workspace ws = PrintWorkspace(k.denominator);
        TObj o = MakeObj(KindPoint, k.code, {{100, 100}}, k.p);
        EXPECT_EQ(StrokesOf(Print(ws, o, k.p)), k.strokes) << k.code << " at 1:" << k.denominator;
    }
}

TEST(PrintPoint, OneSignAtTheFirstVertexOnly) {
    const Workspace ws = PrintWorkspace(10000);
    TObj o = MakeObj(KindPoint, 999, {{100, 100}, {200, 150}, {300, 300}});
    EXPECT_EQ(StrokesOf(Print(ws, o)), (Strokes{Circle(100, 100, 5)}));
}

TEST(PrintPoint, APointFarOffThePageLeavesItsSignRoomInThePixelRange) {
    // Ground points some 10^13 m off: their positions are held well within the int range,
    // so the sizes a sign adds to them stay numbers (they used to wrap past its ends).
    Workspace ws = PrintWorkspace(10000);
    for (const TXY far : {TXY{-1e13, 1e13}, TXY{1e13, -1e13}}) {
        const TGn p = PrintPoint(ws, far, 1);
        EXPECT_EQ(std::abs(static_cast<long long>(p.x)), 1LL << 30);
        EXPECT_EQ(std::abs(static_cast<long long>(p.y)), 1LL << 30);
        TObj o = MakeObj(KindPoint, 3940, {});
        o.Vertices = {far};
        for (const CanvasCall& call : Print(ws, o))
            for (const CanvasPoint& q : call.Points) {
                EXPECT_LT(std::abs(static_cast<long long>(q.x)), (1LL << 30) + 1000);
                EXPECT_LT(std::abs(static_cast<long long>(q.y)), (1LL << 30) + 1000);
            }
    }
}

TEST(PrintObject, PenWidthIsAFifthOfAMillimetreOfPaper) {
    struct Case {
        double mm;
        int width;
    } cases[] = {
        {23.743717, 5},  // [4.75]
        {11.772063, 2},  // [2.35]
        {12.5, 2},       // [2.5]: halves to even
        {17.5, 4},       // [3.5]
        {2, 0},          // a print too small for the pen: [0.4]
    };
    for (const Case& k : cases) {
        const double p = k.mm * 1000 / 10000;
        const Workspace ws = PrintWorkspace(10000);
        TObj o = MakeObj(KindLine, 999, {{0, 0}, {100, 0}}, p);
        const auto calls = Print(ws, o, p);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Pen.Width, k.width) << k.mm;
        EXPECT_EQ(calls[0].Pen.Color, kObjPen);
    }
}

TObj WithMark(TObj o) {
    TChars ch;
    ch.CharKind = 1;
    ch.CharText = "12;";
    ch.Placement = 1;
    ch.X1 = ch.X2 = 900;
    ch.Y1 = 100;
    ch.Y2 = 400;
    ch.FontName = "Arial";
    ch.FontSize = 8;
    o.Chars.push_back(ch);
    return o;
}

TEST(PrintObject, AStoredPenWidthOfZeroPrintsAsOneAndStaysInTheObject) {
    const Workspace ws = PrintWorkspace(10000);
    TObj o = WithMark(MakeObj(KindLine, 999, {{0, 0}, {100, 0}}));
    o.PenWidth = 0;
    const auto calls = Print(ws, o);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Op, CanvasOp::Text);
    EXPECT_EQ(calls[1].Pen.Width, 1);  // the characteristic's pen is the object's
    EXPECT_EQ(o.PenWidth, 0);
}

TEST(PrintObject, PrintPositionsFromTheNorthWestCornerOfTheView) {
    Workspace ws = PrintWorkspace(10000);
    ws.view.XMax = 5000;
    ws.view.YMin = 300;
    TObj o;
    o.Kind = KindLine;
    o.SemCode = 999;
    o.Vertices = {{5000, 300}, {4990.25, 310.75}, {4000, 1300}};
    RecordingCanvas c;
    DrawObjectForPrint(c, ws, o, kPrintFactor, 2);
    // x = [(Y - YMin) 2], y = [(XMax - X) 2]: 21.5 and 19.5 round to even.
    EXPECT_EQ(Of(c.Calls(), CanvasOp::Polyline),
              (std::vector<Line>{{{0, 0}, {22, 20}, {2000, 2000}}}));
}

TEST(PrintObject, FiguresNeedThreeVerticesAndAreMadeOfTheFirstThree) {
    const Workspace ws = PrintWorkspace(10000);
    TObj two = MakeObj(KindLine, 999, {{0, 0}, {10, 0}});
    two.Figure = FigureCircle;
    EXPECT_TRUE(Print(ws, two).empty());

    TObj four = MakeObj(KindArea, 999, {{100, 50}, {150, 100}, {100, 150}, {0, 0}});
    four.Figure = FigureCircle;
    EXPECT_EQ(StrokesOf(Print(ws, four)), (Strokes{Circle(100, 100, 50)}));
    EXPECT_EQ(four.VertexCount(), 4);  // the object keeps every vertex

    TObj arc = MakeObj(KindLine, 999, {{100, 50}, {150, 100}, {100, 150}});
    arc.Figure = FigureArc;
    EXPECT_EQ(StrokesOf(Print(ws, arc)),
              (Strokes{{CanvasOp::Arc, {{50, 50}, {150, 150}, {100, 150}, {100, 50}}}}));
}

TEST(PrintObject, CharacteristicsAreDrawnOverTheSign) {
    const Workspace ws = PrintWorkspace(10000);
    TObj o = WithMark(MakeObj(KindPoint, 999, {{100, 100}}));
    const auto calls = Print(ws, o);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(StrokesOf({calls.front()}), (Strokes{Circle(100, 100, 5)}));
    EXPECT_EQ(calls.front().Pen.Width, 2);  // the object's pen at [0.2 mm]
    EXPECT_EQ(calls.back().Op, CanvasOp::Text);
    EXPECT_EQ(calls.back().Text, "12");
}

// ---- lines ----

TEST(PrintLine, DashedCodesTakeTheirDashGapAndPen) {
    // A straight line of 200 pixels: the first two dashes tell dash and gap.
    struct Case {
        int code;
        int dash, gap, width;
        std::uint8_t penStyle = 0;
    } cases[] = {
        {440, 20, 10, 2},   {210, 20, 10, 2},  {240, 15, 10, 2},   {430, 40, 10, 2},
        {2121, 40, 10, 2},  {1330, 80, 20, 2}, {1190, 80, 20, 2},  {1752, 80, 20, 2},
        {1892, 15, 15, 2},  {2510, 50, 10, 2}, {3293, 50, 10, 2},  {3660, 2, 10, 2},
        // An object with a dashed pen and no dashed sign: 8 and 2 mm.
        {999, 80, 20, 2, 1}, {2510, 50, 10, 2, 1},
    };
    for (const Case& k : cases) {
        const Workspace ws = PrintWorkspace(10000);
        TObj o = MakeObj(KindLine, k.code, {{0, 0}, {200, 0}});
        o.PenStyle = k.penStyle;
        const auto calls = Print(ws, o);
        const auto lines = Of(calls, CanvasOp::Polyline);
        ASSERT_GE(lines.size(), 2u) << k.code;
        EXPECT_EQ(lines[0], (Line{{0, 0}, {k.dash, 0}})) << k.code;
        EXPECT_EQ(lines[1], (Line{{k.dash + k.gap, 0}, {2 * k.dash + k.gap, 0}})) << k.code;
        EXPECT_EQ(calls[0].Pen.Width, k.width) << k.code;
        EXPECT_EQ(calls[0].Pen.Style, PenStyle::Solid) << k.code;
    }
    // 1:1000 gives 2510 its 7 mm dashes.
    const Workspace ws = PrintWorkspace(1000);
    TObj o = MakeObj(KindLine, 2510, {{0, 0}, {200, 0}}, 10);
    EXPECT_EQ(Of(Print(ws, o, 10), CanvasOp::Polyline)[0], (Line{{0, 0}, {70, 0}}));
}

TEST(PrintLine, PenWidthsOfTheRows) {
    struct Case {
        int code;
        int width;
    } cases[] = {
        {1190, 2},  // [2.5]
        {3660, 2},  // [1.5]
        {1590, 2},  // [2.5]
        {999, 2},   // [2]
        {2800, 5},  // after the marks: [5]
        {4721, 4},  // [4] beyond 1:1000
    };
    for (const Case& k : cases) {
        const Workspace ws = PrintWorkspace(10000);
        TObj o = MakeObj(KindLine, k.code, {{0, 0}, {200, 0}});
        EXPECT_EQ(Print(ws, o).back().Pen.Width, k.width) << k.code;
    }
    // At 1:1000 4721 has no marks and a pen of [0.1 mm].
    const Workspace ws = PrintWorkspace(1000);
    TObj o = MakeObj(KindLine, 4721, {{0, 0}, {200, 0}}, 10);
    const auto calls = Print(ws, o, 10);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Pen.Width, 1);
}

TEST(PrintLine, EndSignsAndTickLinesInFixedPixels) {
    struct Case {
        int code;
        Pts v;
        Strokes strokes;
    } cases[] = {
        // Barbs of 7.5 at 30 degrees: 100 - 6.5 and 3.75 round to 94 and 4; the second
        // head 7.5 further back, at 92.5 (92).
        {1152,
         {{0, 0}, {100, 0}, {100, 50}},
         {L(0, 0, 100, 0), L(100, 0, 94, -4), L(100, 0, 94, 4), L(92, 0, 86, -4),
          L(92, 0, 86, 4)}},
        {1154,
         {{0, 0}, {100, 0}, {100, 50}},
         {L(0, 0, 100, 0), L(100, 0, 94, -4), L(100, 0, 94, 4),
          Poly({{0, 0}, {100, 0}, {100, 50}})}},
        {1161, {{0, 0}, {100, 0}, {100, 50}}, {L(0, 0, 100, 0), L(100, 6, 100, -6)}},
        {1371, {{0, 0}, {100, 0}}, {L(0, 0, 100, 0), Disc(100, 0, 4)}},
        // Side ticks every 9 while more than 6 pixels are left after the step: at 4.5,
        // 13.5 and 22.5, 4.5 long.
        {2000,
         {{0, 0}, {40, 0}},
         {L(0, 0, 40, 0), L(4, 4, 4, 0), L(14, 4, 14, 0), L(22, 4, 22, 0)}},
        {4750, {{0, 0}, {100, 0}}, {L(0, 0, 100, 0), L(22, 9, 22, 0)}},
        // Cross ticks every 15 from each segment start while more than 10 are left.
        {930, {{0, 0}, {40, 0}}, {L(0, 0, 40, 0), L(0, -4, 0, 4), L(15, -4, 15, 4)}},
        // Cross of [1 mm] at the mean of all vertices but the last.
        {710,
         {{0, 0}, {40, 0}, {40, 20}, {0, 0}},
         {Poly({{0, 0}, {40, 0}, {40, 20}, {0, 0}}), L(37, 7, 17, 7), L(27, -3, 27, 17)}},
    };
    for (const Case& k : cases) {
        const Workspace ws = PrintWorkspace(10000);
        TObj o = MakeObj(KindLine, k.code, k.v);
        EXPECT_EQ(StrokesOf(Print(ws, o)), k.strokes) << k.code;
    }
}

// ---- patterns ----

TEST(DashPattern, RunsOnAcrossVerticesWithItsOwnLengths) {
    struct Case {
        const char* what;
        Pts v;
        std::vector<Line> dashes;
    } cases[] = {
        {"a gap ends on the next segment",
         {{0, 0}, {25, 0}, {25, 40}},
         {{{0, 0}, {20, 0}}, {{25, 5}, {25, 25}}, {{25, 35}, {25, 40}}}},
        {"a vertex inside a dash bends it",
         {{0, 0}, {15, 0}, {15, 40}},
         {{{0, 0}, {15, 0}, {15, 5}}, {{15, 15}, {15, 35}}}},
        {"a gap over two vertices is no longer",
         {{0, 0}, {22, 0}, {22, 3}, {22, 10}, {40, 10}},
         {{{0, 0}, {20, 0}}, {{22, 8}, {22, 10}, {40, 10}}}},
        {"segments off the left are left out and use up nothing",
         {{0, 0}, {15, 0}, {-5, 5}, {15, 10}, {15, 40}},
         {{{0, 0}, {15, 0}}, {{15, 10}, {15, 15}}, {{15, 25}, {15, 40}}}},
        {"a repeated vertex neither breaks nor advances",
         {{0, 0}, {10, 0}, {10, 0}, {30, 0}},
         {{{0, 0}, {10, 0}, {20, 0}}}},
        {"a diagonal: positions rounded only when drawn",
         {{0, 0}, {30, 40}},
         {{{0, 0}, {12, 16}}, {{18, 24}, {30, 40}}}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        c.SetPenStyle(PenStyle::Dash);
        DrawDashPattern(c, k.v, 20, 10);
        EXPECT_EQ(Of(c.Calls(), CanvasOp::Polyline), k.dashes) << k.what;
        EXPECT_EQ(c.Pen().Style, PenStyle::Solid) << k.what;
    }
}

TEST(DashPattern, LongLinesDoNotDrift) {
    // 9999 pixels of 3-pixel segments: dash k starts at exactly 30 k.
    Pts v;
    for (int x = 0; x <= 10000; x += 3) v.push_back({x, 0});
    RecordingCanvas c;
    DrawDashPattern(c, v, 20, 10);
    const auto dashes = Of(c.Calls(), CanvasOp::Polyline);
    ASSERT_EQ(dashes.size(), 334u);
    for (std::size_t k = 0; k < dashes.size(); ++k) {
        EXPECT_EQ(dashes[k].front().x, static_cast<int>(30 * k)) << k;
        EXPECT_EQ(dashes[k].back().x, std::min(9999, static_cast<int>(30 * k + 20))) << k;
    }
}

TEST(TickPattern, TicksRunOnAndEverySegmentStartsShort) {
    // unit 10: a tick every 5, short 7.5 ([8] or 4.5 from 12 = [4]), long 15.
    RecordingCanvas c;
    DrawTickPattern(c, Pts{{0, 0}, {12, 0}, {12, 20}}, 10);
    EXPECT_EQ(StrokesOf(c.Calls()),
              (Strokes{L(0, 0, 12, 0), L(12, 0, 12, 20),
                       // 0, 5, 10 on the first segment: short, long, short
                       L(0, 0, 0, 8), L(5, 0, 5, 15), L(10, 0, 10, 8),
                       // 15, 20, 25, 30 run on (3 into the second): short first again
                       L(12, 3, 4, 3), L(12, 8, -3, 8), L(12, 13, 4, 13), L(12, 18, -3, 18)}));
}

TEST(CodeMarkPattern, RowsOfCirclesAndDots) {
    struct Case {
        int code;
        Pts v;
        Strokes strokes;
    } cases[] = {
        // Every 3 mm from 3 mm on, circles of [0.4 mm], no line.
        {3862, {{0, 0}, {100, 0}}, {Circle(30, 0, 4), Circle(60, 0, 4), Circle(90, 0, 4)}},
        {3861, {{0, 0}, {70, 0}}, {Circle(30, 0, 8), Circle(60, 0, 8)}},
        // Every 1.5 mm, running on; numbered afresh on each segment: filled, filled, ring.
        {3970, {{0, 0}, {20, 0}, {20, 40}}, {Disc(15, 0, 3), Disc(20, 10, 3), Circle(20, 25, 4)}},
        // The line, and filled dots of [0.5 mm] every 2 mm.
        {4741, {{0, 0}, {50, 0}}, {L(0, 0, 50, 0), Disc(20, 0, 5), Disc(40, 0, 5)}},
        {999, {{0, 0}, {50, 0}}, {}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawCodeMarkPattern(c, k.v, k.code, 10, 8);
        EXPECT_EQ(StrokesOf(c.Calls()), k.strokes) << k.code;
    }
    // Through the line table.
    const Workspace ws = PrintWorkspace(10000);
    TObj o = MakeObj(KindLine, 3862, {{0, 0}, {100, 0}});
    const auto calls = Print(ws, o);
    EXPECT_EQ(StrokesOf(calls), (Strokes{Circle(30, 0, 4), Circle(60, 0, 4), Circle(90, 0, 4)}));
}

TEST(MarkPattern, MarksInTheMiddleOfTheirIntervalsNumberedAlongTheWholeLine) {
    // 2541: spacing 15 (10 x 1.5), the first at 7.5; f = 9: half 4.5 at odd marks, 9 at even.
    struct Case {
        Pts v;
        Strokes marks;
    } cases[] = {
        {{{0, 0}, {40, 0}}, {L(8, -4, 8, 4), L(22, -9, 22, 9), L(38, -4, 38, 4)}},
        // The second mark, the first on the second segment, is still even.
        {{{0, 0}, {10, 0}, {10, 30}}, {L(8, -4, 8, 4), L(19, 12, 1, 12), L(14, 28, 6, 28)}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawMarkPattern(c, k.v, 2541, kPrintFactor, 10);
        EXPECT_EQ(StrokesOf(c.Calls()), k.marks);
    }
    // The line table draws the marks, then the line itself.
    const Workspace ws = PrintWorkspace(10000);
    TObj o = MakeObj(KindLine, 2541, {{0, 0}, {40, 0}});
    const auto calls = StrokesOf(Print(ws, o));
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.back(), Poly({{0, 0}, {40, 0}}));
}

TEST(MarkPattern, ShapesOfTheOtherCodes) {
    // One mark at 22.5 of a 45-pixel line for spacing 30 (4721, 4730); f = [9] = 9 or
    // [13.5] = 14 for the triangles (spacing 40: one mark at 30 on a 50-pixel line).
    struct Case {
        int code;
        double spacing;
        int length;
        Strokes strokes;
        int width;
    } cases[] = {
        {4721, 30, 45, {L(22, 9, 22, 0)}, 5},
        {4730, 30, 45, {L(18, 0, 18, 9), L(27, 0, 27, 9)}, 2},
        {2800, 40, 50, {{CanvasOp::Polygon, {{35, 0}, {25, 0}, {30, 14}}}}, 5},
        // 45 and 135 degrees from the line's direction: down-right and down-left.
        {4770, 30, 45, {L(22, 0, 16, 6)}, 1},
        {4763, 30, 45, {L(22, 0, 29, 6), L(22, 0, 16, 6)}, 1},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        DrawMarkPattern(c, Pts{{0, 0}, {k.length, 0}}, k.code, kPrintFactor, k.spacing);
        EXPECT_EQ(StrokesOf(c.Calls()), k.strokes) << k.code;
        ASSERT_FALSE(c.Calls().empty());
        EXPECT_EQ(c.Calls()[0].Pen.Width, k.width) << k.code;
    }
}

TEST(BrokenMarkLine, TheLineIsOpenOnlyAroundTheMarks) {
    // Spacing 75, marks at 37.5, 112.5, 187.5; H = 6: the line stops 12 before a mark
    // and starts again 18 after it.
    RecordingCanvas straight;
    DrawBrokenMarkLine(straight, Pts{{0, 0}, {200, 0}}, kPrintFactor, 50);
    EXPECT_EQ(StrokesOf(straight.Calls()),
              (Strokes{Poly({{0, 0}, {26, 0}}), Poly({{56, 0}, {100, 0}}),
                       Poly({{130, 0}, {176, 0}}), L(38, -6, 38, 6), L(32, 0, 44, 0),
                       L(112, -6, 112, 6), L(106, 0, 118, 0), L(188, -6, 188, 6),
                       L(182, 0, 194, 0)}));
    // A piece runs through a vertex; the mark on the second segment lies along it.
    RecordingCanvas bent;
    DrawBrokenMarkLine(bent, Pts{{0, 0}, {20, 0}, {20, 100}}, kPrintFactor, 50);
    EXPECT_EQ(StrokesOf(bent.Calls()),
              (Strokes{Poly({{0, 0}, {20, 0}, {20, 6}}), Poly({{20, 36}, {20, 80}}),
                       L(26, 18, 14, 18), L(20, 12, 20, 24), L(26, 92, 14, 92),
                       L(20, 86, 20, 98)}));
}

TEST(PatternMarks, AtFirstThenEveryStepAndNumberedPerSegmentToo) {
    const PrintPath path(Pts{{0, 0}, {10, 0}, {10, 10}, {-1, 10}, {5, 20}, {5, 40}});
    // Drawn: 10 + 10, then (after the two skipped segments) 20; 40 in all.
    EXPECT_DOUBLE_EQ(path.Length(), 40);
    const auto marks = PatternMarks(path, 5, 10);
    ASSERT_EQ(marks.size(), 4u);
    const int inSeg[] = {1, 1, 1, 2};
    const int segIndex[] = {1, 2, 5, 5};
    const bool last[] = {true, true, false, true};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(marks[i].numberInSeg, inSeg[i]) << i;
        EXPECT_EQ(marks[i].seg->index, segIndex[i]) << i;
        EXPECT_EQ(marks[i].lastInSeg, last[i]) << i;
    }
    EXPECT_DOUBLE_EQ(marks[2].x, 5);
    EXPECT_DOUBLE_EQ(marks[2].y, 25);
    EXPECT_TRUE(PatternMarks(path, 0, 0).empty());  // no step, no marks (and no endless loop)
}

// ---- areas ----

TEST(PrintArea, RulesByCode) {
    const Pts closed = {{10, 10}, {110, 10}, {110, 60}, {10, 60}};  // first and last x equal
    const Pts open = {{10, 10}, {110, 10}, {110, 60}, {20, 60}};
    struct Case {
        const char* what;
        int kind, code;
        Pts v;
        bool noFill;
        std::vector<CanvasOp> ops;
    } cases[] = {
        {"an ordinary closed area is filled", KindArea, 999, closed, false, {CanvasOp::Polygon}},
        {"one that is not closed is outlined", KindArea, 999, open, false, {CanvasOp::Polyline}},
        {"with fills off it is outlined", KindArea, 999, closed, true, {CanvasOp::Polyline}},
        {"a composite area prints as an area", KindComposite, 999, closed, false,
         {CanvasOp::Polygon}},
        // 1330 and 1190 are dashed as lines but take the general path as areas.
        {"1330", KindArea, 1330, closed, false, {CanvasOp::Polygon}},
        {"1190", KindArea, 1190, closed, false, {CanvasOp::Polygon}},
        {"710: outline and cross", KindArea, 710, closed, false,
         {CanvasOp::Polyline, CanvasOp::Line, CanvasOp::Line}},
        {"a kind outside 1, 2, 3, 5", 4, 999, closed, false, {}},
    };
    for (const Case& k : cases) {
        Workspace ws = PrintWorkspace(10000);
        ws.display.NoAreaFill = k.noFill;
        TObj o = MakeObj(k.kind, k.code, k.v);
        std::vector<CanvasOp> ops;
        for (const CanvasCall& c : Print(ws, o)) ops.push_back(c.Op);
        EXPECT_EQ(ops, k.ops) << k.what;
    }
}

TEST(PrintArea, PatternedOutlines) {
    const Pts square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const Workspace ws = PrintWorkspace(10000);
    // 2121: 4 mm dashes and 1 mm gaps round the outline, not filled; the dash from 200
    // turns the corner at (100, 100).
    TObj dashed = MakeObj(KindArea, 2121, square);
    const auto calls = Print(ws, dashed);
    EXPECT_TRUE(Of(calls, CanvasOp::Polygon).empty());
    const auto dashes = Of(calls, CanvasOp::Polyline);
    ASSERT_EQ(dashes.size(), 8u);
    EXPECT_EQ(dashes[0], (Line{{0, 0}, {40, 0}}));
    EXPECT_EQ(dashes[2], (Line{{100, 0}, {100, 40}}));
    EXPECT_EQ(dashes[3], (Line{{100, 50}, {100, 90}}));
    EXPECT_EQ(dashes[4], (Line{{100, 100}, {60, 100}}));
    // 1892 takes 2 mm dashes as an area, 1.5 mm as a line.
    TObj area1892 = MakeObj(KindArea, 1892, square);
    EXPECT_EQ(Of(Print(ws, area1892), CanvasOp::Polyline)[0], (Line{{0, 0}, {20, 0}}));
    // 840: the tick pattern along the outline (80 ticks every 5 pixels of 400).
    TObj ticked = MakeObj(KindArea, 840, square);
    EXPECT_EQ(Of(Print(ws, ticked), CanvasOp::Line).size(), 4u + 80u);
    // 2000: the side ticks of each side.
    TObj sides = MakeObj(KindArea, 2000, square);
    EXPECT_EQ(Of(Print(ws, sides), CanvasOp::Line).size(), 4u + 4u * 10u);
}

// ---- the whole map ----

TEST(PrintMap, ObjectsThenNamesOnlyWhenShownAndFromAFile) {
    struct Case {
        bool names;
        std::string namesFile;
        std::size_t texts;
    } cases[] = {{true, "map.nzm", 1}, {false, "map.nzm", 0}, {true, "", 0}};
    for (const Case& k : cases) {
        Workspace ws = PrintWorkspace(10000);
        auto obj = std::make_unique<TObj>(MakeObj(KindPoint, 999, {{100, 100}}));
        TObj* first = obj.get();
        ws.map.ObjectList.push_back(std::move(obj));
        ws.map.ObjectList.push_back(std::make_unique<TObj>(MakeObj(KindLine, 999, {{0, 0}, {5, 5}})));
        auto name = std::make_unique<TNazv>();
        name->OldName = "Озеро";
        name->Points = {{900, 100}, {900, 400}};
        name->FontName = "Arial";
        name->FontSize = 8;
        ws.map.NameList.push_back(std::move(name));
        ws.map.NamesFileName = k.namesFile;
        ws.map.CurrentObject = first;
        RecordingCanvas c;
        c.SetPenMode(PenMode::NotXor);
        PrintMap(c, ws, 1, k.names);
        const auto& calls = c.Calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0].Op, CanvasOp::Arc);
        EXPECT_EQ(calls[1].Op, CanvasOp::Polyline);
        EXPECT_EQ(calls[0].Pen.Mode, PenMode::Copy);
        EXPECT_EQ(c.Calls(CanvasOp::Text).size(), k.texts);
        if (k.texts) EXPECT_EQ(c.Calls(CanvasOp::Text)[0].Text, "Озеро");
        EXPECT_EQ(ws.map.CurrentObject, first);  // the pick stays
    }
}

// A filled area later in the list would cover the characteristics of what it lies over:
// every characteristic is drawn after every sign.
TEST(PrintMap, CharacteristicsPrintOverTheAreaFillsOfLaterObjects) {
    Workspace ws = PrintWorkspace(10000);
    ws.map.ObjectList.push_back(std::make_unique<TObj>(WithMark(MakeObj(KindPoint, 999, {{100, 100}}))));
    ws.map.ObjectList.push_back(std::make_unique<TObj>(
        MakeObj(KindArea, 999, {{0, 0}, {500, 0}, {500, 500}, {0, 500}, {0, 0}})));
    RecordingCanvas c;
    PrintMap(c, ws, 1, false);
    const auto& calls = c.Calls();
    const auto text = std::find_if(calls.begin(), calls.end(),
                                   [](const CanvasCall& k) { return k.Op == CanvasOp::Text; });
    const auto fill = std::find_if(calls.begin(), calls.end(), [](const CanvasCall& k) {
        return k.Op == CanvasOp::Polygon || k.Op == CanvasOp::FloodFill;
    });
    ASSERT_NE(text, calls.end());
    ASSERT_NE(fill, calls.end());
    EXPECT_GT(text - calls.begin(), fill - calls.begin());
}

}  // namespace
}  // namespace travik
