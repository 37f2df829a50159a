// Numbering, creation from digitized points, removal and measurement.
#include <gtest/gtest.h>

#include <cmath>

#include "model/Measure.h"
#include "model/Objects.h"
#include "tests/model/ObjTestSupport.h"

namespace travik {
namespace {

using testing_support::AddObject;
using testing_support::PixelWorkspace;

TEST(Objects, NumberingStartsAtZeroOnAnEmptyMapAndThenCounts) {
    Workspace ws;
    const TDn pts = {{1, 2}, {3, 4}};
    for (int stale : {-1, 41, -7}) {
        ClearObjectList(ws.map);
        ws.map.ObjectCounter = stale;
        EXPECT_EQ(CreateObjectFromPoints(ws, pts).Number, 0) << stale;
        EXPECT_EQ(CreateObjectFromPoints(ws, pts).Number, 1);
        EXPECT_EQ(ws.map.ObjectCounter, 1);
    }
    // A map that already holds objects continues from its counter, gaps included.
    ws.map.ObjectCounter = 17;
    EXPECT_EQ(CreateObjectFromPoints(ws, pts).Number, 18);
    EXPECT_EQ(ws.map.ObjectCounter, 18);
}

// At the largest number a map file holds the numbering does not wrap negative: it takes the
// lowest number no object carries, every time.
TEST(Objects, NumberingAtTheLargestCounterTakesTheLowestFreeNumber) {
    constexpr std::int32_t kMax = 2147483647;
    const struct {
        std::vector<std::int32_t> numbers;  // of the objects already in the map
        std::vector<std::int32_t> next;     // the numbers of three new objects
    } cases[] = {
        {{kMax}, {0, 1, 2}},
        {{0, 1, 2, kMax}, {3, 4, 5}},
        {{2, 0, kMax, 1, 5}, {3, 4, 6}},
        {{-3, 1, kMax}, {0, 2, 3}},
        {{0, 0, 1, kMax}, {2, 3, 4}},
    };
    const TDn pts = {{1, 2}};
    for (const auto& c : cases) {
        Workspace ws;
        for (std::int32_t n : c.numbers) AddObject(ws, KindPoint, {{1, 2}}).Number = n;
        ws.map.ObjectCounter = kMax;
        std::vector<std::int32_t> got;
        got.push_back(CreateObjectFromPoints(ws, pts).Number);
        ws.map.ObjectCounter = kMax;  // a map saved and opened again keeps its counter
        got.push_back(NextObjectNumber(ws.map));
        AddObject(ws, KindPoint, {{1, 2}}).Number = got.back();
        ws.map.ObjectCounter = kMax;
        got.push_back(NextObjectNumber(ws.map));
        EXPECT_EQ(got, c.next) << testing::PrintToString(c.numbers);
        EXPECT_EQ(ws.map.ObjectCounter, c.next.back());
    }
}

TEST(Objects, CreationTakesTheCurrentSelection) {
    Workspace ws;
    Selection& s = ws.sel;
    s.CurrentStartNode = 7;
    s.CurrentEndNode = 9;
    s.CurrentSemCode = 2131;
    s.CurrentKind = KindLine;
    s.CurrentFigure = FigureNone;
    s.CurrentLayer = 4;
    s.CurrentPenColor = 0x0000FF;
    s.CurrentPenWidth = 0;
    s.CurrentPenStyle = 2;
    s.CurrentBrushStyle = 1;
    s.CurrentBrushColor = 0xFF0000;
    const TDn pts = {{6064000, 7499000}, {6064010, 7499020}, {6064030, 7499025}};
    TObj& o = CreateObjectFromPoints(ws, pts);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(ws.map.ObjectList.back().get(), &o);
    EXPECT_EQ(o.StartNode, 7);
    EXPECT_EQ(o.EndNode, 9);
    EXPECT_EQ(o.SemCode, 2131);
    EXPECT_EQ(o.Kind, KindLine);
    EXPECT_EQ(o.Layer, 4);
    EXPECT_EQ(o.PenColor, 0x0000FFu);
    EXPECT_EQ(o.PenWidth, 1);         // a width of 0 is raised to 1 ...
    EXPECT_EQ(s.CurrentPenWidth, 1);  // ... in the selection too
    EXPECT_EQ(o.PenStyle, 2);
    EXPECT_EQ(o.BrushStyle, 1);
    EXPECT_EQ(o.BrushColor, 0xFF0000u);
    EXPECT_EQ(o.Vertices, pts);
    EXPECT_EQ(o.Reserved, -1);
    EXPECT_TRUE(o.Chars.empty());
    EXPECT_EQ(ws.map.CurrentObject, nullptr);

    // A composite area is drawn without outline.
    s.CurrentKind = KindComposite;
    s.CurrentPenWidth = 3;
    TObj& c = CreateObjectFromPoints(ws, pts);
    EXPECT_EQ(c.PenStyle, 5);
    EXPECT_EQ(c.PenWidth, 3);
    EXPECT_EQ(c.Number, 1);
    // New objects go to the end of the drawing order.
    EXPECT_EQ(ws.map.ObjectList.back().get(), &c);
}

TEST(Objects, RemovalLeavesNoPointerToTheObject) {
    Workspace ws = PixelWorkspace();
    TObj& a = AddObject(ws, KindLine, {{0, 0}, {10, 0}});
    TObj& b = AddObject(ws, KindLine, {{0, 5}, {10, 5}});
    b.Chars.resize(2);
    ws.map.GroupList = {&a, &b, &b};
    ws.map.CurrentObject = &b;
    ws.map.CurrentChars = &b.Chars[1];
    ws.map.PointList = {{0, 5}, {10, 5}};

    EXPECT_TRUE(RemoveObject(ws.map));
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(ws.map.ObjectList[0].get(), &a);
    EXPECT_EQ(ws.map.CurrentObject, nullptr);
    EXPECT_EQ(ws.map.CurrentChars, nullptr);
    EXPECT_EQ(ws.map.GroupList, (std::vector<TObj*>{&a}));
    EXPECT_TRUE(ws.map.PointList.empty());

    // Removing another object leaves the current one and its characteristic alone.
    TObj& c = AddObject(ws, KindLine, {{0, 9}, {10, 9}});
    c.Chars.resize(1);
    ws.map.CurrentObject = &c;
    ws.map.CurrentChars = &c.Chars[0];
    EXPECT_TRUE(RemoveFromObjectList(ws.map, &a));
    EXPECT_EQ(ws.map.CurrentObject, &c);
    EXPECT_EQ(ws.map.CurrentChars, &c.Chars[0]);
    EXPECT_TRUE(ws.map.GroupList.empty());

    // Nothing current, or an object not in the list: nothing removed.
    ws.map.CurrentObject = nullptr;
    EXPECT_FALSE(RemoveObject(ws.map));
    TObj stray;
    EXPECT_FALSE(RemoveFromObjectList(ws.map, &stray));
    EXPECT_EQ(ws.map.ObjectList.size(), 1u);
}

TEST(Objects, MeasuresLengthAndArea) {
    struct Case {
        std::uint8_t kind;
        TDn vertices;
        double length;
        double area;
    } cases[] = {
        // A closed square of side 100 m, both ways round.
        {KindArea, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 400, 10000},
        {KindArea, {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}}, 400, 10000},
        // Without the closing vertex the area is the same and the length one side short.
        {KindArea, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 300, 10000},
        // Far from the origin, as on a real sheet.
        {KindArea,
         {{6064000, 7499000},
          {6064100, 7499000},
          {6064100, 7499100},
          {6064000, 7499100},
          {6064000, 7499000}},
         400,
         10000},
        // A right triangle 30-40-50.
        {KindArea, {{0, 0}, {30, 0}, {0, 40}, {0, 0}}, 120, 600},
        // Lines, points and composite areas have no area.
        {KindLine, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 400, 0},
        {KindPoint, {{0, 0}, {3, 4}}, 5, 0},
        {KindComposite, {{0, 0}, {100, 0}, {100, 100}, {0, 0}}, 200 + 100 * std::sqrt(2.0), 0},
        {KindArea, {}, 0, 0},
        {KindArea, {{5, 5}}, 0, 0},
    };
    for (const Case& c : cases) {
        TObj o;
        o.Kind = c.kind;
        o.Vertices = c.vertices;
        const Measurement m = Measure(o);
        EXPECT_NEAR(m.Length, c.length, 1e-6) << int(c.kind) << " " << c.vertices.size();
        EXPECT_NEAR(m.Area, c.area, 1e-4) << int(c.kind) << " " << c.vertices.size();
    }
    EXPECT_DOUBLE_EQ(Hectares(10000), 1);
}

}  // namespace
}  // namespace travik
