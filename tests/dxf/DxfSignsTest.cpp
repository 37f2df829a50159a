// The conventional signs along segments: where each writer puts its ticks, bars, arrows,
// circles, wedges and dashes.
#include <gtest/gtest.h>

#include <algorithm>

#include "DxfTestSupport.h"
#include "dxf/DxfSigns.h"

namespace travik {
namespace {

using test::Capture;
using test::Entity;
using test::LinesOf;
using test::Seg4;
using test::Types;
using Lines = std::vector<std::string>;

std::vector<Entity> Sign(std::int32_t code, TGn a, TGn b, int scale = 2000) {
    Capture cap(scale);
    WriteSegmentSign(cap.c, code, a, b);
    return cap.Entities();
}

std::vector<Seg4> Ticks(TGn a, TGn b) {
    Capture cap;
    WriteTickSign(cap.c, a, b);
    return LinesOf(cap.Entities());
}

// "x,y" of each circle, and its radius line.
std::vector<std::string> Circles(const std::vector<Entity>& es) {
    std::vector<std::string> out;
    for (const Entity& e : es)
        if (e.Type == "CIRCLE") out.push_back(e.Get(10) + "," + e.Get(20) + " r" + e.Get(40));
    return out;
}

int Count(const std::vector<Entity>& es, const std::string& type) {
    return static_cast<int>(std::count_if(es.begin(), es.end(),
                                          [&](const Entity& e) { return e.Type == type; }));
}

TEST(DxfTickSign, TicksOfTwelveAndSixAlternateToTheRight) {
    // East: the right is south (negative y).
    EXPECT_EQ(Ticks({0, 0}, {40, 0}),
              (std::vector<Seg4>{{10, 0, 10, -12}, {20, -6, 20, 0}, {30, 0, 30, -12}, {40, -6, 40, 0}}));
    // North: the right is east.
    EXPECT_EQ(Ticks({0, 0}, {0, 25}), (std::vector<Seg4>{{0, 10, 12, 10}, {6, 20, 0, 20}}));
    // Shorter than 20: one tick at the middle.
    EXPECT_EQ(Ticks({0, 0}, {16, 0}), (std::vector<Seg4>{{8, 0, 8, -12}}));
    // No direction: nothing.
    EXPECT_TRUE(Ticks({5, 5}, {5, 5}).empty());
}

TEST(DxfSigns, EverySignWriterLeavesAPointSegmentAlone) {
    for (std::int32_t code : {1582, 1152, 1154, 1161, 1371, 1140, 1155, 1370, 2800, 3860, 3970,
                              4720, 4730, 4740, 4761, 4780, 4830, 4860})
        EXPECT_TRUE(Sign(code, {7, 7}, {7, 7}).empty()) << code;
}

TEST(DxfSigns, SegmentEndSigns) {
    // 1161: a bar of 12 across the end.
    EXPECT_EQ(LinesOf(Sign(1161, {0, 0}, {100, 0})),
              (std::vector<Seg4>{{0, 0, 100, 0}, {100, 6, 100, -6}}));
    // 1154: one arrowhead, strokes of 6 at 30 degrees back from the tip.
    EXPECT_EQ(LinesOf(Sign(1154, {0, 0}, {100, 0})),
              (std::vector<Seg4>{{0, 0, 100, 0}, {100, 0, 95, -3}, {100, 0, 95, 3}}));
    // 1152: a second arrowhead 6 before the end.
    EXPECT_EQ(LinesOf(Sign(1152, {0, 0}, {100, 0})),
              (std::vector<Seg4>{{0, 0, 100, 0}, {100, 0, 95, -3}, {100, 0, 95, 3}, {94, 0, 89, -3},
                                 {94, 0, 89, 3}}));
    // 1371: a circle of 1 at the end.
    const auto c = Sign(1371, {0, 0}, {100, 0});
    EXPECT_EQ(Circles(c), (std::vector<std::string>{"100,0 r1.0"}));
}

TEST(DxfSigns, CrossTicksEverySixtyFromThirty) {
    struct Case {
        int len;
        std::vector<int> at;
    } cases[] = {{200, {30, 90, 150}}, {45, {22}}, {60, {30}}, {29, {}}};
    for (const Case& k : cases) {
        const auto lines = LinesOf(Sign(1582, {0, 0}, {k.len, 0}));
        std::vector<Seg4> want{{0, 0, k.len, 0}};
        for (int x : k.at) want.push_back({x, 4, x, -4});
        EXPECT_EQ(lines, want) << k.len;
    }
}

TEST(DxfSigns, VertexCirclesWithStrokes) {
    const auto both = Sign(1140, {0, 0}, {100, 0});
    EXPECT_EQ(Circles(both), (std::vector<std::string>{"0,0 r6.0", "100,0 r6.0"}));
    EXPECT_EQ(LinesOf(both), (std::vector<Seg4>{{5, 0, 35, 0}, {35, 0, 30, -3}, {35, 0, 30, 3},
                                                {95, 0, 65, 0}, {65, 0, 70, 3}, {65, 0, 70, -3}}));
    // 1155: one way only.
    EXPECT_EQ(LinesOf(Sign(1155, {0, 0}, {100, 0})).size(), 3u);
    // Shorter than 30: one line from 5 to 5 before the end.
    EXPECT_EQ(LinesOf(Sign(1150, {0, 0}, {20, 0})), (std::vector<Seg4>{{5, 0, 15, 0}}));
    // 1370: the strokes end in circles of 1 and 2 written with one decimal.
    const auto water = Sign(1370, {0, 0}, {0, 100});
    EXPECT_EQ(Circles(water), (std::vector<std::string>{"0,0 r6.0", "0,100 r6.0", "0.0,35.0 r1.0",
                                                        "0.0,35.0 r2.0", "0.0,65.0 r1.0",
                                                        "0.0,65.0 r2.0"}));
}

TEST(DxfSigns, WedgesOfTheEmbankmentByScale) {
    const auto at2000 = Sign(2800, {0, 0}, {100, 0}, 2000);
    // The line, then wedges at 0, 40 and 80: polylines of width 5 to 0, 7.5 long (rounds to 8).
    ASSERT_EQ(Count(at2000, "POLYLINE"), 4);
    EXPECT_EQ(at2000[0].Get(40) + "/" + at2000[0].Get(41), "5/5");
    EXPECT_EQ(at2000[4].Get(40) + "/" + at2000[4].Get(41), "5/0");
    EXPECT_EQ(at2000[5].Get(10) + "," + at2000[5].Get(20), "0,0");
    EXPECT_EQ(at2000[6].Get(10) + "," + at2000[6].Get(20), "0,8");
    const auto at500 = Sign(2801, {0, 0}, {30, 0}, 500);
    ASSERT_EQ(Count(at500, "POLYLINE"), 2);  // shorter than 40: one wedge at the middle
    EXPECT_EQ(at500[0].Get(40), "6");
    EXPECT_EQ(at500[5].Get(10) + "," + at500[5].Get(20), "15,0");
    EXPECT_EQ(at500[6].Get(10) + "," + at500[6].Get(20), "15,11");
    EXPECT_TRUE(Sign(2803, {0, 0}, {100, 0}).empty());
}

TEST(DxfSigns, CircleRows) {
    EXPECT_EQ(Circles(Sign(3860, {0, 0}, {120, 0})),
              (std::vector<std::string>{"25,0 r8.0", "75,0 r8.0"}));
    EXPECT_EQ(Circles(Sign(3861, {0, 0}, {30, 0})), (std::vector<std::string>{"15,0 r8.0"}));
    EXPECT_EQ(Circles(Sign(3970, {0, 0}, {160, 0})),
              (std::vector<std::string>{"50,0 r8.0", "75,0 r2.0", "100,0 r8.0", "125,0 r2.0",
                                        "150,0 r8.0"}));
    EXPECT_TRUE(Sign(3863, {0, 0}, {100, 0}).empty());
    EXPECT_TRUE(Sign(3971, {0, 0}, {100, 0}).empty());
}

TEST(DxfSigns, BarredLinesByScale) {
    // 1:1000, 4730: two parallels at 4, bars of 8 to the left at 39 and 46, then 117, 124.
    const auto large = LinesOf(Sign(4730, {0, 0}, {150, 0}, 1000));
    EXPECT_EQ(large, (std::vector<Seg4>{{0, 4, 150, 4}, {0, -4, 150, -4}, {39, 0, 39, 8}, {46, 0, 46, 8},
                                        {117, 0, 117, 8}, {124, 0, 124, 8}}));
    // 4720 at 1:500: steps of 80 and no second bar.
    EXPECT_EQ(LinesOf(Sign(4720, {0, 0}, {150, 0}, 500)),
              (std::vector<Seg4>{{0, 4, 150, 4}, {0, -4, 150, -4}, {40, 0, 40, 8}, {120, 0, 120, 8}}));
    // From 1:2000 the line is a polyline of width 3; 4730 bars of 5 at 14, 18, 42, 46 ...
    const auto small = Sign(4730, {0, 0}, {60, 0}, 2000);
    EXPECT_EQ(small[0].Type, "POLYLINE");
    EXPECT_EQ(small[0].Get(40), "3");
    EXPECT_EQ(LinesOf(small), (std::vector<Seg4>{{14, 0, 14, 5}, {18, 0, 18, 5}, {42, 0, 42, 5},
                                                 {46, 0, 46, 5}}));
    // 4720 from 1:2000: only the second bar, as a polyline of width 3.
    const auto first = Sign(4720, {0, 0}, {60, 0}, 2000);
    EXPECT_TRUE(LinesOf(first).empty());
    EXPECT_EQ(Count(first, "POLYLINE"), 3);
    // Other codes from 1:2000: no bars.
    EXPECT_EQ(Count(Sign(4731, {0, 0}, {60, 0}, 2000), "POLYLINE"), 1);
}

TEST(DxfSigns, FencesByCodeAndScale) {
    struct Case {
        std::int32_t code;
        int scale;
        std::vector<int> ticks;  // x of each tick on a segment of 130 to the east
        int tick;
    } cases[] = {
        {4750, 1000, {25, 75, 125}, 8}, {4750, 2000, {15, 45, 75, 105}, 5},
        {4754, 2000, {20, 60, 100}, 5}, {4761, 1000, {15, 45, 95, 125}, 5},
        {4763, 1000, {15, 45, 95, 125}, 5}, {4763, 2000, {15, 45, 75, 105}, 5},
    };
    for (const Case& k : cases) {
        std::vector<Seg4> want{{0, 0, 130, 0}};
        for (int x : k.ticks) want.push_back({x, 0, x, k.tick});
        EXPECT_EQ(LinesOf(Sign(k.code, {0, 0}, {130, 0}, k.scale)), want)
            << k.code << " 1:" << k.scale;
    }
    // 4741 from 1:2000: ticks every 40 with circles of 4 and 2 at their ends.
    EXPECT_EQ(Circles(Sign(4741, {0, 0}, {50, 0}, 2000)),
              (std::vector<std::string>{"20,5 r4.0", "20,5 r2.0"}));
    EXPECT_EQ(Circles(Sign(4740, {0, 0}, {50, 0}, 1000)), (std::vector<std::string>{"25,8 r4.0"}));
    // 4753 at 1:1000: a second line along the tick ends and half ticks between.
    const auto wall = LinesOf(Sign(4753, {0, 0}, {100, 0}, 1000));
    EXPECT_EQ(wall, (std::vector<Seg4>{{0, 0, 100, 0}, {0, 8, 100, 8}, {25, 0, 25, 8}, {50, 0, 50, 4},
                                       {75, 0, 75, 8}}));
}

TEST(DxfSigns, DashesWithBarsAndCircles) {
    // 4782 on 130: circle at the start; dash 0-40, circle at 60; dash 80-120, circle off the end.
    const auto es = Sign(4782, {0, 0}, {130, 0});
    EXPECT_EQ(Circles(es), (std::vector<std::string>{"0,0 r6.0", "60,0 r6.0"}));
    EXPECT_EQ(Count(es, "POLYLINE"), 2);
    EXPECT_EQ(LinesOf(es), (std::vector<Seg4>{{0, 9, 0, -9}, {40, 9, 40, -9}, {80, 9, 80, -9},
                                              {120, 9, 120, -9}}));
    EXPECT_EQ(es[1].Get(40) + "/" + es[1].Get(41), "10/10");
    // 4830: three circles after each dash, none at the start; the last dash is cut at the end.
    const auto c = Sign(4830, {0, 0}, {70, 0});
    EXPECT_EQ(Circles(c), (std::vector<std::string>{"28,0 r2.0", "36,0 r2.0", "44,0 r2.0"}));
    EXPECT_EQ(Count(c, "POLYLINE"), 2);  // 0-20 and 52-70
    EXPECT_TRUE(Sign(4781, {0, 0}, {100, 0}).empty());
}

TEST(DxfSigns, TicksAlternatingSides) {
    EXPECT_EQ(LinesOf(Sign(4860, {0, 0}, {200, 0})),
              (std::vector<Seg4>{{0, 0, 200, 0}, {30, 0, 30, 6}, {90, 0, 90, -6}, {150, 0, 150, 6}}));
}

TEST(DxfSigns, SignCodesBeatTheirGroups) {
    // 1152 and 1154 are of group 115 but draw their own arrows, not the vertex circles.
    EXPECT_TRUE(Circles(Sign(1152, {0, 0}, {100, 0})).empty());
    EXPECT_TRUE(HasSegmentSign(1152));
    EXPECT_TRUE(HasSegmentSign(4839));
    EXPECT_FALSE(HasSegmentSign(4810));  // group 481 has no sign
    EXPECT_FALSE(HasSegmentSign(1160));
}

// Entities with a point inside the box: what a drawing of that box shows of them.
std::vector<std::string> Inside(const std::vector<Entity>& es, const DxfArea& box) {
    std::vector<std::string> out;
    for (const Entity& e : es) {
        if (e.Get(10) == "<none>" || e.Get(20) == "<none>") continue;
        const double x = e.Num(10), y = e.Num(20);
        if (x < box.MinX || x > box.MaxX || y < box.MinY || y > box.MaxY) continue;
        std::string text = e.Type;
        for (const auto& [code, value] : e.Groups) text += " " + std::to_string(code) + "=" + value;
        out.push_back(text);
    }
    return out;
}

TEST(DxfSigns, MarksAreLaidOnlyWhereTheDrawingIsShown) {
    // Segments from far off the shown box through it, into it, and past it.
    const DxfArea box{0, 0, 2000, 1500};
    const std::pair<TGn, TGn> segments[] = {
        {{1000, -150000}, {1030, 150000}}, {{500, 700}, {400000, 300000}},
        {{-200000, 10}, {1900, 10}},       {{2600, -100000}, {2700, 100000}}};
    for (const int scale : {500, 2000}) {
        for (std::int32_t code : {1582, 2800, 3861, 3970, 4720, 4730, 4740, 4753, 4761, 4770,
                                  4780, 4800, 4860, -1}) {
            for (std::size_t i = 0; i < std::size(segments); ++i) {
                const auto [a, b] = segments[i];
                Capture whole(scale), clipped(scale);
                clipped.c.Shown = box;
                if (code < 0) {
                    WriteTickSign(whole.c, a, b);
                    WriteTickSign(clipped.c, a, b);
                } else {
                    WriteSegmentSign(whole.c, code, a, b);
                    WriteSegmentSign(clipped.c, code, a, b);
                }
                const auto all = whole.Entities(), shown = clipped.Entities();
                const std::string at = std::to_string(code) + " 1:" + std::to_string(scale) +
                                       " segment " + std::to_string(i);
                EXPECT_EQ(Inside(shown, box), Inside(all, box)) << at;
                EXPECT_LT(shown.size(), 1000u) << at;
                EXPECT_GT(all.size(), 3 * shown.size() / 2) << at;
            }
        }
    }
}

}  // namespace
}  // namespace travik
