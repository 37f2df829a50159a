// Hit tests: the vertex box, the segment rule, one object, the searches over the map.
#include <gtest/gtest.h>

#include "model/HitTest.h"
#include "model/View.h"
#include "tests/model/ObjTestSupport.h"
#include "tools/SyntheticMap.h"

namespace travik {
namespace {

using testing_support::AddObject;
using testing_support::Ground;
using testing_support::PixelWorkspace;

TEST(HitTest, VertexBoxAndSegmentRule) {
    struct Case {
        TGn click;
        bool hit;
        bool onVertex;
        int index;
    } cases[] = {
        // Around vertex 0 at (100, 100); the segment runs east from it to (200, 100).
        {{100, 100}, true, true, 0},  // exactly on P1: the vertex box catches it
        {{102, 102}, true, true, 0},  // 2 px on both axes
        {{98, 98}, true, true, 0},
        {{97, 100}, false, false, -1},  // 3 px west: not the vertex, behind the segment
        {{96, 100}, false, false, -1},
        {{100, 97}, true, false, 0},    // 3 px north of P1 still projects onto the segment
        {{99, 103}, false, false, -1},  // 3 px off and 1 px behind P1: outside
        {{103, 100}, true, false, 0},   // 3 px east lies on the segment
        // The middle of the segment: 4 px off finds it, 5 px does not.
        {{150, 104}, true, false, 0},
        {{150, 96}, true, false, 0},
        {{150, 105}, false, false, -1},
        {{150, 95}, false, false, -1},
        {{200, 100}, true, true, 1},  // exactly on P2: the vertex
        // A diagonal segment from (200, 100) to (300, 200): on it and 5 px off its line.
        {{250, 150}, true, false, 1},
        {{254, 146}, false, false, -1},  // about 5.7 px off
        {{252, 148}, true, false, 1},    // about 2.8 px off
    };
    for (const Case& c : cases) {
        Workspace ws = PixelWorkspace();
        TObj& obj = AddObject(ws, KindLine, {{100, 100}, {200, 100}, {300, 200}});
        TGn click = c.click;
        const ObjectHit hit = TestObject(ws, obj, click);
        EXPECT_EQ(static_cast<bool>(hit), c.hit) << c.click.x << "," << c.click.y;
        EXPECT_EQ(hit.OnVertex, c.onVertex) << c.click.x << "," << c.click.y;
        EXPECT_EQ(hit.Index, c.index) << c.click.x << "," << c.click.y;
        EXPECT_EQ(ws.map.PointList, (TNn{{100, 100}, {200, 100}, {300, 200}}));
        if (hit.OnVertex) {
            // The click moves onto the vertex and the hit carries its ground position.
            EXPECT_EQ(click, ws.map.PointList[static_cast<size_t>(hit.Index)]);
            EXPECT_EQ(hit.X, obj.Vertices[static_cast<size_t>(hit.Index)].X);
            EXPECT_EQ(hit.Y, obj.Vertices[static_cast<size_t>(hit.Index)].Y);
        } else {
            EXPECT_EQ(click, c.click);
            EXPECT_EQ(hit.X, -1);
            EXPECT_EQ(hit.Y, -1);
        }
    }
}

TEST(HitTest, SegmentEndsAndSegmentsOfNoLength) {
    const TGn p1{10, 10}, p2{60, 10};
    EXPECT_FALSE(OnSegment(p1, p1, p2));
    EXPECT_FALSE(OnSegment(p2, p1, p2));
    EXPECT_TRUE(OnSegment({11, 10}, p1, p2));
    for (TGn c : {TGn{10, 10}, TGn{11, 10}, TGn{10, 13}, TGn{14, 10}})
        EXPECT_FALSE(OnSegment(c, p1, p1)) << c.x << "," << c.y;

    // Two vertices on the same pixel: only the vertex box can find the object.
    Workspace ws = PixelWorkspace();
    TObj& obj = AddObject(ws, KindLine, {{50, 50}, {50, 50}});
    TGn click{50, 54};
    EXPECT_FALSE(TestObject(ws, obj, click));
    click = {51, 52};
    EXPECT_TRUE(TestObject(ws, obj, click).OnVertex);
}

// The searches pass over objects far from the click before any exact test. Around
// segments of every direction, in views that leave the vertices between pixels (the view
// bounds at odd scales, and a turned, stretched raster orientation), what they find must
// be exactly what the plain rules find on the rounded pixels.
void ExpectSearchesAgreeWithThePlainRules(const ViewState& view, std::uint64_t seed) {
    SeededRandom r(seed);
    for (int s = 0; s < 30; ++s) {
        Workspace ws;
        ws.view = view;
        ws.view.ViewScale += s * 0.05L;
        const TXY centre = ScreenToWorld(ws.view, 400, 300);
        auto obj = std::make_unique<TObj>();
        for (int k = 0; k < 2; ++k)
            obj->Vertices.push_back({centre.X + r.uniform(-15, 15), centre.Y + r.uniform(-15, 15)});
        ws.map.ObjectList.push_back(std::move(obj));
        const TObj& o = *ws.map.ObjectList[0];
        const TGn a = WorldToScreen(ws.view, o.Vertices[0]);
        const TGn b = WorldToScreen(ws.view, o.Vertices[1]);
        for (int x = std::min(a.x, b.x) - 12; x <= std::max(a.x, b.x) + 12; ++x) {
            for (int y = std::min(a.y, b.y) - 12; y <= std::max(a.y, b.y) + 12; ++y) {
                const TGn c{x, y};
                const bool vertex = NearVertex(c, a) || NearVertex(c, b);
                TGn click = c;
                ASSERT_EQ(static_cast<bool>(FindObjectAt(ws, click)), vertex || OnSegment(c, a, b))
                    << a.x << "," << a.y << " " << b.x << "," << b.y << " click " << x << "," << y;
                click = c;
                ASSERT_EQ(static_cast<bool>(FindVertexAt(ws, click)), vertex)
                    << a.x << "," << a.y << " " << b.x << "," << b.y << " click " << x << "," << y;
            }
        }
    }
}

TEST(HitTest, SearchesAgreeWithThePlainRulesAroundEverySegment) {
    ViewState view;
    view.XMax = 6066600.3;
    view.YMin = 7497800.7;
    view.ViewScale = 1.37L;
    ExpectSearchesAgreeWithThePlainRules(view, 7);

    view.RasterMode = true;
    OrientationRecord& o = view.Orientation;
    o.MeanU = 950;
    o.MeanV = -1150;
    o.MeanX = 6064300;
    o.MeanY = 7499700;
    o.PixelSize = 0.37;
    o.CorrA = 0.01;
    o.CorrB = -0.03;
    o.StretchX = 1.01;
    o.StretchY = 0.99;
    ExpectSearchesAgreeWithThePlainRules(view, 8);
}

TEST(HitTest, FindObjectAtTakesTheFirstInDrawingOrder) {
    Workspace ws = PixelWorkspace();
    TObj& low = AddObject(ws, KindLine, {{0, 50}, {100, 50}}, 10);
    TObj& high = AddObject(ws, KindLine, {{50, 0}, {50, 100}}, 11);
    low.SemCode = 100;
    high.SemCode = 200;

    TGn click{50, 50};
    ObjectHit hit = FindObjectAt(ws, click);
    EXPECT_EQ(hit.Object, &low);
    EXPECT_EQ(hit.Number, 10);
    EXPECT_EQ(ws.map.CurrentObject, &low);
    EXPECT_EQ(ws.map.PointList, (TNn{{0, 50}, {100, 50}}));

    // The next object under the same click lies above it; after that there is none.
    hit = FindNextObjectAt(ws, click, &low);
    EXPECT_EQ(hit.Object, &high);
    EXPECT_EQ(ws.map.CurrentObject, &high);
    EXPECT_EQ(ws.map.PointList, (TNn{{50, 0}, {50, 100}}));
    hit = FindNextObjectAt(ws, click, &high);
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.Number, -1);
    EXPECT_EQ(ws.map.CurrentObject, &high);  // a miss keeps the current object
    // Continuing after nothing searches the whole list.
    EXPECT_EQ(FindNextObjectAt(ws, click, nullptr).Object, &low);

    // With the code filter on, objects outside it are not tried.
    ws.display.CodeFilterOn = true;
    ws.display.CodeFilter = {200};
    EXPECT_EQ(FindObjectAt(ws, click).Object, &high);
    ws.display.CodeFilter = {300};
    ws.map.CurrentObject = &low;
    hit = FindObjectAt(ws, click);
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.X, -1);
    EXPECT_EQ(hit.Y, -1);
    EXPECT_EQ(ws.map.CurrentObject, &low);
    EXPECT_TRUE(ws.map.PointList.empty());
    // The search for the next object ignores the filter.
    EXPECT_EQ(FindNextObjectAt(ws, click, &low).Object, &high);
}

TEST(HitTest, FindVertexAtLooksAtVerticesOnlyAndLeavesThePickState) {
    Workspace ws = PixelWorkspace();
    AddObject(ws, KindLine, {{0, 50}, {100, 50}}, 3);
    TObj& second = AddObject(ws, KindPoint, {{300, 300}, {50, 52}}, 4);
    ws.map.PointList = {{1, 1}};
    ws.map.CurrentObject = nullptr;

    TGn click{50, 51};  // on the first object's segment, 1 px off the second's vertex 1
    ObjectHit hit = FindVertexAt(ws, click);
    EXPECT_EQ(hit.Object, &second);
    EXPECT_EQ(hit.Number, 4);
    EXPECT_EQ(hit.Index, 1);
    EXPECT_EQ(hit.X, Ground(50, 52).X);
    EXPECT_EQ(hit.Y, Ground(50, 52).Y);
    EXPECT_EQ(click, (TGn{50, 52}));
    EXPECT_EQ(ws.map.PointList, (TNn{{1, 1}}));
    EXPECT_EQ(ws.map.CurrentObject, nullptr);

    click = {200, 200};
    EXPECT_FALSE(FindVertexAt(ws, click));
    EXPECT_EQ(click, (TGn{200, 200}));
}

TEST(HitTest, RasterModePicksThroughTheOrientation) {
    Workspace ws = PixelWorkspace();
    ws.view.RasterMode = true;
    OrientationRecord& o = ws.view.Orientation;
    o.MeanU = 500;
    o.MeanV = -500;
    o.MeanX = 6000000;
    o.MeanY = 7500000;
    o.PixelSize = 2;
    o.StretchX = 1;
    o.StretchY = 1;
    auto obj = std::make_unique<TObj>();
    obj->Vertices = {ScreenToWorld(ws.view, 120, 80), ScreenToWorld(ws.view, 220, 80)};
    ws.map.ObjectList.push_back(std::move(obj));
    TGn click{170, 83};
    EXPECT_TRUE(FindObjectAt(ws, click));
    EXPECT_EQ(ws.map.PointList, (TNn{{120, 80}, {220, 80}}));
}

}  // namespace
}  // namespace travik
