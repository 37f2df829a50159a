// Nodes through the editor: creating them by clicks, saving, loading, restoring from the
// objects' ties, showing them and moving one with the ends tied to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/NodeFile.h"
#include "model/Nodes.h"
#include "model/View.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {
namespace {

using Nodes = NodeNameScenario;

// The map owns the object through the pushed pointer, so the returned reference stays valid while
// later calls grow ObjectList, and a test can hold several at once. Number, kind and ties go in as
// given, with no check for duplicates; -1 as a tie means the end has no node.
TObj& AddObject(Workspace& ws, int number, std::uint8_t kind, std::vector<TXY> vertices,
                int startNode, int endNode) {
    auto o = std::make_unique<TObj>();
    o->Number = number;
    o->Kind = kind;
    o->Vertices = std::move(vertices);
    o->StartNode = startNode;
    o->EndNode = endNode;
    ws.map.ObjectList.push_back(std::move(o));
    // The local pointer is null after the move, so the object is reached through the list.
    return *ws.map.ObjectList.back();
}

// Ground point of a pixel in the fixture's view.
TXY At(int x, int y) { return {1000.0 - y, double(x)}; }

TEST_F(Nodes, CreatedByLeftPressesNumberedFromZeroAndSavedAs24ByteRecords) {
    // The node file takes its folder and stem from the map name, so sheet.bim is saved as
    // sheet.uzl.
    ws.map.MapFileName = (Scratch() / "sheet.bim").string();
    editor.Nodes().CreaUzlsClick();
    EXPECT_TRUE(editor.Modes().NodeCreateMode);
    EXPECT_EQ(ui.nodeCommandsEnabled, 1);
    EXPECT_EQ(canvas.Pen().Color, 0x0000FFFFu);  // yellow

    click(100, 100);
    click(200, 150);
    press(250, 150, MouseButton::Middle);  // nothing
    click(300, 400);
    // Fatal on a mismatch, because the loop below indexes three nodes.
    ASSERT_EQ(ws.map.NodeList.size(), 3u);
    EXPECT_EQ(ws.map.NodeCount, 3);
    const TGn pixels[] = {{100, 100}, {200, 150}, {300, 400}};
    const auto circles = canvas.Calls(CanvasOp::Ellipse);
    ASSERT_EQ(circles.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const TUzel& u = *ws.map.NodeList[i];
        EXPECT_EQ(u.Number, i);
        EXPECT_EQ(u.LinkCount, -1);
        // The press at pixel (200, 150) must give X = 1000 - 150 = 850 and Y = 200: the vertical
        // pixel runs against X.
        EXPECT_DOUBLE_EQ(u.X, At(pixels[i].x, pixels[i].y).X);
        EXPECT_DOUBLE_EQ(u.Y, At(pixels[i].x, pixels[i].y).Y);
        // An ellipse is recorded by two opposite corners of its box, so radius 3 around (100, 100)
        // reads (97, 97) and (103, 103).
        EXPECT_EQ(circles[i].Points[0], (CanvasPoint{pixels[i].x - 3, pixels[i].y - 3}));
        EXPECT_EQ(circles[i].Points[1], (CanvasPoint{pixels[i].x + 3, pixels[i].y + 3}));
    }

    // The right press only ends the mode; the node count stays at three.
    click(50, 50, MouseButton::Right);
    EXPECT_FALSE(editor.Modes().NodeCreateMode);
    EXPECT_EQ(ws.map.NodeList.size(), 3u);

    editor.Nodes().SaveUzlsClick();
    const auto file = Scratch() / "sheet.uzl";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Three records of 24 bytes make 72, which leaves no room for a header.
    EXPECT_EQ(std::filesystem::file_size(file), 72u);
    EXPECT_TRUE(ui.messages.empty());

    // Read back, the same nodes in the same order.
    MapState back;
    ReadNodeFile(back, file.string());
    ASSERT_EQ(back.NodeList.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(*back.NodeList[i], *ws.map.NodeList[i]);
}

TEST_F(Nodes, SavingWithoutMapNameWritesNothingAndSaysSo) {
    AddNode(ws.map, 10, 20);
    editor.Nodes().SaveUzlsClick();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Нет имени файла."});
    // A bare ".uzl" in the working directory is what adding the extension to an empty map name
    // would create.
    EXPECT_FALSE(std::filesystem::exists(".uzl"));
}

TEST_F(Nodes, SaveAsReplacesTheExtensionAndKeepsTheMapName) {
    ws.map.MapFileName = "kept.bim";
    AddNode(ws.map, 10, 20);
    AddNode(ws.map, 30, 40);
    editor.Nodes().SaveUzlsAsClick((Scratch() / "other.dat").string());
    // Two records of 24 bytes. file_size throws when the file is absent, so this also proves that
    // the .dat ending was replaced.
    EXPECT_EQ(std::filesystem::file_size(Scratch() / "other.uzl"), 48u);
    EXPECT_EQ(ws.map.MapFileName, "kept.bim");
}

// A start tie takes the object's first vertex and an end tie its last. Object 0 therefore gives
// node 4 at (500, 100) and node 9 at (510, 120); the later ties to 4 add nothing, and neither do
// the -1 ties.
TEST_F(Nodes, RestoredFromTheTiesOnceEachAtTheFirstObjectsVertex) {
    AddObject(ws, 0, KindLine, {{500, 100}, {510, 120}}, 4, 9);
    AddObject(ws, 1, KindLine, {{505, 105}, {520, 130}}, 4, -1);  // 4 again, elsewhere
    AddObject(ws, 2, KindLine, {{600, 200}, {500, 100}}, -1, 4);
    editor.Nodes().VosstanUzelsClick();
    ASSERT_EQ(ws.map.NodeList.size(), 2u);
    EXPECT_EQ(ws.map.NodeCount, 2);
    // A restored node keeps the number from the tie, so its number need not equal its place in the
    // list.
    EXPECT_EQ(ws.map.NodeList[0]->Number, 4);
    EXPECT_DOUBLE_EQ(ws.map.NodeList[0]->X, 500);
    EXPECT_DOUBLE_EQ(ws.map.NodeList[0]->Y, 100);
    EXPECT_EQ(ws.map.NodeList[1]->Number, 9);
    EXPECT_DOUBLE_EQ(ws.map.NodeList[1]->X, 510);
    EXPECT_DOUBLE_EQ(ws.map.NodeList[1]->Y, 120);
    EXPECT_EQ(ui.nodeCommandsEnabled, 1);
    EXPECT_TRUE(canvas.Calls().empty());  // nothing drawn
}

TEST_F(Nodes, MovingANodeDragsEveryTiedEndAndKeepsAClosedAreaClosed) {
    // Node 4 at pixel (100, 100); node 7 elsewhere must not move.
    auto& n4 = AddNode(ws.map, At(100, 100).X, At(100, 100).Y);
    // The numbers differ from the list positions 0 and 1, so a tie resolved by position instead of
    // number would fail here.
    n4.Number = 4;
    auto& n7 = AddNode(ws.map, At(300, 300).X, At(300, 300).Y);
    n7.Number = 7;
    TObj& starts = AddObject(ws, 0, KindLine, {At(100, 100), At(150, 120), At(300, 300)}, 4, 7);
    TObj& ends = AddObject(ws, 1, KindLine, {At(10, 10), At(100, 100)}, -1, 4);
    // The ring repeats its first vertex at the end and both ends are tied to node 4; moving just
    // one of them would open the area.
    TObj& area =
        AddObject(ws, 2, KindArea, {At(100, 100), At(140, 60), At(60, 60), At(100, 100)}, 4, 4);
    // Starts on the same pixel as node 4 but has no tie, which shows that ties and not coordinates
    // decide what moves.
    TObj& loose = AddObject(ws, 3, KindLine, {At(100, 100), At(20, 20)}, -1, -1);

    editor.Nodes().ChangeUzlClick();
    EXPECT_EQ(ui.Prompt4(), "Укажите новое местоположение");
    click(400, 400);  // no node there
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Узел не найден"});
    // A miss leaves the count at 0, so the next press is again taken as the one that picks the
    // node.
    EXPECT_EQ(editor.Presses().Value(), 0);

    click(101, 98);  // within the box of node 4
    EXPECT_EQ(editor.Presses().Value(), 1);
    EXPECT_EQ(editor.Click().FoundNumber, 4);
    const auto marks = canvas.Calls(CanvasOp::Ellipse);
    ASSERT_EQ(marks.size(), 1u);
    // Not-xor drawing restores the picture when repeated, so the mark can be taken off again.
    EXPECT_EQ(marks[0].Pen.Mode, PenMode::NotXor);
    EXPECT_EQ(marks[0].Points[0], (CanvasPoint{97, 97}));  // on the node, not the press

    // From here the canvas holds only what the placing press draws, which the loop at the end
    // relies on.
    canvas.Clear();
    click(200, 250);
    EXPECT_FALSE(editor.Modes().NodeMoveMode);
    const TXY to = At(200, 250);
    EXPECT_DOUBLE_EQ(n4.X, to.X);
    EXPECT_DOUBLE_EQ(n4.Y, to.Y);
    EXPECT_EQ(starts.Vertices.front(), to);
    EXPECT_EQ(starts.Vertices[1], At(150, 120));
    EXPECT_EQ(starts.Vertices.back(), At(300, 300));  // tied to node 7
    EXPECT_EQ(ends.Vertices.front(), At(10, 10));
    EXPECT_EQ(ends.Vertices.back(), to);
    EXPECT_EQ(area.Vertices.front(), to);
    EXPECT_EQ(area.Vertices.back(), to);
    EXPECT_EQ(area.Vertices[1], At(140, 60));
    EXPECT_EQ(loose.Vertices.front(), At(100, 100));  // untied, stays
    EXPECT_DOUBLE_EQ(n7.X, At(300, 300).X);

    // The tied objects were taken off where they were and drawn where they are, the node
    // circled at its new place.
    bool erasedOld = false, drawnNew = false, nodeDrawn = false;
    for (const CanvasCall& c : canvas.Calls()) {
        // The box corner (197, 247) is the new pixel (200, 250) less the radius 3.
        if (c.Op == CanvasOp::Ellipse && c.Pen.Mode == PenMode::Copy &&
            c.Points[0] == CanvasPoint{197, 247})
            nodeDrawn = true;
        for (const CanvasPoint& p : c.Points) {
            if (c.Op == CanvasOp::Ellipse) continue;
            // Not-xor at the old pixel counts as taking an object off, copy mode at the new one as
            // drawing it. One matching point sets a flag, and the order of the two is not tested.
            if (p == CanvasPoint{100, 100} && c.Pen.Mode == PenMode::NotXor) erasedOld = true;
            if (p == CanvasPoint{200, 250} && c.Pen.Mode == PenMode::Copy) drawnNew = true;
        }
    }
    EXPECT_TRUE(erasedOld);
    EXPECT_TRUE(drawnNew);
    EXPECT_TRUE(nodeDrawn);
}

TEST_F(Nodes, ShowDrawsEveryNodeWithTheLineThicknessButTwoForOne) {
    editor.Nodes().ShowUzlsClick(1);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Узлы не загружены"});
    EXPECT_TRUE(canvas.Calls().empty());

    AddNode(ws.map, At(100, 100).X, At(100, 100).Y);
    AddNode(ws.map, At(200, 300).X, At(200, 300).Y);
    // Thickness serves as the radius, except that 1 is raised to 2. For 7, the node at (200, 300)
    // gets the box (193, 293) to (207, 307).
    const struct {
        int thickness;
        int radius;
    } cases[] = {{1, 2}, {2, 2}, {4, 4}, {7, 7}};
    for (const auto& c : cases) {
        canvas.Clear();
        editor.Nodes().ShowUzlsClick(c.thickness);
        const auto circles = canvas.Calls(CanvasOp::Ellipse);
        ASSERT_EQ(circles.size(), 2u) << c.thickness;
        EXPECT_EQ(circles[1].Points[0], (CanvasPoint{200 - c.radius, 300 - c.radius}))
            << c.thickness;
        EXPECT_EQ(circles[1].Points[1], (CanvasPoint{200 + c.radius, 300 + c.radius}))
            << c.thickness;
    }
}

TEST_F(Nodes, LoadNeedsTheFileAndAnOrientationAndLeavesTheMapPathAlone) {
    // A node file of another map.
    MapState other;
    AddNode(other, At(100, 100).X, At(100, 100).Y);
    AddNode(other, At(120, 130).X, At(120, 130).Y);
    const std::string otherMap = (Scratch() / "other.bim").string();
    WriteNodeFile(other, (Scratch() / "other.uzl").string());
    ws.map.MapFileName = (Scratch() / "mine.bim").string();
    // One node already in the map tells replacing from appending: after the load there must be 2
    // nodes, not 3.
    AddNode(ws.map, 1, 2);

    editor.Nodes().LoadUzls1Click((Scratch() / "missing.bim").string());
    EXPECT_EQ(ui.messages.back(), "Узлы не созданы.");
    // other.bim itself is never written; only the node file beside that name exists, so this
    // attempt gets past the file check and stops at the orientation.
    editor.Nodes().LoadUzls1Click(otherMap);
    EXPECT_EQ(ui.messages.back(), "Ориентирование не выполнено.");
    ASSERT_EQ(ws.map.NodeList.size(), 1u);  // nothing loaded
    EXPECT_EQ(ui.nodeCommandsEnabled, 0);

    // A non-zero StretchX is enough here for the map to count as oriented.
    ws.view.Orientation.StretchX = 1;
    ui.messages.clear();
    // Switched on by hand so that the load can be seen to switch it off.
    EditorTestAccess::Modes(editor).FindMode = true;
    editor.Nodes().LoadUzls1Click(otherMap);
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(ws.map.NodeList.size(), 2u);
    EXPECT_EQ(ws.map.NodeCount, 2);
    EXPECT_EQ(canvas.Calls(CanvasOp::Ellipse).size(), 2u);  // each drawn with radius 3
    EXPECT_EQ(canvas.Calls(CanvasOp::Ellipse)[1].Points[0], (CanvasPoint{117, 127}));
    EXPECT_EQ(ui.nodeCommandsEnabled, 1);
    EXPECT_FALSE(editor.Modes().FindMode);
    EXPECT_EQ(ws.map.MapFileName, (Scratch() / "mine.bim").string());
}

TEST_F(Nodes, CancelEndsNodeCreation) {
    editor.Nodes().CreaUzlsClick();
    // Set by hand, so the check below shows that cancelling clears it.
    ws.display.BlinkOn = true;
    editor.Nodes().OtmenaUzlMenuClick();
    EXPECT_FALSE(editor.Modes().NodeCreateMode);
    EXPECT_FALSE(ws.display.BlinkOn);
    // A press after the cancel must add no node, which tests the behaviour as well as the flag.
    click(10, 10);
    EXPECT_TRUE(ws.map.NodeList.empty());
}

}  // namespace
}  // namespace travik::test
