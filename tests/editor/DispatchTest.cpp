// The press order and its pass-through, the find tool, the mouse-move feedback and the keys.
#include <gtest/gtest.h>

#include "symbology/Classifier.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {
namespace {

// The handler stores the press pixel as the anchor and the rubber end alike, so a drag that starts
// here has zero length, and it moves the canvas pen there even though no tool is armed.
TEST_F(EditorScenario, EveryPressStartsAtItsPixel) {
    press(12, 34);
    EXPECT_EQ(editor.Click().ClickX, 12);
    EXPECT_EQ(editor.Click().ClickY, 34);
    EXPECT_EQ(editor.Click().AnchorPixel, (TGn{12, 34}));
    EXPECT_EQ(editor.Click().RubberEnd, (TGn{12, 34}));
    EXPECT_EQ(canvas.PenPos(), (CanvasPoint{12, 34}));
    EXPECT_TRUE(ui.messages.empty());  // a press that matches no row does nothing
}

// One press can serve two tools. At (40, 50) it adds the first line vertex and also sets the first
// zoom corner, moving the zoom stage from 1 to 200. The press at (90, 80) adds the second vertex
// and closes the frame, which zooms once, returns the stage to 0 and releases the button.
TEST_F(EditorScenario, LineVertexPressAlsoTakesTheZoomCorner) {
    choose(300);
    editor.Creation().LineButtonClick();
    editor.Zoom().KfUvClick();
    press(40, 50);
    EXPECT_EQ(editor.Presses().Value(), 1);
    EXPECT_EQ(editor.Zoom().CurrentStage(), 200);
        press(90, 80);
    EXPECT_EQ(editor.Presses().Value(), 2);
    ASSERT_EQ(ui.zooms.size(), 1u);
    EXPECT_EQ(ui.zooms[0], (std::pair<TGn, TGn>{{40, 50}, {90, 80}}));
    EXPECT_EQ(editor.Zoom().CurrentStage(), 0);
    EXPECT_FALSE(ui.down[UiButton::KfUv]);
}

// A left press completes the point object and stops the dispatch there, so the armed zoom stays at
// stage 1. Only the middle press gets through to the zoom and moves it to 200.
TEST_F(EditorScenario, PointPressEndsAtCreationButAMiddlePressGoesOn) {
    choose(100);
    editor.Creation().PointButtonClick();
    editor.Zoom().KfUvClick();
    press(40, 50, Left);
    EXPECT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(editor.Zoom().CurrentStage(), 1);
    press(40, 50, Middle);
    EXPECT_EQ(editor.Zoom().CurrentStage(), 200);
}

// The area vertex is counted and the same press still starts the picture drag, so creation must
// not swallow it.
TEST_F(EditorScenario, CreationPressGoesOnToThePictureDrag) {
    choose(300);
    editor.Creation().AreaButtonClick();
    EditorTestAccess::Modes(editor).ImageDragMode = true;
    press(5, 6);
    EXPECT_EQ(editor.Presses().Value(), 1);
    EXPECT_TRUE(editor.Modes().ImageDragging);
    EXPECT_EQ(ui.cursors.back(), UiCursor::HandPoint);
    editor.ImageMouseMove(15, 26);
    // The picture moves by the offset from the press, not by the mouse position: 15 - 5 = 10 and
    // 26 - 6 = 20.
    EXPECT_EQ(ui.imageMoves.back(), (TGn{10, 20}));
    editor.ImageMouseUp(Left, 15, 26);
    EXPECT_FALSE(editor.Modes().ImageDragging);
    EXPECT_EQ(ui.cursors.back(), UiCursor::Default);
}

// Cancelling resets the tool just as a finished zoom does, with stage 0 and the button up, but no
// zoom is sent to the window.
TEST_F(EditorScenario, ZoomSecondCornerWithRightPressCancels) {
    editor.Zoom().KfUvClick();
    press(10, 10);
    press(50, 50, Right);
    EXPECT_TRUE(ui.zooms.empty());
    EXPECT_EQ(editor.Zoom().CurrentStage(), 0);
    EXPECT_FALSE(ui.down[UiButton::KfUv]);
}

// The press lands on the object's first vertex, since map (900, 100) shows at pixel (100, 100).
// Compose, zoom and find could all use it, but compose takes it alone: one press is counted, the
// zoom stays at stage 1 and no object command is sent.
TEST_F(EditorScenario, ComposeRowComesBeforeZoomAndFind) {
    addObject({{900, 100}, {900, 200}});
    choose(300);
    editor.Pickets().SostObjMenuClick();
    EditorTestAccess::Modes(editor).FindMode = true;  // not a combination any command makes; the order decides
    editor.Zoom().KfUvClick();
    press(100, 100);
    EXPECT_EQ(editor.Presses().Value(), 1);
    EXPECT_EQ(editor.Zoom().CurrentStage(), 1);
    EXPECT_TRUE(ui.objectCommands.empty());
}

class FindScenario : public EditorScenario {
protected:
    // On screen a runs level from (100, 100) to (300, 100) and b upright from (200, 50) to (200,
    // 150), so they cross at (200, 100). Adding a first puts it below b, and the find tests depend
    // on that order. The pointer to a is kept while b is added, so objects must not move in memory
    // when the map grows.
    FindScenario() {
        // Two objects over one another and a third elsewhere.
        a = &addObject({{900, 100}, {900, 300}});
        a->Layer = 4;
        b = &addObject({{950, 200}, {850, 200}});
        b->Layer = 5;
        editor.Find().FindButtonClick();
    }
    TObj* a = nullptr;
    TObj* b = nullptr;
};

// The constructor has already clicked the button once, so this second click also proves that it
// does not toggle: find stays on while the other modes set here are cleared.
TEST_F(FindScenario, FindButtonArmsTheToolAndPutsTheVertexToolsAway) {
    EditorTestAccess::Arm(editor, ArmedTool::VertexMove);
    EditorTestAccess::Modes(editor).MeasureMode = true;
    EditorTestAccess::Modes(editor).FindNextMode = true;
    editor.Find().FindButtonClick();
    EXPECT_TRUE(editor.Modes().FindMode);
    EXPECT_FALSE(editor.Modes().VertexMoveMode);
    EXPECT_FALSE(editor.Modes().MeasureMode);
    EXPECT_FALSE(editor.Modes().FindNextMode);
    EXPECT_TRUE(ui.down[UiButton::FindButton]);
}

TEST_F(FindScenario, LeftPressFindsTheLowestObjectAndShowsIt) {
    // The press is one pixel below a, so the hit needs some tolerance. PointList then holds the
    // found object's vertices in screen pixels.
    press(200, 101);  // on both: a is drawn first, so it is found
    EXPECT_EQ(ws.map.CurrentObject, a);
    EXPECT_EQ(editor.Click().FoundNumber, a->Number);
    EXPECT_EQ(ws.map.PointList, (std::vector<TGn>{{100, 100}, {300, 100}}));
    EXPECT_EQ(ui.objectCommands, std::vector<bool>{true});
    EXPECT_TRUE(ws.display.BlinkOn);
    EXPECT_TRUE(ui.down[UiButton::BlickButton]);
    EXPECT_TRUE(editor.Modes().FindMode);  // the tool stays on
}

TEST_F(FindScenario, FindNextTakesTheObjectAboveAndIsUsedOnce) {
    EditorTestAccess::Modes(editor).FindNextMode = true;
    press(200, 101);
    EXPECT_EQ(ws.map.CurrentObject, b);
    EXPECT_EQ(editor.Click().FoundNumber, b->Number);
    EXPECT_FALSE(editor.Modes().FindNextMode);
    // The same pixel now gives a again, because the first search used up the find-next flag.
    press(200, 101);
    EXPECT_EQ(ws.map.CurrentObject, a);
}

TEST_F(FindScenario, MissKeepsTheCurrentObjectAndEmptiesPointList) {
    press(200, 101);
    ASSERT_EQ(ws.map.CurrentObject, a);
    // The next search finds nothing above b at this press either.
    EditorTestAccess::Modes(editor).FindNextMode = true;
    // At x = 150 the press is 50 pixels from b, so a is the only object in reach and find-next has
    // no second one to take.
    press(150, 101);  // only on a
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Объект не найден"});
    EXPECT_EQ(ws.map.CurrentObject, a);
    EXPECT_TRUE(ws.map.PointList.empty());
    EXPECT_EQ(editor.Click().FoundNumber, -1);
    press(600, 600);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ws.map.CurrentObject, a);
    // The single entry comes from the first, successful press; neither miss adds an object
    // command.
    EXPECT_EQ(ui.objectCommands, std::vector<bool>{true});
}

TEST_F(FindScenario, RightAndMiddlePressesDoNotSearchButGoOn) {
    EditorTestAccess::Modes(editor).ImageDragMode = true;
    for (MouseButton button : {Right, Middle}) {
        // The previous round leaves the drag flag set, so without this reset the middle press
        // would pass even if it never reached the drag.
        EditorTestAccess::Modes(editor).ImageDragging = false;
        press(200, 101, button);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ws.map.CurrentObject, nullptr);
        EXPECT_TRUE(editor.Modes().ImageDragging);
    }
    EditorTestAccess::Modes(editor).ImageDragMode = false;
    EditorTestAccess::Arm(editor, ArmedTool::BoundaryLine);
    press(7, 8, Right);  // with no point yet, a right press is a boundary point
    EXPECT_EQ(editor.Presses().Value(), 1);
}

// The press selects a, so the bars must show layer 4 and not the 5 of b. The name comes from the
// classifier row whose code matches SemCode 100, and the length from map coordinates: 300 - 100 =
// 200.
TEST_F(FindScenario, FoundObjectInformationInTheStatusBars) {
    Classifier classifier = ClassifierFromLines({"Дороги;100;0;1;1;8;0;"});
    editor.SetClassifier(&classifier);
    a->Text = "шоссе";
    a->Chars = {TChars{.CharKind = 1, .CharText = "5;"}, TChars{.CharKind = 1, .CharText = "a;b;"}};
    a->SemCode = 100;
    press(200, 101);
    EXPECT_EQ(ui.status1[4], "Дороги  100");
    EXPECT_EQ(ui.status1[5], "Длина= 200.0 м.");
    EXPECT_EQ(ui.status1[3], "шоссе");
    // Each characteristic keeps its own semicolons and is followed by a separator, the last one
    // included.
    EXPECT_EQ(ui.status2[1], "5; | a;b; | ");
    EXPECT_EQ(ui.status2[2], "Слой=4");
    EXPECT_EQ(ui.status2[3], "ID=" + std::to_string(a->Number));
}

TEST_F(EditorScenario, RubberLineFollowsTheMouseAndLeavesEachSegmentAtItsPress) {
    choose(300);
    editor.Creation().LineButtonClick();
    press(10, 10);
    // Dropping the calls recorded so far leaves only those of the three moves and the second press
    // to be counted.
    canvas.Clear();
    move(20, 30);
    move(25, 35);
    press(25, 35);
    move(40, 35);
    const auto lines = canvas.Calls(CanvasOp::Line);
    // Each of the three moves makes two calls, an erase and a draw, and the press between them
    // makes none.
    ASSERT_EQ(lines.size(), 6u);
    const std::vector<std::vector<CanvasPoint>> expected = {
        {{10, 10}, {10, 10}}, {{10, 10}, {20, 30}},  // erase nothing, draw
        {{10, 10}, {20, 30}}, {{10, 10}, {25, 35}},  // erase the last, draw
        {{25, 35}, {25, 35}}, {{25, 35}, {40, 35}},  // the segment to the press stays
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Points, expected[i]) << i;
        // Drawing the same line twice in this mode restores the pixels under it, so an erase works
        // only if it repeats the mode, colour and width of the draw.
        EXPECT_EQ(lines[i].Pen.Mode, PenMode::NotXor) << i;
        EXPECT_EQ(lines[i].Pen.Color, 0x00FF0000u) << i;
        EXPECT_EQ(lines[i].Pen.Width, 1) << i;
    }
    // The pen must be back in copy mode after a move, or later drawing would invert the picture
    // instead of covering it.
    EXPECT_EQ(canvas.Pen().Mode, PenMode::Copy);
    EXPECT_EQ(ui.status1[2], "40,35");
}

TEST_F(EditorScenario, PointCreationDrawsNoRubberLine) {
    choose(100);
    editor.Creation().PointButtonClick();
    press(10, 10, Middle);
    canvas.Clear();
    move(30, 30);
    // The list must be wholly empty, without even the zero-length erase that a line tool makes on
    // its first move.
    EXPECT_TRUE(canvas.Calls(CanvasOp::Line).empty());
}

TEST_F(EditorScenario, ZoomRectangleFollowsTheMouse) {
    editor.Zoom().KfUvClick();
    press(10, 10);
    canvas.Clear();
    move(30, 40);
    const auto rects = canvas.Calls(CanvasOp::Rectangle);
    // One move again gives a pair of calls, and the second is the new frame from the press to the
    // mouse.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].Points, (std::vector<CanvasPoint>{{10, 10}, {30, 40}}));
    EXPECT_EQ(rects[1].Pen.Mode, PenMode::NotXor);
    // A filled brush would change the whole inside of the frame, not just its outline.
    EXPECT_EQ(rects[1].Brush.Style, BrushStyle::Clear);
    EXPECT_EQ(rects[1].Pen.Color, 0u);
}

TEST_F(EditorScenario, KeysScrollByTheWindowOrByEightPixels) {
    const std::pair<EditKey, TGn> cases[] = {
        {EditKey::PageUp, {0, -600}}, {EditKey::PageDown, {0, 600}}, {EditKey::Home, {-800, 0}},
        {EditKey::End, {800, 0}},     {EditKey::Left, {-8, 0}},      {EditKey::Right, {8, 0}},
        {EditKey::Up, {0, -8}},       {EditKey::Down, {0, 8}},
    };
    for (auto [k, scroll] : cases) {
        // Clearing before each key makes the comparison prove exactly one scroll per key.
        ui.scrolls.clear();
        key(k);
        EXPECT_EQ(ui.scrolls, std::vector<TGn>{scroll});
    }
    ui.scrolls.clear();
    key(EditKey::Escape);
    key(EditKey::Other);
    EXPECT_TRUE(ui.scrolls.empty());
    EXPECT_TRUE(ui.messages.empty());
}

// A reset drops the armed tool, find, start-at-node and blinking, but leaves divide, find-next,
// group selection, picture drag and the editor state alone. Code that needs those cleared must do
// it separately.
TEST_F(EditorScenario, ResetModesKeepsTheFlagsOutsideIt) {
    for (ArmedTool tool : {ArmedTool::CharsCorrect, ArmedTool::Create, ArmedTool::Compose,
                           ArmedTool::BoundaryLine}) {
        SCOPED_TRACE(static_cast<int>(tool));
        SideModes& side = EditorTestAccess::Modes(editor);
        // The flags are set again for each tool, because the reset of the previous round has
        // cleared some of them.
        for (bool* f : {&side.FindMode, &side.DivideMode, &side.FindNextMode,
                        &side.GroupSelectMode, &side.ImageDragMode, &side.StartAtNode})
            *f = true;
        EditorTestAccess::Arm(editor, tool);
        ws.display.BlinkOn = true;
        EditorTestAccess::State(editor) = RotateAwaitHandle;
        editor.ResetModes();
        EXPECT_EQ(editor.Armed(), ArmedTool::None);
        EXPECT_FALSE(editor.Modes().CharsCorrectMode || editor.Modes().CreateMode ||
                     editor.Modes().ComposeMode || editor.Modes().FindMode ||
                     editor.Modes().BoundaryLineMode || editor.Modes().StartAtNode);
        EXPECT_TRUE(editor.Modes().DivideMode && editor.Modes().FindNextMode &&
                    editor.Modes().GroupSelectMode && editor.Modes().ImageDragMode);
        EXPECT_FALSE(ws.display.BlinkOn);
        EXPECT_EQ(editor.State(), RotateAwaitHandle);
    }
}

}  // namespace
}  // namespace travik::test
