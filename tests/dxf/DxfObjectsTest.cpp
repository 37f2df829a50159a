// What objects, characteristics and names become: the dispatch by kind, figure and code.
#include <gtest/gtest.h>

#include "DxfTestSupport.h"
#include "dxf/DxfObjects.h"

namespace travik {
namespace {

using test::Capture;
using test::Entity;
using test::LinesOf;
using test::Seg4;
using test::Types;
using Lines = std::vector<std::string>;

std::vector<Entity> Write(std::int32_t code, std::vector<TGn> v, std::uint8_t figure = FigureNone,
                          int penWidth = 1, const ShapeNames* shapes = nullptr, int scale = 2000) {
    Capture cap(scale);
    cap.c.Shapes = shapes;
    TObj obj;
    obj.SemCode = code;
    obj.Figure = figure;
    obj.PenWidth = penWidth;
    WriteObjectEntities(cap.c, obj, v);
    return cap.Entities();
}

TEST(DxfObjects, PointObjectsLookUpTheirShape) {
    const ShapeNames withK1("*1,2,K1\n*2,2,1101\n*3,2,1820\n*4,2,K6\n*5,2,4000\n");
    const ShapeNames withoutK1("*2,2,1101\n");
    struct Case {
        std::int32_t code;
        const ShapeNames* shapes;
        const char* shape;
    } cases[] = {
        {3301, &withoutK1, "K3"}, {3301, &withK1, "K1"}, {3302, &withK1, "K1"},
        {1104, &withoutK1, "1101"}, {2071, &withK1, "1820"}, {1155, &withK1, "K6"},
        {1370, &withK1, "K6"},     {3680, &withK1, "K3"},   {4000, &withK1, "4000"},
        {4001, &withK1, "K3"},
    };
    for (const Case& c : cases) {
        const auto es = Write(c.code, {{12, 34}}, FigureNone, 1, c.shapes);
        ASSERT_EQ(Types(es), Lines{"SHAPE"}) << c.code;
        EXPECT_EQ(es[0].Get(2), c.shape) << c.code;
        EXPECT_EQ(es[0].Get(10) + "," + es[0].Get(20), "12,34");
    }
}

TEST(DxfObjects, GridCrossAndBenchMarkArePointSignsOfTheirOwn) {
    EXPECT_EQ(LinesOf(Write(6001, {{100, 200}})),
              (std::vector<Seg4>{{100, 180, 100, 220}, {80, 200, 120, 200}}));
    const auto es = Write(1198, {{100, 200}});
    ASSERT_EQ(Types(es), (Lines{"CIRCLE", "CIRCLE", "LINE", "LINE"}));
    EXPECT_EQ(es[0].Groups.back().second, " 4.0");
    EXPECT_EQ(es[1].Groups.back().second, "       2.0");
    EXPECT_EQ(LinesOf(es), (std::vector<Seg4>{{100, 200, 100, 212}, {96, 212, 104, 212}}));
}

TEST(DxfObjects, FiguresAreCirclesAndArcsThroughTheirVertices) {
    // Vertices on the circle of radius 50 about (100, 100): east, north, west.
    const auto circle = Write(3000, {{150, 100}, {100, 150}, {50, 100}}, FigureCircle);
    ASSERT_EQ(Types(circle), Lines{"CIRCLE"});
    EXPECT_EQ(circle[0].Get(10) + "," + circle[0].Get(20) + "," + circle[0].Get(40), "100,100,50.0");
    const auto arc = Write(3000, {{150, 100}, {100, 150}, {50, 100}}, FigureArc);
    ASSERT_EQ(Types(arc), Lines{"ARC"});
    EXPECT_EQ(arc[0].Get(50), "180.00");  // towards vertex 3
    EXPECT_EQ(arc[0].Get(51), "0.00");    // towards vertex 1
    // No circle through three equal or collinear vertices: nothing at all.
    EXPECT_TRUE(Write(3000, {{5, 5}, {5, 5}, {5, 5}}, FigureArc).empty());
    EXPECT_TRUE(Write(3000, {{0, 0}, {10, 0}, {20, 0}}, FigureCircle).empty());
}

TEST(DxfObjects, LinesByGroup) {
    // 1500: plain segments.
    EXPECT_EQ(LinesOf(Write(1500, {{0, 0}, {100, 0}, {100, 50}})),
              (std::vector<Seg4>{{0, 0, 100, 0}, {100, 0, 100, 50}}));
    // 1530: one polyline of the pen's width, and ticks on both segments; no plain segment.
    const auto ticked = Write(1530, {{0, 0}, {40, 0}, {40, 40}}, FigureNone, 3);
    ASSERT_FALSE(ticked.empty());
    EXPECT_EQ(ticked[0].Type, "POLYLINE");
    EXPECT_EQ(ticked[0].Get(40) + "/" + ticked[0].Get(41), "3/3");
    const auto lines = LinesOf(ticked);
    EXPECT_EQ(lines.size(), 8u);  // four ticks on each segment of 40
    for (const Seg4& s : lines) EXPECT_FALSE(s == (Seg4{0, 0, 40, 0}) || s == (Seg4{40, 0, 40, 40}));
    // 2130 (group 213): not a polyline group, plain lines.
    EXPECT_EQ(Types(Write(2130, {{0, 0}, {9, 9}})), Lines{"LINE"});
    // 2110 (group 211): the polyline alone.
    EXPECT_EQ(Types(Write(2110, {{0, 0}, {9, 9}, {20, 0}})),
              (Lines{"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}));
}

TEST(DxfObjects, GroupsOneThreeAnd330WriteNothingOfTheirOwn) {
    for (std::int32_t code : {12, 10, 30, 3300, 3309})
        EXPECT_TRUE(Write(code, {{0, 0}, {50, 0}, {50, 50}}).empty()) << code;
    // A point of those codes is still a shape.
    EXPECT_EQ(Types(Write(12, {{0, 0}})), Lines{"SHAPE"});
}

TEST(DxfObjects, Code172IsAWedgeFromTheSideToTheTip) {
    const auto es = Write(172, {{50, 100}, {0, 0}, {100, 0}});
    ASSERT_EQ(Types(es), (Lines{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
    EXPECT_EQ(es[0].Get(40) + "/" + es[0].Get(41), "100/0");
    EXPECT_EQ(es[1].Get(10) + "," + es[1].Get(20), "50,0");
    EXPECT_EQ(es[2].Get(10) + "," + es[2].Get(20), "50,100");
    EXPECT_EQ(es[3].Get(8), "0");
}

TEST(DxfObjects, ObjectPolylineEndsOnTheObjectsLayer) {
    const auto es = Write(1300, {{0, 0}, {10, 0}, {10, 10}});
    ASSERT_FALSE(es.empty());
    EXPECT_EQ(es.back().Type, "SEQEND");
    EXPECT_EQ(es.back().Get(8), "L");
}

TEST(DxfObjects, TransformCountsTenthsOfMillimetreFromTheViewCorner) {
    const DxfTransform t{1000, 2000, 500};
    // 12.34 m east and 5.67 m north at 1:500.
    EXPECT_EQ(t(1005.67, 2012.34), (TGn{247, 113}));
    const DxfTransform t2{0, 0, 2000};
    EXPECT_EQ(t2(0.25, 0.25), (TGn{1, 1}));   // 1.25 -> 1
    EXPECT_EQ(t2(0.35, 0.15), (TGn{1, 2}));   // 0.75 -> 1, 1.75 -> 2
    EXPECT_EQ(t2(-0.1, 0.5), (TGn{2, 0}));    // 2.5 -> 2, -0.5 -> 0
}

// --- characteristics ---

std::vector<Entity> WriteChars(std::uint8_t kind, const std::string& text, std::uint8_t placement,
                               TXY a, TXY e) {
    Capture cap(1000);
    TChars ch;
    ch.CharKind = kind;
    ch.CharText = text;
    ch.Placement = placement;
    ch.X1 = a.X, ch.Y1 = a.Y, ch.X2 = e.X, ch.Y2 = e.Y;
    WriteCharsEntities(cap.c, ch, DxfTransform{0, 0, 1000});
    return cap.Entities();
}

// Text and insertion point of every text entity, "text@x,y".
std::vector<std::string> Placed(const std::vector<Entity>& es) {
    std::vector<std::string> out;
    for (const Entity& e : es)
        if (e.Type == "TEXT") out.push_back(e.Get(1) + "@" + e.Get(10) + "," + e.Get(20));
    return out;
}

TEST(DxfCharacteristics, StandardPlacementOfEveryKind) {
    // Anchor at DXF (100, 200) (1 m = 10 units at 1:1000), end to the east.
    const TXY a{20, 10}, e{20, 30};
    struct Case {
        std::uint8_t kind;
        const char* text;
        std::vector<std::string> want;
    } cases[] = {
        {1, "ab;", {"ab@110,200"}},
        {2, "abc;de;", {"abc@70,200", "de@110,200"}},
        {3, "x;y;", {}},
        {4, "a;b;", {"a@110,185", "b@110,200"}},
        // x5 = 100 + 10*2 + 10 = 130, m = 3.
        {5, "a;bc;def;gh;k;", {"a@90,200", "bc@110,200", "def@130,210", "gh@130,195", "k@160,205"}},
        // t4 and t3 empty: m = 0.
        {5, "a;b;;;k;", {"a@90,200", "b@110,200", "k@120,205"}},
        // |t3| = 2, m4 = 3: x6 = 100 - 20 - 30 = 50.
        {6, "a;b;cd;efg;hi;j;",
         {"a@110,205", "b@110,190", "cd@80,195", "efg@50,205", "hi@50,185", "j@40,195"}},
        // empty t4: x6 = 100 - 20.
        {6, ";;cd;;h;", {"cd@80,195", "h@80,185"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Placed(WriteChars(c.kind, c.text, 1, a, e)), c.want) << int(c.kind) << c.text;
}

TEST(DxfCharacteristics, FractionLinesAndRotation) {
    const auto five = WriteChars(5, "a;bc;def;gh;k;", 1, {20, 10}, {30, 10});  // end to the north
    EXPECT_EQ(LinesOf(five), (std::vector<Seg4>{{130, 208, 150, 208}}));
    for (const Entity& e : five) {
        if (e.Type == "TEXT") {
            EXPECT_EQ(e.Get(50), "90.0");
        }
    }
    // No t4: no fraction line.
    EXPECT_TRUE(LinesOf(WriteChars(5, "a;bc;def;;k;", 1, {20, 10}, {30, 10})).empty());
    // Kind 6 with t5: the line under t4 at the anchor's height, m = 3.
    EXPECT_EQ(LinesOf(WriteChars(6, "a;b;cd;efg;hi;j;", 1, {20, 10}, {20, 30})),
              (std::vector<Seg4>{{50, 200, 70, 200}}));
}

TEST(DxfCharacteristics, FreePlacementTurnsOffsetsWithTheBlock) {
    // End to the north (alpha 90): the anchor moves 7.5 to the right (east) first, and the
    // offset along the block (+10) goes north.
    const auto es = WriteChars(1, "ab;", 2, {20, 10}, {40, 10});
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(Placed(es), (std::vector<std::string>{"ab@108,210"}));  // 107.5 -> 108 (even)
    EXPECT_EQ(es[0].Get(50), "90.0");
    // Kind 4 to the east: t1 is 15 below the baseline, turned with the block.
    EXPECT_EQ(Placed(WriteChars(4, "a;b;", 2, {20, 10}, {20, 30})),
              (std::vector<std::string>{"a@110,178", "b@110,192"}));  // 192.5 -> 192, 177.5 -> 178
}

TEST(DxfCharacteristics, CyrillicValuesCountCharactersNotBytes) {
    EXPECT_EQ(Placed(WriteChars(2, "Река;1;", 1, {20, 10}, {20, 30})),
              (std::vector<std::string>{"\xD0\xE5\xEA\xE0@60,200", "1@110,200"}));
}

// --- names ---

TEST(DxfNames, TextOnZemlyaTurnedFromTheFirstPointToTheSecond) {
    struct Case {
        std::vector<TXY> points;
        const char* rotation;
    } cases[] = {
        {{{0, 0}, {10, 0}}, "90.0"},  // DXF (0,0) to (0,100): due north
        {{{0, 0}, {0, 10}}, "0.0"},
        {{{0, 0}, {0, -10}}, "180.0"},
        {{{0, 0}, {-10, 10}}, "315.0"},
        {{{0, 0}}, "0.0"},
        {{{5, 5}, {5, 5}}, "0.0"},
    };
    for (const Case& k : cases) {
        Capture cap(1000, false);
        TNazv n;
        n.OldName = "Река";
        n.Points = k.points;
        WriteNameEntity(cap.c, n, DxfTransform{0, 0, 1000});
        const auto es = cap.Entities();
        ASSERT_EQ(Types(es), Lines{"TEXT"});
        EXPECT_EQ(es[0].Get(50), k.rotation);
        EXPECT_EQ(es[0].Get(8), "Zemlya");
        EXPECT_EQ(es[0].Count(62), 0);  // its layer's colour, even with colours by object
        EXPECT_EQ(es[0].Get(1), "\xD0\xE5\xEA\xE0");
        EXPECT_EQ(cap.c.EntityLayer, "L");  // the object's layer is left as it was
    }
}

TEST(DxfNames, NewNameWinsAndANameWithoutPointsWritesNothing) {
    Capture cap;
    TNazv n;
    n.OldName = "Old";
    n.NewName = "New";
    n.Points = {{0, 0}, {0, 1}};
    WriteNameEntity(cap.c, n, DxfTransform{});
    n.Points.clear();
    WriteNameEntity(cap.c, n, DxfTransform{});
    const auto es = cap.Entities();
    ASSERT_EQ(es.size(), 1u);
    EXPECT_EQ(es[0].Get(1), "New");
}

}  // namespace
}  // namespace travik
