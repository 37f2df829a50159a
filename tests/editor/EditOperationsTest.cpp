// Scenario tests of the editing commands on a found object, driven as the operator does:
// the command, then presses and moves on the picture, asserting on the map, the prompts,
// the messages and the strokes left on the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "model/Nodes.h"
#include "model/View.h"
#include "platform/RecordingCanvas.h"
#include "tests/editor/ScenarioUi.h"

namespace travik {
namespace {

// Add gives this colour to each object. The canvas checks tell strokes by pen colour, so it has to
// differ from kFeedbackBlue and kMarkRed: Strokes takes just this colour as the object's own, and
// RubberLinesLeft takes any other not-XOR line as feedback.
constexpr TColor kObjColor = 0x00123456;

// Drives a real Editor over a hand-built map, with a scripted user interface and a canvas that
// records its calls instead of painting. A test builds an object with Add, puts the editor in the
// after-find state with Found, arms a command, then sends press and move. Pixel coordinates are
// used throughout, and G and P convert to and from ground points through the same view the editor
// reads.
class EditTest : public ::testing::Test {
protected:
    // Tests change the map, the view and the selection directly between commands, and the editor
    // sees the changes, because it works on this very object.
    Workspace ws;
    test::ScenarioUi ui;
    RecordingCanvas canvas;
    // Declared after ws and ui because members are built in order and destroyed in reverse: both
    // exist before the editor and outlive it. The one ui object fills two constructor parameters,
    // so prompts, messages, buttons and inputs are all read back from one place.
    Editor ed{ws, ui, ui};

    void SetUp() override {
        // The view must be set before any Add or Found, since both convert between pixels and
        // ground with it.
        SetScale(1);
        ed.SetCanvas(&canvas);
    }

    // The ground window stays 1000 by 1000 whatever the scale; just the pixels per ground unit
    // change. At scale 1 a pixel step is one unit, at scale 2 it is half a unit. Call it before
    // Add, because vertices already stored are not converted again.
    void SetScale(long double scale) {
        ws.view.XMax = 1000;
        ws.view.XMin = 0;
        ws.view.YMin = 0;
        ws.view.YMax = 1000;
        ws.view.ViewScale = scale;
    }

    // The ground point shown at pixel p.
    TXY G(TGn p) const { return ScreenToWorld(ws.view, p); }
    TGn P(const TXY& v) const { return WorldToScreen(ws.view, v); }

    // Takes the shape in pixels and stores it as ground points. Without a number the object gets
    // its index in the list, so the first is 0 and the second 1. The returned reference survives
    // later Adds, as the list holds pointers to heap objects, but it dies when the object is
    // deleted or the list is cleared or replaced.
    TObj& Add(std::uint8_t kind, std::vector<TGn> pixels, int number = -1) {
        auto obj = std::make_unique<TObj>();
        obj->Kind = kind;
        obj->SemCode = 2100;
        obj->PenColor = kObjColor;
        obj->Number = number >= 0 ? number : static_cast<int>(ws.map.ObjectList.size());
        for (const TGn& p : pixels) obj->Vertices.push_back(G(p));
        // Keeps the counter at or above each number in use, since new objects are numbered from
        // it: with the counter at 11 a division yields number 12. Tests that need a larger counter
        // raise it after Add.
        ws.map.ObjectCounter = std::max(ws.map.ObjectCounter, obj->Number);
        ws.map.ObjectList.push_back(std::move(obj));
        return *ws.map.ObjectList.back();
    }

    // The state a successful find leaves: the object current, PointList its pixels.
    void Found(TObj& obj) {
        // Sets by hand what a press in find mode would set, so the edit tests do not depend on the
        // search. The object must be in ws.map already, and the view must be the one the presses
        // will use, as the picks are aimed at these pixels.
        ws.map.CurrentObject = &obj;
        VerticesToScreen(ws.view, obj.Vertices, ws.map.PointList);
        // Object commands on, find mode on and the find button down are the exact opposite of what
        // ExpectEndedOnFreshFind asserts, so that check cannot pass on untouched initial state.
        ui.objectCommands.push_back(true);
        EditorTestAccess::Modes(ed).FindMode = true;
        ui.down[UiButton::FindButton] = true;
    }

    // One press is a single mouse-down event with no release and no move before it. A test that
    // needs the pointer to travel has to call move itself.
    void press(int x, int y, MouseButton b = MouseButton::Left) { ed.ImageMouseDown(b, x, y); }
    void press(TGn p, MouseButton b = MouseButton::Left) { press(p.x, p.y, b); }
    void move(int x, int y) { ed.ImageMouseMove(x, y); }
    void move(TGn p) { move(p.x, p.y); }

    // Compares shapes in whole pixels, which hides ground differences smaller than a pixel. Tests
    // that care about those compare Vertices directly.
    std::vector<TGn> Pixels(const TObj& obj) const {
        std::vector<TGn> out;
        for (const TXY& v : obj.Vertices) out.push_back(P(v));
        return out;
    }

    // The pixels touched by the strokes drawn in the object's colour with the given mode.
    std::set<std::pair<int, int>> Strokes(PenMode mode) const {
        // Holds the points handed to the line, polyline and polygon calls, that is the corners of
        // the strokes and not the pixels between them. As a set it also drops order and repeats.
        std::set<std::pair<int, int>> pts;
        for (const CanvasCall& c : canvas.Calls()) {
            if (c.Pen.Color != kObjColor || c.Pen.Mode != mode) continue;
            if (c.Op != CanvasOp::Line && c.Op != CanvasOp::Polyline && c.Op != CanvasOp::Polygon)
                continue;
            for (const CanvasPoint& p : c.Points) pts.insert({p.x, p.y});
        }
        return pts;
    }
    // A subset test: extra points in s are accepted, and an empty pts passes. It shows that a
    // shape was erased or drawn, not that nothing else was.
    static bool Covers(const std::set<std::pair<int, int>>& s, const std::vector<TGn>& pts) {
        return std::all_of(pts.begin(), pts.end(), [&](const TGn& p) {
            return s.count({p.x, p.y}) > 0;
        });
    }

    // The blue not-xor outlines of a drag: each one drawn must be taken away again, so
    // every distinct outline appears an even number of times. With `vertices`, only the
    // outlines of that many points count (measuring takes its lines off in one polyline).
    void ExpectDragOutlinesRemoved(size_t vertices = 0) const {
        // The key is the whole point list in order, so an outline is paired just with one of the
        // same points in the same order. Drawing with not-XOR twice restores the picture, hence
        // the even count: an outline seen 2 times is gone, one seen 3 times is still there.
        std::map<std::vector<std::pair<int, int>>, int> counts;
        int total = 0;
        for (const CanvasCall& c : canvas.Calls(CanvasOp::Polyline)) {
            if (c.Pen.Mode != PenMode::NotXor || c.Pen.Color != kFeedbackBlue) continue;
            // Without this filter a measuring polyline drawn once to take off lines that were
            // drawn one by one would count as 1 and fail the check, though nothing is left on the
            // picture.
            if (vertices != 0 && c.Points.size() != vertices) continue;
            std::vector<std::pair<int, int>> key;
            for (const CanvasPoint& p : c.Points) key.push_back({p.x, p.y});
            ++counts[key];
            ++total;
        }
        // Guards against an empty pass: with no outline recorded the loop below would have nothing
        // to reject.
        EXPECT_GT(total, 0);
        for (const auto& [outline, n] : counts) EXPECT_EQ(n % 2, 0) << "an outline left behind";
    }

    // The not-XOR lines not in the object's colour (rubber lines) drawn an odd number of
    // times, and so still on the picture.
    size_t RubberLinesLeft() const {
        // Acts as a toggle list: a segment seen for the first time is added, seen again it is
        // removed, and a third time added again. What remains was drawn an odd number of times.
        // The ends are compared in order, so a line from A to B is cancelled by another from A to
        // B, not by one from B to A.
        std::vector<std::pair<CanvasPoint, CanvasPoint>> left;
        for (const CanvasCall& c : canvas.Calls(CanvasOp::Line)) {
            if (c.Pen.Mode != PenMode::NotXor || c.Pen.Color == kObjColor) continue;
            // A segment that starts and ends on the same pixel is left out of the count, as
            // happens when the mouse stands on a neighbouring vertex, for example at the end of
            // the fragment insertion test.
            if (c.Points[0] == c.Points[1]) continue;
            const std::pair<CanvasPoint, CanvasPoint> seg{c.Points[0], c.Points[1]};
            const auto at = std::find(left.begin(), left.end(), seg);
            if (at != left.end())
                left.erase(at);
            else
                left.push_back(seg);
        }
        return left.size();
    }

    // The common end of a finished edit: object commands disabled, find mode off and the find
    // button up, so that the operator has to find an object again before the next edit.
    void ExpectEndedOnFreshFind() const {
        EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
        EXPECT_FALSE(ed.Modes().FindMode);
        EXPECT_FALSE(ui.IsButtonDown(UiButton::FindButton));
    }
};

// Gives n pixels on one horizontal line. With the defaults vertex i lies at (10 + 20 * i, 100), so
// Row(4) is 10, 30, 50, 70. The 20 pixel step keeps neighbours out of each other's pick box, and a
// press on one pixel therefore means one vertex.
std::vector<TGn> Row(int n, int x0 = 10, int dx = 20, int y = 100) {
    std::vector<TGn> v;
    for (int i = 0; i < n; ++i) v.push_back({x0 + dx * i, y});
    return v;
}

// --- moving a vertex ----------------------------------------------------------------------

TEST_F(EditTest, VertexMovePickTakesTheLastVertexInTheBoxAndPlacesIt) {
    // The first two vertices are 2 pixels apart on purpose, so that one press has both in its pick
    // box and the choice between them shows.
    TObj& obj = Add(KindLine, {{10, 10}, {12, 11}, {50, 50}});
    Found(obj);
    ed.Vertex().MovPoinButtonClick();
    EXPECT_TRUE(ed.Modes().VertexMoveMode);

    press(70, 70);  // nowhere near a vertex
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
    // A miss reports and changes nothing else: the command stays armed and the next press is a new
    // attempt at the same pick.
    EXPECT_EQ(ed.State(), Idle);
    EXPECT_TRUE(ed.Modes().VertexMoveMode);

    press(11, 10);  // both vertex 0 and vertex 1 are in the box
    EXPECT_EQ(ed.Click().PickIndex, 1);
    EXPECT_EQ(ed.State(), VertexPicked);

    // Cleared after the pick, so the count below covers the two moves alone.
    canvas.Clear();
    move(20, 30);
    move(30, 40);
    // Rubber lines from both neighbours, each drawn, taken away and drawn again.
    const auto lines = canvas.Calls(CanvasOp::Line);
    // Four lines a move: two take the old pair away and two draw the new pair. Two moves make 8,
    // and indices 6 and 7 are the pair now on the picture, one from each neighbour of the picked
    // vertex to the mouse.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6].Points.front(), (CanvasPoint{10, 10}));
    EXPECT_EQ(lines[7].Points.front(), (CanvasPoint{50, 50}));
    EXPECT_EQ(lines[7].Points.back(), (CanvasPoint{30, 40}));

    press(30, 40);
    EXPECT_EQ(Pixels(obj), (std::vector<TGn>{{10, 10}, {30, 40}, {50, 50}}));
    EXPECT_FALSE(ed.Modes().VertexMoveMode);
    EXPECT_EQ(ed.State(), Idle);
    EXPECT_TRUE(ws.map.PointList.empty());
    EXPECT_TRUE(Covers(Strokes(PenMode::NotXor), {{12, 11}}));  // the old shape erased
    EXPECT_TRUE(Covers(Strokes(PenMode::Copy), {{30, 40}}));    // the new one drawn
    ExpectEndedOnFreshFind();
}

// Clearing the canvas before the pick, not after it, brings the very first rubber lines into the
// count. The final press is one pixel off the last move, so erasing at the press position instead
// of the last drawn one would leave two lines behind.
TEST_F(EditTest, VertexMoveLeavesNoRubberLinesWhenPlaced) {
    // Every rubber segment drawn from the pick to the place is taken away again, also the
    // first ones (along the old edges) and the last ones (to where the mouse last was).
    TObj& obj = Add(KindLine, {{10, 10}, {40, 20}, {50, 50}});
    Found(obj);
    ed.Vertex().MovPoinButtonClick();
    canvas.Clear();
    press(40, 20);
    move(45, 30);
    move(60, 35);
    press(61, 36);
    ASSERT_EQ(Pixels(obj), (std::vector<TGn>{{10, 10}, {61, 36}, {50, 50}}));
    EXPECT_EQ(RubberLinesLeft(), 0u);
}

// Runs through each source of rubber lines in an insertion: the start pick, two new points, a move
// with no press after it, and the right press that ends it. The last move goes onto the end vertex
// itself, so the closing press comes where the mouse already is.
TEST_F(EditTest, InsertedFragmentLeavesNoRubberLines) {
    TObj& obj = Add(KindLine, Row(4));
    Found(obj);
    // Copied, because finishing the insertion empties PointList while the presses below still need
    // the original pixels.
    const TNn px = ws.map.PointList;
    ed.Fragment().IsertFagmBittonClick();
    canvas.Clear();
    press(px[0]);
    move(30, 60);
    press(30, 60);
    move(50, 70);
    press(50, 70);
    move(65, 90);
    move(px[2]);
    press(px[2], MouseButton::Right);
    ASSERT_FALSE(ed.Modes().FragmentInsertMode);
    EXPECT_EQ(RubberLinesLeft(), 0u);
}

// Vertices 0 and 3 share pixel (10, 10). The pick takes the last one in the box, index 3, and
// placing it must also move index 0. With just one of them moved, the outline would run from (5,
// 6) to (10, 10) and the area would be open.
TEST_F(EditTest, VertexMoveOnTheClosingVertexOfAnAreaKeepsItClosed) {
    TObj& obj = Add(KindArea, {{10, 10}, {50, 10}, {50, 50}, {10, 10}});
    Found(obj);
    ed.Vertex().MovPoinButtonClick();
    press(10, 10);
    EXPECT_EQ(ed.Click().PickIndex, 3);  // the closing copy, the last in the box
    press(5, 6);
    EXPECT_EQ(Pixels(obj), (std::vector<TGn>{{5, 6}, {50, 10}, {50, 50}, {5, 6}}));
}

// The cancel clears the mode but not the click state, so what stops the edit is that move and
// press look at the mode first. Code that acted on VertexPicked alone would go on drawing rubber
// lines and would place the vertex at (40, 40).
TEST_F(EditTest, CancelWhileAVertexIsPickedStopsTheRubberLines) {
    TObj& obj = Add(KindLine, Row(3));
    Found(obj);
    ed.Vertex().MovPoinButtonClick();
    press(30, 100);
    ASSERT_EQ(ed.State(), VertexPicked);

    ed.OtmenaRedkClick();
    EXPECT_FALSE(ed.Modes().VertexMoveMode);
    EXPECT_EQ(ed.State(), VertexPicked);  // left as it was; harmless without the mode
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
    EXPECT_FALSE(ui.IsButtonDown(UiButton::FindButton));
    canvas.Clear();
    move(40, 40);
    EXPECT_TRUE(canvas.Calls(CanvasOp::Line).empty());
    const auto before = obj.Vertices;
    press(40, 40);
    EXPECT_EQ(obj.Vertices, before);
}

// --- deleting a fragment ------------------------------------------------------------------

struct FragmentCase {
    // Vertex indices in the order they are pressed, which may run against the object's direction.
    // The indices in kept refer to the vertices before the deletion.
    int a, b;
    std::vector<int> kept;  // empty: refused
};

class FragmentDeleteTest : public EditTest, public ::testing::WithParamInterface<FragmentCase> {};

// Each case presses two vertices of an eight-vertex line. Picks 2 and 5 drop vertices 3 and 4 and
// keep six. Picks 2 and 4 have just vertex 3 between them and are refused, as is the same vertex
// twice. The order of the two picks makes no difference to the result.
TEST_P(FragmentDeleteTest, KeepsBothPickedVerticesAndNeedsTwoBetweenThem) {
    const FragmentCase& c = GetParam();
    const std::vector<TGn> px = Row(8);
    TObj& obj = Add(KindLine, px);
    Found(obj);
    ed.Fragment().UdlineClick();
    EXPECT_EQ(ui.Prompt4(), "Укажите первую точку.");
    press(px[static_cast<size_t>(c.a)]);
    EXPECT_EQ(ui.Prompt4(), "Укажите вторую точку.");
    // The count stands at 2 after the first accepted pick, where the object move test below has 1.
    // The value marks the step the command has reached, so it should not be read as a plain number
    // of presses.
    EXPECT_EQ(ed.Presses().Value(), 2);
    canvas.Clear();
    press(px[static_cast<size_t>(c.b)]);

    EXPECT_FALSE(ed.Modes().FragmentDeleteMode);
    EXPECT_EQ(ed.Presses().Value(), 0);
    EXPECT_EQ(ui.Prompt4(), "");
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
    // A refusal still ends the command and disables the object commands, as asserted above, but it
    // must leave the vertices, the picture and the count of map changes untouched.
    if (c.kept.empty()) {
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Этот фрагмент удалить нельзя"});
        EXPECT_EQ(Pixels(obj), px);
        EXPECT_TRUE(Strokes(PenMode::NotXor).empty()) << "a refused object must stay shown";
        EXPECT_EQ(ui.mapChanges, 0);
        return;
    }
    std::vector<TGn> expected;
    for (int k : c.kept) expected.push_back(px[static_cast<size_t>(k)]);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Pixels(obj), expected);
    // Here PointList is rebuilt to the new shape, whereas placing a moved vertex or finishing an
    // insertion empties it.
    EXPECT_EQ(ws.map.PointList, expected);
    EXPECT_TRUE(Covers(Strokes(PenMode::NotXor), px));
    EXPECT_TRUE(Covers(Strokes(PenMode::Copy), expected));
    EXPECT_EQ(ui.mapChanges, 1);
    ExpectEndedOnFreshFind();
}

INSTANTIATE_TEST_SUITE_P(Cases, FragmentDeleteTest,
                         ::testing::Values(FragmentCase{2, 4, {}}, FragmentCase{4, 2, {}},
                                           FragmentCase{3, 3, {}},
                                           FragmentCase{2, 5, {0, 1, 2, 5, 6, 7}},
                                           FragmentCase{5, 2, {0, 1, 2, 5, 6, 7}},
                                           FragmentCase{0, 7, {0, 7}}));

// A miss at either step keeps that step: the count stays 0 after the first miss and 2 after the
// second, so the first vertex does not have to be pointed out again.
TEST_F(EditTest, FragmentDeleteMissWaitsForTheSameStep) {
    TObj& obj = Add(KindLine, Row(6));
    Found(obj);
    ed.Fragment().UdlineClick();
    press(10, 150);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
    EXPECT_EQ(ed.Presses().Value(), 0);
    press(10, 100);
    press(10, 150);
    EXPECT_EQ(ed.Presses().Value(), 2);
    EXPECT_TRUE(ed.Modes().FragmentDeleteMode);
    EXPECT_EQ(obj.VertexCount(), 6);
}

// --- inserting a fragment -----------------------------------------------------------------

struct InsertCase {
    // Vertex indices: start is picked with the left button, end with the right one, which also
    // finishes the insertion.
    int start, end;
    bool reversed;  // the new points come out in the other order
};

class FragmentInsertTest : public EditTest, public ::testing::WithParamInterface<InsertCase> {};

// Start 1 and end 4 replace vertices 1 to 4 of six by the start and the two new points, giving
// five: old 0, start, n1, n2, old 5. Start 4 and end 1 cut the same stretch, but the points were
// collected against the object's direction, so they go in backwards: old 0, n2, n1, start, old 5.
TEST_P(FragmentInsertTest, ReplacesTheStretchInTheObjectsDirection) {
    const InsertCase& c = GetParam();
    // Vertices off the pixel grid, so that the start vertex taken back from its pixel shows.
    TObj& obj = Add(KindLine, Row(6));
    for (TXY& v : obj.Vertices) v.X += 0.3;
    const TDn original = obj.Vertices;
    Found(obj);
    // Taken before the command starts, as the list is emptied when the insertion finishes.
    const TNn px = ws.map.PointList;

    ed.Fragment().IsertFagmBittonClick();
    EXPECT_EQ(ui.Prompt4(), "Укажите начальную точку.");
    EXPECT_EQ(ed.State(), InsertAwaitStart);
    press(px[static_cast<size_t>(c.start)]);
    EXPECT_EQ(ed.State(), InsertCollect);
    EXPECT_EQ(ui.Prompt4(), "Укажите новые точки");
    const TGn n1{40, 50}, n2{60, 50};
    press(n1);
    // Moves between presses draw feedback but add no point; the expected result holds just n1 and
    // n2.
    move(55, 55);
    press(n2);
    // Three left presses have been made, yet the count is 2: the start point is not part of it.
    EXPECT_EQ(ed.Presses().Value(), 2);

    press(200, 300, MouseButton::Right);  // not on a vertex: the step waits
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
    EXPECT_TRUE(ed.Modes().FragmentInsertMode);
    // The object is changed by the successful right press alone. Until then the new points are
    // held aside, and they survive this miss, as the next press shows.
    EXPECT_EQ(obj.Vertices, original);

    press(px[static_cast<size_t>(c.end)], MouseButton::Right);
    // The start comes back as the ground point of its pixel, without the 0.3 added above, while
    // the untouched end vertices keep their exact values. Comparing with original[start] would
    // therefore fail.
    const TXY s = G(px[static_cast<size_t>(c.start)]);
    TDn expected{original[0]};
    if (c.reversed) {
        expected.insert(expected.end(), {G(n2), G(n1), s});
    } else {
        expected.insert(expected.end(), {s, G(n1), G(n2)});
    }
    expected.push_back(original[5]);
    EXPECT_EQ(obj.Vertices, expected);
    EXPECT_FALSE(ed.Modes().FragmentInsertMode);
    EXPECT_EQ(ed.State(), Idle);
    EXPECT_EQ(ed.Presses().Value(), 0);
    EXPECT_TRUE(ed.Click().ClickPixels.empty());
    EXPECT_TRUE(ws.map.PointList.empty());
    EXPECT_EQ(ui.Prompt4(), "");
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
}

// The same stretch picked from both ends: once along the object and once against it.
INSTANTIATE_TEST_SUITE_P(BothWays, FragmentInsertTest,
                         ::testing::Values(InsertCase{1, 4, false}, InsertCase{4, 1, true}));

// --- dividing -----------------------------------------------------------------------------

TEST_F(EditTest, DivideGivesTwoPartsSharingTheVertexAndSplitsTheTies) {
    const std::vector<TGn> px = Row(6);
    TObj& obj = Add(KindLine, px, 4);
    // Everything set here is there to be told apart afterwards: node ties go one to each half,
    // layer, code and pen width are copied, and text and characteristics stay with the first half.
    obj.StartNode = 3;
    obj.EndNode = 7;
    obj.Layer = 9;
    obj.Text = "ручей";
    obj.Chars.emplace_back();
    obj.Chars.back().CharKind = 1;
    obj.Chars.back().CharText = "5;";
    obj.PenWidth = 2;
    // Higher than the object's own number 4, so that the new part's number 12 can come just from
    // the counter plus one and not from the object plus one or the list size.
    ws.map.ObjectCounter = 11;
    // Differs from the object's 2100, to show that the second part takes its code from the object
    // and not from the operator's current choice.
    ws.sel.CurrentSemCode = 5000;
    Found(obj);

    ed.Fragment().DivideButtonClick();
    press(300, 300);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
    EXPECT_TRUE(ed.Modes().DivideMode);

    press(px[2]);
    // Checked with ASSERT, because the next lines index the second element.
    ASSERT_EQ(ws.map.ObjectList.size(), 2u);
    TObj& first = *ws.map.ObjectList[0];
    TObj& second = *ws.map.ObjectList[1];
    // Cut at vertex 2, the six vertices become 3 and 4: the cut vertex ends the first part and
    // begins the second, so the two lines still meet. Each new end at the cut is tied to no node,
    // shown by -1.
    EXPECT_EQ(Pixels(first), (std::vector<TGn>{px[0], px[1], px[2]}));
    EXPECT_EQ(Pixels(second), (std::vector<TGn>{px[2], px[3], px[4], px[5]}));
    EXPECT_EQ(first.StartNode, 3);
    EXPECT_EQ(first.EndNode, -1);
    EXPECT_EQ(second.StartNode, -1);
    EXPECT_EQ(second.EndNode, 7);
    EXPECT_EQ(second.Number, 12);
    EXPECT_EQ(ws.map.ObjectCounter, 12);
    EXPECT_EQ(second.Layer, 9);
    EXPECT_EQ(second.SemCode, 2100);
    EXPECT_EQ(second.PenWidth, 2);
    EXPECT_EQ(second.Kind, KindLine);
    EXPECT_TRUE(second.Text.empty());
    EXPECT_TRUE(second.Chars.empty());
    EXPECT_EQ(first.Text, "ручей");
    EXPECT_EQ(first.CharsCount(), 1);
    // The second part becomes current, not the shortened original. The parallel copy test expects
    // the opposite, with the source staying current.
    EXPECT_EQ(ws.map.CurrentObject, &second);
    EXPECT_EQ(ws.sel.CurrentSemCode, -1);
    EXPECT_EQ(ws.sel.CurrentKind, KindLine);
    EXPECT_FALSE(ed.Modes().DivideMode);
    EXPECT_TRUE(ed.Click().WorkPixels.empty());
    ExpectEndedOnFreshFind();
}

// --- rotating -----------------------------------------------------------------------------

TEST_F(EditTest, RotateTurnsAboutThePivotKeepingEverySide) {
    TObj& obj = Add(KindArea, {{100, 100}, {200, 100}, {200, 200}, {100, 200}, {100, 100}});
    Found(obj);
    ed.Turn().TurnObjClick();
    EXPECT_TRUE(ed.Modes().RotateMode);
    EXPECT_EQ(ui.Prompt4(), "Укажите постоянную точку.");
    press(101, 99);
    // Vertices 0 and 4 lie on the same pixel, and here the first one in the box is taken, whereas
    // the vertex move takes the last.
    EXPECT_EQ(ed.Click().PickIndex, 0);
    EXPECT_EQ(ui.Prompt4(), "Подцепите любую точку.");
    press(300, 300);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
    EXPECT_EQ(ed.State(), RotateAwaitHandle);
    press(200, 200);
    EXPECT_EQ(ed.Click().SecondIndex, 2);
    EXPECT_EQ(ui.Prompt4(), "Перемещайте.");

    move(250, 150);
    move(241, 100);
    move(100, 341);  // a quarter turn from the first position, past several moves
    press(100, 341);

    EXPECT_FALSE(ed.Modes().RotateMode);
    EXPECT_EQ(ed.State(), Idle);
    EXPECT_TRUE(ws.map.PointList.empty());
    EXPECT_TRUE(ed.Click().WorkPixels.empty());
    EXPECT_TRUE(ed.Click().ClickWorld.empty());
    ASSERT_EQ(obj.VertexCount(), 5);
    const TDn& v = obj.Vertices;
    // The pivot and its closing copy are compared exactly, since they must not pass through the
    // rotation arithmetic with its rounding. The other vertices are checked by side length within
    // 1e-9.
    EXPECT_EQ(v[0], G({100, 100}));
    EXPECT_EQ(v[4], G({100, 100}));
    for (int i = 0; i < 4; ++i) {
        const double d = std::hypot(v[i + 1].X - v[i].X, v[i + 1].Y - v[i].Y);
        EXPECT_NEAR(d, 100.0, 1e-9) << "side " << i;
    }
    // The handle points at the last mouse position: straight down the picture (south).
    EXPECT_NEAR(v[2].Y, v[0].Y, 1e-9);
    // The mouse gives the direction only. The handle began 100 across and 100 down from the pivot,
    // a distance of about 141.42, and keeps that distance although the mouse ended 241 pixels
    // away.
    EXPECT_NEAR(v[0].X - v[2].X, 100.0 * std::sqrt(2.0), 1e-9);
    ExpectDragOutlinesRemoved();
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
}

// The refusal comes when the command is started, before any press. It also empties PointList and
// disables the object commands, so the operator is back at choosing an object.
TEST_F(EditTest, RotateRefusesAPointObject) {
    TObj& obj = Add(KindPoint, {{10, 10}});
    Found(obj);
    ed.Turn().TurnObjClick();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точечные объекты вращать нельзя"});
    EXPECT_FALSE(ed.Modes().RotateMode);
    EXPECT_EQ(ed.State(), Idle);
    EXPECT_TRUE(ws.map.PointList.empty());
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
}

// With both picks on one vertex the line from pivot to handle has no length and so no starting
// direction to measure a turn from. The object must keep its shape, however far the mouse goes
// afterwards.
TEST_F(EditTest, RotateWithTheHandleOnThePivotDoesNotTurn) {
    TObj& obj = Add(KindLine, {{100, 100}, {200, 100}});
    Found(obj);
    ed.Turn().TurnObjClick();
    press(100, 100);
    press(100, 100);
    move(100, 300);
    press(100, 300);
    EXPECT_EQ(Pixels(obj), (std::vector<TGn>{{100, 100}, {200, 100}}));
}

// --- moving and copying the object --------------------------------------------------------

TEST_F(EditTest, MoveDragsTheObjectByItsPickedVertex) {
    TObj& obj = Add(KindLine, {{100, 100}, {150, 120}, {180, 90}});
    Found(obj);
    ed.Move().ChangeButtonClick();
    EXPECT_TRUE(ed.Modes().ObjectMoveMode);
    press(151, 121);
    EXPECT_EQ(ed.Click().PickIndex, 1);
    EXPECT_EQ(ed.Presses().Value(), 1);
    // The drag starts from the vertex's own pixel and not from the press at (151, 121). The drop
    // at (165, 115) therefore shifts by +15, -5, taking (100, 100) to (115, 95). Measured from the
    // press it would be +14, -6, and the vertex would miss the mouse by a pixel.
    EXPECT_EQ(ed.Click().SavedPixel, (TGn{150, 120}));
    move(160, 118);
    move(165, 115);
    press(165, 115);
    EXPECT_EQ(Pixels(obj), (std::vector<TGn>{{115, 95}, {165, 115}, {195, 85}}));
    EXPECT_FALSE(ed.Modes().ObjectMoveMode);
    EXPECT_TRUE(Covers(Strokes(PenMode::NotXor), {{100, 100}, {180, 90}}));
    EXPECT_TRUE(Covers(Strokes(PenMode::Copy), {{115, 95}, {195, 85}}));
    ExpectDragOutlinesRemoved();
    ExpectEndedOnFreshFind();
    EXPECT_EQ(ui.Prompt4(), "");
}

// Measuring or the zoom rectangle between the pick and the drop leaves the move its pick:
// the outline follows the mouse all along and the press after them drops the object where
// it is. The move's picked state used to be the shared press count, which both set back
// or stepped: the outline stayed on the picture and the drop press picked again.
TEST_F(EditTest, AMoveKeepsItsPickAcrossMeasuringAndTheZoom) {
    // Each case runs the same move, with another activity between the pick and the drop. The first
    // does nothing and serves as the reference for the shared expectations.
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"measuring ended by its button",
         [&] {
             ed.Measuring().GeocordButtonClick();
             move(300, 300);
             press(300, 300);
             move(320, 330);
             press(320, 330);
             ed.Measuring().GeocordButtonClick();
         }},
        {"measuring ended by the right press",
         [&] {
             ed.Measuring().GeocordButtonClick();
             move(300, 300);
             press(300, 300);
             move(320, 330);
             press(320, 330);
             move(300, 300);
             press(300, 300, MouseButton::Right);
         }},
        {"a zoom rectangle",
         [&] {
             ed.Zoom().KfUvClick();
             press(300, 300);
             move(320, 330);
             press(320, 330);
             // Confirms that the two presses went to the zoom rectangle. A failed ASSERT inside a
             // lambda leaves just the lambda, so the rest of the case still runs.
             ASSERT_EQ(ui.zooms.size(), 1u);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clearing the list destroys the previous object while CurrentObject still points at it,
        // so Add and Found must follow before any command or mouse event.
        ws.map.ObjectList.clear();
        canvas.Clear();
        ui.zooms.clear();
        TObj& obj = Add(KindLine, {{100, 100}, {150, 120}, {180, 90}});
        Found(obj);
        ed.Move().ChangeButtonClick();
        press(151, 121);
        move(160, 118);
        k.meanwhile();
        // Measuring must be over here, or the next press would belong to it and not to the drop.
        EXPECT_FALSE(ed.Modes().MeasureMode);
        move(165, 115);
        press(165, 115);
        EXPECT_EQ(Pixels(obj), (std::vector<TGn>{{115, 95}, {165, 115}, {195, 85}}));
        EXPECT_FALSE(ed.Modes().ObjectMoveMode);
        // Just the 3-point outlines of the dragged object are counted; measuring leaves polylines
        // of its own in the same blue.
        ExpectDragOutlinesRemoved(3);
    }
}

// A parallel copy is dragged like a move, but the drop adds a second object and leaves the source
// alone.
TEST_F(EditTest, ParallelCopyIsTheDragAwayAndOwnsItsCharacteristics) {
    SetScale(2);  // two pixels per metre
    TObj& src = Add(KindLine, {{20, 20}, {60, 20}, {60, 80}});
    src.StartNode = 1;
    src.EndNode = 2;
    src.Layer = 6;
    src.Width = 1.5;
    src.Chars.emplace_back();
    src.Chars.back().CharKind = 2;
    src.Chars.back().CharText = "3;4;";
    src.Chars.back().X1 = 990;
    ws.map.ObjectCounter = 40;
    const TDn before = src.Vertices;
    Found(src);

    ed.Move().ParallelMenuClick();
    EXPECT_EQ(ui.Prompt4(), "Укажите точку объекта.");
    EXPECT_TRUE(ed.Modes().ParallelMode);
    press(60, 21);
    EXPECT_EQ(ui.Prompt4(), "Перемещайте.");
    move(65, 25);
    move(70, 30);  // the vertex at (60, 20) dragged by 10 pixels each way
    press(70, 30);

    ASSERT_EQ(ws.map.ObjectList.size(), 2u);
    TObj& copy = *ws.map.ObjectList[1];
    EXPECT_EQ(src.Vertices, before);
    ASSERT_EQ(copy.VertexCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Ten pixels at two pixels per unit are 5 ground units. Pixel y grows downwards while
        // ground X grows upwards, so dragging down lowers X, and dragging right raises Y. Halves
        // and whole numbers are exact in binary, so plain equality holds.
        EXPECT_EQ(copy.Vertices[i].X, before[i].X - 5.0) << i;
        EXPECT_EQ(copy.Vertices[i].Y, before[i].Y + 5.0) << i;
    }
    EXPECT_EQ(copy.Number, 41);
    EXPECT_EQ(copy.StartNode, -1);
    EXPECT_EQ(copy.EndNode, -1);
    EXPECT_EQ(copy.Layer, 6);
    EXPECT_EQ(copy.Width, 1.5);
    EXPECT_EQ(copy.Chars, src.Chars);
    // Changing the copy and reading the source shows that the characteristics are duplicated and
    // not shared between the two objects.
    copy.Chars[0].CharText = "7;";
    EXPECT_EQ(src.Chars[0].CharText, "3;4;");
    EXPECT_EQ(ws.map.CurrentObject, &src);
    EXPECT_FALSE(ed.Modes().ParallelMode);
    // Both flags are checked, because a finished copy that left the move mode on would make the
    // next press act on the source object.
    EXPECT_FALSE(ed.Modes().ObjectMoveMode);
    ExpectDragOutlinesRemoved();
    ExpectEndedOnFreshFind();
}

TEST_F(EditTest, ObjectMovePickMissWaits) {
    TObj& obj = Add(KindLine, Row(3));
    Found(obj);
    ed.Move().ChangeButtonClick();
    press(300, 300);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
    EXPECT_EQ(ed.Presses().Value(), 0);
    EXPECT_TRUE(ed.Modes().ObjectMoveMode);
}

// --- deleting a vertex and the object -----------------------------------------------------

TEST_F(EditTest, VertexDeleteTakesTheFirstVertexInTheBox) {
    TObj& obj = Add(KindArea, {{10, 10}, {50, 10}, {50, 50}, {10, 10}});
    Found(obj);
    ed.Vertex().DelPointButtonClick();
    canvas.Clear();
    press(80, 80);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Точка не найдена"});
    EXPECT_TRUE(ed.Modes().VertexDeleteMode);
    // The old shape may be erased only once a vertex has been found, since a miss draws nothing
    // back afterwards.
    EXPECT_TRUE(Strokes(PenMode::NotXor).empty()) << "a miss must not erase the object";
    EXPECT_EQ(ui.mapChanges, 0);

    press(11, 11);
    // Vertices 0 and 3 are both under the press, and index 0 goes, so the list now starts at (50,
    // 10). Had the last one been taken, it would read (10, 10), (50, 10), (50, 50).
    EXPECT_EQ(Pixels(obj), (std::vector<TGn>{{50, 10}, {50, 50}, {10, 10}}));
    EXPECT_EQ(ws.map.PointList, Pixels(obj));
    EXPECT_FALSE(ed.Modes().VertexDeleteMode);
    ExpectEndedOnFreshFind();
}

TEST_F(EditTest, DeleteObjectRemovesItAndEveryPointerToIt) {
    TObj& a = Add(KindLine, Row(3));
    TObj& b = Add(KindLine, Row(3, 10, 20, 200));
    Found(b);
    ed.DeleteButtonClick();
    // From here on b refers to a destroyed object, so the checks use pixel values and the pointer
    // to a.
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(ws.map.ObjectList[0].get(), &a);
    EXPECT_EQ(ws.map.CurrentObject, nullptr);
    EXPECT_TRUE(ws.map.PointList.empty());
    EXPECT_TRUE(Covers(Strokes(PenMode::NotXor), {{10, 200}, {50, 200}}));
    ExpectEndedOnFreshFind();
}

// --- commands that act at once ------------------------------------------------------------

TEST_F(EditTest, ThinningKeepsEvenVerticesAndTheLast) {
    struct Case {
        std::uint8_t kind;
        int n;
        std::vector<int> kept;
    };
    // Six vertices keep 0, 2, 4 and the odd last one, 5. Five keep 0, 2, 4, where the last is even
    // already and is not added twice. The area of four keeps 0, 2, 3 and then gets vertex 0 again
    // to close it, as its last vertex differs from its first.
    const Case cases[] = {
        {KindLine, 6, {0, 2, 4, 5}},
        {KindLine, 5, {0, 2, 4}},
        {KindArea, 4, {0, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        // A new map drops the previous object, its pixels and the counter together, so no case can
        // see what the one before it left.
        ws.map = MapState{};
        canvas.Clear();
        const std::vector<TGn> px = Row(c.n);
        TObj& obj = Add(c.kind, px);
        Found(obj);
        ed.DivPiketsMenuClick();
        std::vector<TGn> expected;
        for (int k : c.kept) expected.push_back(px[static_cast<size_t>(k)]);
        EXPECT_EQ(Pixels(obj), expected) << c.n;
        // Each kept vertex is marked with a red circle of radius 3.
        std::set<std::pair<int, int>> centres;
        for (const CanvasCall& e : canvas.Calls(CanvasOp::Ellipse)) {
            EXPECT_EQ(e.Pen.Color, kMarkRed);
            // An ellipse is recorded by two corners of its bounding box. A width of 6 means radius
            // 3, and the centre is the first corner plus 3 in both directions.
            EXPECT_EQ(e.Points[1].x - e.Points[0].x, 6);
            centres.insert({e.Points[0].x + 3, e.Points[0].y + 3});
        }
        for (const TGn& p : expected) EXPECT_TRUE(centres.count({p.x, p.y})) << p.x;
        EXPECT_TRUE(ws.map.PointList.empty());
        EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
    }
}

TEST_F(EditTest, BringToFirstAndSendToLastReorderWithoutDrawing) {
    TObj& a = Add(KindLine, Row(2));
    TObj& b = Add(KindLine, Row(2, 10, 20, 200));
    TObj& c = Add(KindLine, Row(2, 10, 20, 300));
    // Lists the addresses in map order, so a reorder that copied or rebuilt objects would fail as
    // well as a wrong order.
    auto order = [&] {
        std::vector<const TObj*> v;
        for (const auto& o : ws.map.ObjectList) v.push_back(o.get());
        return v;
    };
    Found(b);
    canvas.Clear();
    ed.BringToFirstClick();
    EXPECT_EQ(order(), (std::vector<const TObj*>{&b, &a, &c}));
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
    Found(a);
    ed.SendToLastClick();
    EXPECT_EQ(order(), (std::vector<const TObj*>{&b, &c, &a}));
    // The canvas was cleared once, before the first command, so this covers both reorderings.
    EXPECT_TRUE(canvas.Calls().empty());
    EXPECT_FALSE(ws.display.BlinkOn);
}

TEST_F(EditTest, ChangeSemanticsTakesTheCurrentChoiceEvenWhenNoneIsChosen) {
    TObj& obj = Add(KindLine, Row(2));
    Found(obj);
    // A code of -1 means none is chosen. The command does not refuse it: the object takes -1 along
    // with the current pen colour and width.
    ws.sel.CurrentSemCode = -1;
    ws.sel.CurrentPenColor = 0x0000FF00;
    ws.sel.CurrentPenWidth = 3;
    ed.ChangeSemClick();
    EXPECT_EQ(obj.SemCode, -1);
    EXPECT_EQ(obj.PenColor, 0x0000FF00u);
    EXPECT_EQ(obj.PenWidth, 3);
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
}

TEST_F(EditTest, CloseAndOpenChangeTheKindAndTheClosingVertex) {
    TObj& obj = Add(KindLine, Row(3));
    Found(obj);
    ed.zmknutClick();
    EXPECT_EQ(obj.Kind, KindArea);
    EXPECT_EQ(Pixels(obj), (std::vector<TGn>{{10, 100}, {30, 100}, {50, 100}, {10, 100}}));
    // No new Found is needed here: closing leaves the object current, and opening works on it
    // directly. Opening drops the repeated first vertex, so the line has its original three points
    // again.
    ed.RazmkMenuClick();
    EXPECT_EQ(obj.Kind, KindLine);
    EXPECT_EQ(Pixels(obj), Row(3));
}

TEST_F(EditTest, OpeningTakesTheClosingSegmentOffThePictureAndClosingDrawsIt) {
    const std::vector<TGn> ring{{10, 10}, {60, 10}, {60, 50}, {10, 10}};
    TObj& obj = Add(KindArea, ring);
    Found(obj);
    canvas.Clear();
    ed.RazmkMenuClick();
    // The closed outline is painted out, then the open line drawn.
    EXPECT_TRUE(Covers(Strokes(PenMode::NotXor), ring));
    // Returns the points of the latest solid stroke in the object's colour. That stroke is what
    // the picture shows in the end, whatever was drawn or erased before it.
    const auto last = [&] {
        std::vector<TGn> pts;
        for (const CanvasCall& c : canvas.Calls())
            if (c.Pen.Color == kObjColor && c.Pen.Mode == PenMode::Copy &&
                (c.Op == CanvasOp::Polyline || c.Op == CanvasOp::Polygon)) {
                pts.clear();
                for (const CanvasPoint& p : c.Points) pts.push_back({p.x, p.y});
            }
        return pts;
    };
    EXPECT_EQ(last(), (std::vector<TGn>{{10, 10}, {60, 10}, {60, 50}}));
    // Restores the found state and fills PointList from the object's present vertices before the
    // second command.
    Found(obj);
    canvas.Clear();
    ed.zmknutClick();
    EXPECT_TRUE(Covers(Strokes(PenMode::NotXor), {{10, 10}, {60, 10}, {60, 50}}));
    EXPECT_EQ(last(), ring);
}

TEST_F(EditTest, ChangeDirectionSwapsTheTiesAndRebuildsThePixels) {
    TObj& obj = Add(KindLine, Row(3));
    obj.StartNode = 7;
    obj.EndNode = 9;
    Found(obj);
    ed.ChangDirectionClick();
    EXPECT_EQ(obj.StartNode, 9);
    EXPECT_EQ(obj.EndNode, 7);
    // PointList must follow the reversed vertices, because picks are matched against these pixels
    // by index. In the old order a press would select the wrong end.
    EXPECT_EQ(ws.map.PointList, (std::vector<TGn>{{50, 100}, {30, 100}, {10, 100}}));
}

TEST_F(EditTest, TieEndPutsTheLastVertexOnTheNodeUnderThePress) {
    TObj& obj = Add(KindLine, Row(3));
    Found(obj);
    const TXY node = G({70, 120});
    AddNode(ws.map, node.X, node.Y);
    // Two nodes at one place get indices 0 and 1. The tie must store 0, while the position alone
    // would not show which was taken.
    AddNode(ws.map, node.X, node.Y);  // the first node in the box is the one taken
    ed.TieEnd().JointUzelMenuClick();
    EXPECT_TRUE(ed.Modes().TieEndMode);
    EXPECT_EQ(ui.Prompt4(), "Укажите узел.");

    press(90, 120);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Узел не найден"});
    EXPECT_TRUE(ed.Modes().TieEndMode);
    EXPECT_EQ(obj.EndNode, -1);

    press(72, 118);
    EXPECT_EQ(obj.EndNode, 0);
    // The vertex takes the node's stored ground position exactly. The press at (72, 118) merely
    // selects the node and does not supply the coordinates.
    EXPECT_EQ(obj.Vertices.back(), node);
    EXPECT_EQ(ws.map.PointList.back(), (TGn{70, 120}));
    EXPECT_TRUE(Covers(Strokes(PenMode::NotXor), {{50, 100}}));
    EXPECT_TRUE(Covers(Strokes(PenMode::Copy), {{70, 120}}));
    EXPECT_FALSE(ed.Modes().TieEndMode);
    EXPECT_FALSE(ed.Modes().FindMode);
    EXPECT_FALSE(ui.IsButtonDown(UiButton::FindButton));
}

TEST_F(EditTest, FindNextTakesTheObjectAboveTheOneFoundFirst) {
    TObj& lower = Add(KindLine, Row(3));
    TObj& upper = Add(KindLine, {{30, 60}, {30, 140}});  // crosses the lower one at (30, 100)
    // Find mode is set directly instead of through Found, as no object is to be current before the
    // first press.
    EditorTestAccess::Modes(ed).FindMode = true;
    ed.Find().SuitButtonClick();
    EXPECT_TRUE(ed.Modes().FindNextMode);
    press(30, 100);
    // Find-next skips the first hit, the earlier object in the list, and takes the second. It does
    // so without an ordinary find before it. The mode lasts for one successful press, so the same
    // press repeated gives the lower object.
    EXPECT_EQ(ws.map.CurrentObject, &upper);
    EXPECT_FALSE(ed.Modes().FindNextMode);
    press(30, 100);  // an ordinary find again
    EXPECT_EQ(ws.map.CurrentObject, &lower);

    ed.Find().SuitButtonClick();
    press(50, 100);  // only the lower object is there: nothing above it
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Объект не найден"});
    // A find-next with a single hit reports nothing found and keeps the earlier object current.
    EXPECT_EQ(ws.map.CurrentObject, &lower);
}

TEST_F(EditTest, ContourElevationOnlyWithAContourCodeChosen) {
    struct Case {
        int code;
        std::optional<std::string> answer;
        double elevation;  // expected afterwards
        std::vector<std::string> messages;
        bool asked;
    };
    // The codes 2130 to 2134 lead to a question; 2100 and 2135 do not, even with an answer
    // waiting. Spaces around the number and a minus sign are accepted. A comma, trailing letters
    // and empty text give the message, and a cancelled input, nullopt, ends quietly.
    const Case cases[] = {
        {2100, "150", 0, {}, false},
        {2135, "150", 0, {}, false},
        {2130, " 123.5 ", 123.5, {}, true},
        {2133, "123,5", 0, {"Ошибка в отметке-не допустимый символ."}, true},
        {2134, "-7.25", -7.25, {}, true},
        {2131, "12a", 0, {"Ошибка в отметке-не допустимый символ."}, true},
        {2131, "", 0, {"Ошибка в отметке-не допустимый символ."}, true},
        {2132, std::nullopt, 0, {}, true},
    };
    for (const Case& c : cases) {
        ws.map = MapState{};
        // Also drops an answer left in the queue by a case that was never asked; it would
        // otherwise be given to the next case.
        ui = test::ScenarioUi{};
        TObj& obj = Add(KindLine, Row(2));
        // The object has a contour code in each case, so when no question comes, it is the
        // operator's chosen code that decided.
        obj.SemCode = 2131;
        Found(obj);
        ws.sel.CurrentSemCode = c.code;
        ui.inputs.push_back(c.answer);
        ed.ChangeOtmGorClick();
        EXPECT_EQ(obj.Elevation, c.elevation) << c.code;
        EXPECT_EQ(ui.messages, c.messages) << c.code;
        ASSERT_EQ(ui.inputCalls.size(), c.asked ? 1u : 0u) << c.code;
        if (c.asked) {
            EXPECT_EQ(ui.inputCalls[0].caption, "Отметка горизонтали");
        }
        // Works as a test for success because each accepted value in the table is nonzero and each
        // other case expects the untouched 0. After a refusal the object commands stay enabled, as
        // Found left them, so the operator can try again.
        const bool changed = c.elevation != 0;
        EXPECT_EQ(ui.mapChanges, changed ? 1 : 0) << c.code;
        EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(!changed)) << c.code;
    }
}

TEST_F(EditTest, WidthIsAskedWithTheCurrentOneAndRefusesNonNumbers) {
    // With no object current the command asks for one and must not open the input.
    ed.LargeButtonClick();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Укажите объект."});
    EXPECT_TRUE(ui.inputCalls.empty());

    TObj& obj = Add(KindLine, Row(2));
    obj.Width = 12.5;
    Found(obj);
    ui.messages.clear();
    // Answers for two calls: the first is refused and leaves 12.5 in place, and the second runs on
    // the same object without a new find.
    ui.inputs = {"x", "3.75"};
    ed.LargeButtonClick();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Ошибка в ширине-не допустимый символ."});
    EXPECT_EQ(obj.Width, 12.5);
    ed.LargeButtonClick();
    EXPECT_EQ(obj.Width, 3.75);
    ASSERT_EQ(ui.inputCalls.size(), 2u);
    EXPECT_EQ(ui.inputCalls[0].caption, "Ширина объекта");
    EXPECT_EQ(ui.inputCalls[0].prompt, "12.5");
    EXPECT_EQ(ui.inputCalls[0].defaultText, "12.5");
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));

    // The object is still current after the successful change, so the command can ask again. A
    // width of zero is offered as 0.0, and the nullopt answer cancels the input.
    obj.Width = 0;
    ui.inputs = {std::nullopt};
    ed.LargeButtonClick();
    EXPECT_EQ(ui.inputCalls.back().defaultText, "0.0");
}

// --- cancel -------------------------------------------------------------------------------

TEST_F(EditTest, CancelEndsTheArmedEditButLeavesDivideAndFindNext) {
    TObj& obj = Add(KindLine, Row(6));
    Found(obj);
    // Find-next is armed first, to show that the cancel of a later command leaves it armed.
    ed.Find().SuitButtonClick();
    EXPECT_TRUE(ed.Modes().FindNextMode);
    ed.Fragment().IsertFagmBittonClick();
    press(30, 100);
    ASSERT_EQ(ed.State(), InsertCollect);

    ed.OtmenaRedkClick();
    EXPECT_FALSE(ed.Modes().FragmentInsertMode);
    EXPECT_FALSE(ed.Modes().FindMode);
    EXPECT_TRUE(ed.Modes().FindNextMode);
    EXPECT_EQ(ed.State(), InsertCollect);  // left behind, and inert without the mode
    EXPECT_EQ(ui.lastObjectCommands(), std::optional<bool>(false));
    EXPECT_FALSE(ui.IsButtonDown(UiButton::FindButton));
    press(200, 300);
    EXPECT_EQ(ed.Presses().Value(), 0);
    // The single entry is the start point from before the cancel. The press at (200, 300) must
    // neither add to the list nor step the count.
    EXPECT_EQ(ed.Click().ClickPixels.size(), 1u);

    // Division is armed until it is done, through any cancel.
    Found(obj);
    ed.Fragment().DivideButtonClick();
    ed.OtmenaRedkClick();
    EXPECT_TRUE(ed.Modes().DivideMode);
    // Pixel 70 is vertex 3, so the original keeps vertices 0 to 3, four in all, and the new object
    // takes 3 to 5.
    press(70, 100);
    EXPECT_EQ(ws.map.ObjectList.size(), 2u);
    EXPECT_EQ(obj.VertexCount(), 4);
    EXPECT_FALSE(ed.Modes().DivideMode);
}

// The pick on its own must not change the object, and after the cancel neither the outline nor the
// drop may follow. Otherwise the press at (40, 40) would shift the line by +30, -60 from the
// picked vertex at (10, 100).
TEST_F(EditTest, CancelAfterAMovePickLeavesTheObjectWhereItIs) {
    TObj& obj = Add(KindLine, Row(3));
    const TDn before = obj.Vertices;
    Found(obj);
    ed.Move().ChangeButtonClick();
    press(10, 100);
    ed.OtmenaRedkClick();
    EXPECT_FALSE(ed.Modes().ObjectMoveMode);
    canvas.Clear();
    move(40, 40);
    press(40, 40);
    EXPECT_EQ(obj.Vertices, before);
    EXPECT_TRUE(canvas.Calls(CanvasOp::Polyline).empty());
}

}  // namespace
}  // namespace travik
