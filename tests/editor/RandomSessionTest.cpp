// Faults found by the randomized editing sessions, each reduced to the few steps that
// showed it.
#include <gtest/gtest.h>

#include "tests/editor/ScenarioUi.h"

namespace travik::test {
namespace {

using RandomSessionFault = EditorScenario;

// "Разомкнуть" on a found point object used to take away its only vertex, leaving an
// object that nothing could find, draw or pick again.
TEST_F(RandomSessionFault, OpeningAPointKeepsItsVertex) {
    TObj& point = addObject({At(200, 300)}, KindPoint);
    editor.FindButtonClick();
    click(200, 300);
    ASSERT_EQ(ws.map.CurrentObject, &point);
    editor.RazmkMenuClick();
    EXPECT_EQ(point.Vertices, (std::vector<TXY>{At(200, 300)}));
    EXPECT_EQ(point.Kind, KindPoint);
    EXPECT_EQ(ui.mapChanges, 0);
    // A line still opens as before.
    TObj& line = addObject({At(10, 10), At(60, 10), At(60, 60)});
    editor.FindButtonClick();
    click(60, 10);
    ASSERT_EQ(ws.map.CurrentObject, &line);
    editor.RazmkMenuClick();
    EXPECT_EQ(line.Vertices, (std::vector<TXY>{At(10, 10), At(60, 10)}));
    EXPECT_EQ(ui.mapChanges, 1);
}

// The measuring tool armed while a line is being digitized took every vertex press as a
// measured point too: the two counted in ClickCount together, and the finished line got
// vertices at the ground origin in between its own.
TEST_F(RandomSessionFault, MeasuringDuringDigitizingLeavesTheNewLineItsOwnVertices) {
    choose(300);
    editor.LineButtonClick();
    editor.GeocordButtonClick();
    ASSERT_TRUE(editor.modes.MeasureMode);
    click(100, 100);
    click(200, 150);
    EXPECT_EQ(editor.click.ClickCount, 2);
    EXPECT_EQ(editor.MeasureSum, 0);
    click(250, 300, Right);
    ASSERT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(last().Vertices, (std::vector<TXY>{At(100, 100), At(200, 150)}));
}

// Composing from pickets shares the turn's working copy: a turn armed while composing, with
// the composed object finished before the turn was applied, used to give the turned
// object the emptied copy, and it was left without vertices.
TEST_F(RandomSessionFault, ATurnWhoseWorkingCopyComposingTookLeavesTheObject) {
    TObj& line = addObject({At(100, 100), At(200, 100), At(300, 100)});
    choose(300);
    editor.FindButtonClick();
    click(200, 100);
    ASSERT_EQ(ws.map.CurrentObject, &line);
    editor.SostObjMenuClick();
    editor.TurnObjClick();
    ASSERT_TRUE(editor.modes.RotateMode);
    click(100, 100, Middle);  // a picket for the composed object
    ui.objectTypes.push_back(false);
    click(300, 100, Right);  // the composed line is stored
    ASSERT_EQ(ws.map.ObjectList.size(), 2u);
    click(100, 100);  // pivot
    click(300, 100);  // handle
    ASSERT_EQ(editor.EditState, RotateDragging);
    move(100, 300);
    click(100, 300);
    EXPECT_EQ(line.Vertices, (std::vector<TXY>{At(100, 100), At(200, 100), At(300, 100)}));
    for (const auto& o : ws.map.ObjectList) EXPECT_FALSE(o->Vertices.empty());
    EXPECT_FALSE(editor.modes.RotateMode);
}

// "Удалить точку" on an object of one vertex (a point, or the last piece of a divided line)
// used to leave it with none.
TEST_F(RandomSessionFault, DeletingTheOnlyVertexLeavesTheObject) {
    TObj& point = addObject({At(200, 300)}, KindPoint);
    editor.FindButtonClick();
    click(200, 300);
    ASSERT_EQ(ws.map.CurrentObject, &point);
    editor.DelPointButtonClick();
    click(200, 300);
    EXPECT_EQ(point.Vertices, (std::vector<TXY>{At(200, 300)}));
    EXPECT_EQ(ui.mapChanges, 0);
    EXPECT_FALSE(editor.modes.VertexDeleteMode);
}

}  // namespace
}  // namespace travik::test
