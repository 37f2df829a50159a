// The map check: each kind found where it is and nowhere else, the tolerance, the crossing
// of long outlines, and the mend as one step that undo takes back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/MapDocument.h"
#include "model/ObjectIndex.h"
#include "model/OrientationFile.h"
#include "model/Validate.h"
#include "tests/model/FaultyMap.h"
#include "tests/model/ObjTestSupport.h"

namespace travik {
namespace {

using test::AddGroundObject;

ValidateOptions Options(const Workspace& ws, double tol = 1.0) {
    ValidateOptions o;
    o.Tolerance = tol;
    o.Bounds = MapBoundsOf(ws.view);
    return o;
}

void ExpectProblems(const std::vector<MapProblem>& got,
                    const std::vector<test::ExpectedProblem>& want) {
    ASSERT_EQ(got.size(), want.size()) << ProblemsText(got);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_STREQ(ProblemKindName(got[i].Kind), want[i].Kind) << i;
        EXPECT_EQ(got[i].Object, want[i].Object) << i;
        EXPECT_NEAR(got[i].At.X, want[i].At.X, 1e-9) << i;
        EXPECT_NEAR(got[i].At.Y, want[i].At.Y, 1e-9) << i;
    }
}

TEST(ValidateMap, FindsEachKindOnceOnTheFaultyMap) {
    Workspace ws;
    test::FillFaultyMap(ws);
    ExpectProblems(ValidateMap(ws.map, Options(ws)), test::FaultyMapProblems());
}

TEST(ValidateMap, TheDemoSheetHasNoProblem) {
    const std::string demo = std::string(TRAVIK_DATA_DIR) + "/demo/demo.bim";
    Workspace ws;
    ASSERT_TRUE(MapDocument(ws.map).Open(demo).empty());
    LoadOrientation(ws.view, demo);
    ASSERT_GT(ws.map.ObjectList.size(), 20u);
    const auto problems = ValidateMap(ws.map, Options(ws));
    EXPECT_TRUE(problems.empty()) << ProblemsText(problems);
}

TEST(ValidateMap, ADangleIsAnEndWithinTheToleranceAndOnNoLine) {
    struct Case {
        TXY end;
        double tol;
        bool dangle;
    } cases[] = {
        {{100.3, 400}, 0.5, true},    // 0.3 m short of the road
        {{100.3, 400}, 0.2, false},   // beyond the tolerance
        {{99.6, 400}, 0.5, true},     // 0.4 m past it
        {{100, 400}, 0.5, false},     // on the road
        {{100, 500.3}, 0.5, true},    // short of the road's end
        {{100, 500}, 0.5, false},     // on the road's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end.X << "," << c.end.Y << " tol " << c.tol);
        MapState map;
        AddGroundObject(map, 1, KindLine, 1660, {{100, 100}, {100, 500}});
        AddGroundObject(map, 2, KindLine, 1660, {c.end, {300, 600}});
        // Near the road's end, the road's end is near this line's end too: only this
        // line's ends are looked at here.
        std::vector<MapProblem> problems;
        for (const MapProblem& p : ValidateMap(map, {.Tolerance = c.tol, .Bounds = std::nullopt}))
            if (p.Object == 2) problems.push_back(p);
        ASSERT_EQ(problems.size(), c.dangle ? 1u : 0u) << ProblemsText(problems);
        if (c.dangle) {
            EXPECT_EQ(problems[0].Object, 2);
            EXPECT_EQ(problems[0].Vertex, 0);
            EXPECT_EQ(problems[0].OtherPosition, 0);
        }
    }
    // An end put onto a slanted segment by projection lies on it, whatever the rounding;
    // areas are no lines to dangle from.
    MapState map;
    AddGroundObject(map, 1, KindLine, 1660, {{0, 0}, {7, 3}});
    const double t = (2.0 * 7 + 1.0 * 3) / 58.0;
    AddGroundObject(map, 2, KindLine, 1660, {{t * 7, t * 3}, {20, -20}});
    AddGroundObject(map, 3, KindArea, 3681, {{30.2, 0}, {40, 0}, {40, 10}, {30.2, 0}});
    AddGroundObject(map, 4, KindLine, 1660, {{30, 0}, {30, -50}});
    EXPECT_TRUE(ValidateMap(map, {.Tolerance = 1, .Bounds = std::nullopt}).empty());
}

TEST(ValidateMap, SelfIntersections) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        std::vector<TXY> v;
        std::vector<TXY> at;
    } cases[] = {
        {"closed square", KindArea, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {}},
        {"bow tie", KindArea, {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, {{5, 5}}},
        {"ring as a line", KindLine, {{0, 0}, {0, 10}, {10, 10}, {0, 0}}, {}},
        {"turning back", KindLine, {{0, 0}, {10, 0}, {5, 0}}, {{10, 0}}},
        {"touching itself", KindLine, {{0, 0}, {10, 0}, {10, 10}, {5, 0}}, {{5, 0}}},
        {"repeat is no crossing", KindLine, {{0, 0}, {5, 0}, {5, 0}, {10, 0}}, {}},
        {"two loops", KindLine, {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 20}, {10, 30}, {10, 20},
                                 {0, 30}}, {{5, 5}, {5, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapState map;
        TObj& o = AddGroundObject(map, 1, c.kind, 1, {});
        o.Vertices = c.v;
        std::vector<TXY> at;
        for (const MapProblem& p : ValidateMap(map, {}))
            if (p.Kind == ProblemKind::SelfIntersection) at.push_back(p.At);
        EXPECT_EQ(at, c.at);
    }
}

// A line of many segments is swept rather than tested pair by pair: a zigzag along Y that
// never crosses, then one that ends across its own start.
TEST(ValidateMap, LongOutlinesAreSweptAlike) {
    std::vector<TXY> zigzag;
    for (int i = 0; i < 400; ++i) zigzag.push_back({static_cast<double>(i % 2) * 5, i * 1.0});
    MapState map;
    AddGroundObject(map, 1, KindLine, 1, {}).Vertices = zigzag;
    zigzag.push_back({2.5, -10});  // back across the first segments
    AddGroundObject(map, 2, KindLine, 1, {}).Vertices = zigzag;
    std::vector<std::pair<int, TXY>> found;
    for (const MapProblem& p : ValidateMap(map, {}))
        if (p.Kind == ProblemKind::SelfIntersection) found.push_back({p.Object, p.At});
    // The last segment runs from the last zigzag vertex (5, 399) to (2.5, -10) and crosses
    // each of the 399 zigzag segments but the one it starts from.
    ASSERT_EQ(found.size(), 398u);
    for (const auto& [object, at] : found) EXPECT_EQ(object, 2);
}

TEST(MendProblems, MendsTheSafeKindsAsOneStepThatUndoTakesBack) {
    Workspace ws;
    test::FillFaultyMap(ws);
    BuildObjectIndex(ws.map);
    MapDocument doc(ws.map);
    std::vector<TObj> before;
    for (const auto& o : ws.map.ObjectList) before.push_back(*o);

    const auto problems = ValidateMap(ws.map, Options(ws));
    EXPECT_EQ(MendProblems(ws.map, problems, 1.0), 3);
    EXPECT_EQ(doc.StepCount(), 1u);
    EXPECT_EQ(doc.UndoName(), "Исправить");
    EXPECT_EQ(ws.map.ObjectList[2]->Vertices.front(), (TXY{100, 400}));  // onto road 1
    EXPECT_EQ(ws.map.ObjectList[3]->Vertices.size(), 3u);
    EXPECT_EQ(ws.map.ObjectList[5]->Vertices.back(), (TXY{800, 100}));
    ExpectProblems(ValidateMap(ws.map, Options(ws)),
                   {{"self-intersection", 5, {650, 150}}, {"zero-length", 7, {850, 500}},
                    {"outside-bounds", 8, {500, 1200}}, {"duplicate-object", 11, {300, 600}}});

    ASSERT_TRUE(doc.Undo());
    ASSERT_EQ(ws.map.ObjectList.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(*ws.map.ObjectList[i], before[i]) << i;
    ExpectProblems(ValidateMap(ws.map, Options(ws)), test::FaultyMapProblems());
}

TEST(MendProblems, EndsThatNearlyMeetEndAtOnePlaceAndATiedEndStays) {
    MapState map;
    AddGroundObject(map, 1, KindLine, 1660, {{500, 500}, {500, 600}});
    AddGroundObject(map, 2, KindLine, 1660, {{500, 600.3}, {500, 700}});
    AddGroundObject(map, 3, KindLine, 1660, {{0, 0}, {0, 100}});
    AddGroundObject(map, 4, KindLine, 1660, {{0.5, 50}, {0.5, 90}}).StartNode = 7;
    const auto problems = ValidateMap(map, {});
    ASSERT_EQ(problems.size(), 4u) << ProblemsText(problems);  // both ends, and 4's two ends
    // Line 2's start lies on line 1 once line 1's end has moved onto it: two mended.
    EXPECT_EQ(MendProblems(map, problems, 1.0), 2);
    EXPECT_EQ(map.ObjectList[0]->Vertices.back(), map.ObjectList[1]->Vertices.front());
    EXPECT_EQ(map.ObjectList[3]->Vertices.front(), (TXY{0.5, 50}));  // on its node
    EXPECT_EQ(map.ObjectList[3]->Vertices.back(), (TXY{0, 90}));
    const auto left = ValidateMap(map, {});
    ASSERT_EQ(left.size(), 1u) << ProblemsText(left);
    EXPECT_EQ(left[0].Object, 4);
    EXPECT_EQ(left[0].Vertex, 0);
}

TEST(ValidateOutput, TextAndJson) {
    std::vector<MapProblem> problems = {
        {ProblemKind::Dangle, 2, 12, true, {6062000.5, 7498000.25}, 0, 1},
        {ProblemKind::ZeroLength, 3, 13, false, {}, -1, -1},
    };
    EXPECT_EQ(ProblemsText(problems), "dangle 12 6062000.5 7498000.25\nzero-length 13\n");
    EXPECT_EQ(ProblemsJson(problems),
              "{\"Problems\": [\n  {\"Kind\": \"dangle\", \"Object\": 12, \"At\": [6062000.5, "
              "7498000.25]},\n  {\"Kind\": \"zero-length\", \"Object\": 13, \"At\": null}\n]}\n");
    EXPECT_EQ(ProblemsJson({}), "{\"Problems\": []}\n");
}

}  // namespace
}  // namespace travik
