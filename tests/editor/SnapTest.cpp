// Snapping: the target kinds and their order, the tolerance at two zooms, the index giving
// what the walk gives, and the editor's presses landing exactly on the target while
// digitizing and moving a vertex, not while Shift is held, snapping is off or the picket
// button is down.
#include <gtest/gtest.h>

#include "editor/Snap.h"
#include "model/ObjectIndex.h"
#include "model/View.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {
namespace {

// Pixel (x, y) is ground (1000 - y, x) at one pixel a metre.
TXY G(double x, double y) { return {1000 - y, x}; }

class SnapScenario : public EditorScenario {
protected:
    TObj* road = nullptr;   // pixels (100, 500) .. (300, 500)
    TObj* cross = nullptr;  // pixels (107, 480) .. (107, 600), just beside the road's start
    void SetUp() override {
        road = &addObject({G(100, 500), G(300, 500)});
        cross = &addObject({G(107, 480), G(107, 600)});
        auto node = std::make_unique<TUzel>();
        node->Number = 4;
        node->X = G(200, 506).X;
        node->Y = G(200, 506).Y;
        ws.map.NodeList.push_back(std::move(node));
    }
};

TEST_F(SnapScenario, TargetsInTheirOrderWithinTheTolerance) {
    struct Case {
        const char* what;
        TGn mouse;
        SnapKind kind;
        TXY ground;
        int object;  // 0 road, 1 cross, -1 none
    } cases[] = {
        {"a vertex within reach", {103, 504}, SnapKind::Vertex, G(100, 500), 0},
        // The cross's segment and the road's are nearer, the vertex comes first.
        {"a vertex before nearer segments", {106, 500}, SnapKind::Vertex, G(100, 500), 0},
        {"a node before a segment as near", {200, 503}, SnapKind::Node, G(200, 506), -1},
        {"a segment where nothing else is", {250, 505}, SnapKind::Segment, G(250, 500), 0},
        {"the nearest point of the segment", {150, 497}, SnapKind::Segment, G(150, 500), 0},
        {"the tolerance's own edge", {250, 508}, SnapKind::Segment, G(250, 500), 0},
        {"beyond the tolerance", {250, 509}, SnapKind::None, {}, -1},
    };
    for (bool indexed : {false, true}) {
        if (indexed) BuildObjectIndex(ws.map);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (indexed ? ", with the index" : ""));
            const SnapTarget t = FindSnapTarget(ws, c.mouse, kDefaultSnapTolerance, nullptr);
            EXPECT_EQ(t.Kind, c.kind);
            if (!t) continue;
            EXPECT_NEAR(t.Ground.X, c.ground.X, 1e-9);
            EXPECT_NEAR(t.Ground.Y, c.ground.Y, 1e-9);
            EXPECT_EQ(t.Pixel, WorldToScreen(ws.view, t.Ground));
            const TObj* want = c.object == 0 ? road : c.object == 1 ? cross : nullptr;
            EXPECT_EQ(t.Object, want);
        }
    }
    // The object being edited is no target: the cross's segment is taken instead.
    const SnapTarget t = FindSnapTarget(ws, {106, 500}, kDefaultSnapTolerance, road);
    EXPECT_EQ(t.Kind, SnapKind::Segment);
    EXPECT_EQ(t.Object, cross);
}

// The tolerance is pixels of the view: 6 m off is within 8 pixels at one pixel a metre and
// beyond them at two.
TEST_F(SnapScenario, TheToleranceIsInPixelsAtEachZoom) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        ws.view.ViewScale = scale;
        const TGn mouse = WorldToScreen(ws.view, TXY{G(100, 500).X, G(100, 500).Y - 6});
        const SnapTarget t = FindSnapTarget(ws, mouse, kDefaultSnapTolerance, nullptr);
        EXPECT_EQ(t.Kind, scale == 1.0 ? SnapKind::Vertex : SnapKind::None);
        EXPECT_EQ(FindSnapTarget(ws, mouse, 13, nullptr).Kind, SnapKind::Vertex);
    }
}

// Over a dense field of lines the index gives what walking the list gives, wherever the
// pointer is.
TEST(SnapIndex, AgreesWithTheWalk) {
    Workspace plain, indexed;
    for (Workspace* w : {&plain, &indexed}) {
        w->view.XMin = 0, w->view.XMax = 1000, w->view.YMin = 0, w->view.YMax = 1000;
        w->view.ViewScale = 1;
        for (int i = 0; i < 300; ++i) {
            auto o = std::make_unique<TObj>();
            o->Kind = KindLine;
            o->Number = i;
            const double x = (i * 37) % 1000, y = (i * 61) % 1000;
            o->Vertices = {{x, y}, {x + (i % 7) * 9 - 27, y + (i % 5) * 11 - 22}, {x + 5, y + 40}};
            w->map.ObjectList.push_back(std::move(o));
        }
    }
    BuildObjectIndex(indexed.map);
    int found = 0;
    for (int px = 0; px < 1000; px += 17)
        for (int py = 0; py < 1000; py += 13) {
            const SnapTarget a = FindSnapTarget(plain, {px, py}, 8, nullptr);
            const SnapTarget b = FindSnapTarget(indexed, {px, py}, 8, nullptr);
            ASSERT_EQ(a.Kind, b.Kind) << px << "," << py;
            if (!a) continue;
            ++found;
            EXPECT_EQ(a.Ground, b.Ground) << px << "," << py;
        }
    EXPECT_GT(found, 100);
    EXPECT_GT(ObjectIndexOf(indexed.map)->Answered(), 0u);
}

TEST_F(SnapScenario, DigitizedPointsLandExactlyOnTheTarget) {
    choose(1660);
    editor.SnapClick(true);
    editor.Creation().LineButtonClick();
    click(103, 504);  // the road's start
    ASSERT_EQ(editor.Click().ClickWorld.size(), 1u);
    EXPECT_EQ(editor.Click().ClickWorld[0], G(100, 500));
    EXPECT_EQ(ui.snapMarker, (TGn{100, 500}));
    EXPECT_EQ(ui.snapKind, SnapKind::Vertex);

    // Shift held: the press stays where it is, and no marker shows.
    editor.SetSnapSuspended(true);
    click(150, 505);
    EXPECT_EQ(editor.Click().ClickWorld.back(), ScreenToWorld(ws, TGn{150, 505}));
    EXPECT_EQ(ui.snapKind, SnapKind::None);
    editor.SetSnapSuspended(false);

    // Onto the middle of the road, exactly on it.
    click(250, 497);
    EXPECT_EQ(editor.Click().ClickWorld.back(), G(250, 500));
    click(400, 400, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 3u);
    EXPECT_EQ(last().Vertices.front(), G(100, 500));
    ASSERT_GE(last().Vertices.size(), 3u);
    EXPECT_EQ(last().Vertices[2], G(250, 500));

    // A target off the pixel grid: the point is the target's own, not its pixel's ground.
    const TXY post = G(400.25, 200.75);
    addObject({post}, KindPoint);
    editor.Creation().LineButtonClick();
    click(402, 203);
    ASSERT_EQ(editor.Click().ClickWorld.size(), 1u);
    EXPECT_EQ(editor.Click().ClickWorld[0], post);
    EXPECT_NE(ScreenToWorld(ws, ui.snapMarker), post);

    // Off: the press is the point.
    editor.SnapClick(false);
    editor.Creation().LineButtonClick();
    click(103, 504);
    EXPECT_EQ(editor.Click().ClickWorld.back(), ScreenToWorld(ws, TGn{103, 504}));
}

// "По пикетам" takes a vertex under the press as it always did: snapping does not move the
// press first.
TEST_F(SnapScenario, PicketDigitizingIsAsBefore) {
    choose(1660);
    editor.SnapClick(true);
    editor.Creation().LineButtonClick();
    ui.down[UiButton::PiketButton1] = true;
    click(104, 504);  // 4 pixels off the vertex: no picket there
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Пикет не найден"});
    EXPECT_TRUE(editor.Click().ClickWorld.empty());
    click(101, 501);
    ASSERT_EQ(editor.Click().ClickWorld.size(), 1u);
    EXPECT_EQ(editor.Click().ClickWorld[0], G(100, 500));
}

TEST_F(SnapScenario, AMovedVertexLandsOnTheTarget) {
    editor.SnapClick(true);
    TObj& spur = addObject({G(150, 300), G(150, 460)});
    ws.map.CurrentObject = &spur;
    ws.map.PointList = {{150, 300}, {150, 460}};
    editor.Vertex().MovPoinButtonClick();
    click(150, 460);  // picks the spur's end
    ASSERT_EQ(editor.State(), VertexPicked);
    click(152, 494);  // the road, 6 pixels below
    EXPECT_EQ(spur.Vertices.back(), G(152, 500));
    EXPECT_EQ(spur.Vertices.front(), G(150, 300));

    // Onto a vertex off the pixel grid: exactly there.
    const TXY post = G(160.4, 420.7);
    addObject({post}, KindPoint);
    ws.map.CurrentObject = &spur;
    ws.map.PointList = {{150, 300}, {152, 500}};
    editor.Vertex().MovPoinButtonClick();
    click(150, 300);
    ASSERT_EQ(editor.State(), VertexPicked);
    click(157, 424);
    EXPECT_EQ(spur.Vertices.front(), post);
}

}  // namespace
}  // namespace travik::test
