// Geometric edits of the current object, as changes of its data and of PointList.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/Geometry.h"
#include "model/HitTest.h"
#include "model/Objects.h"
#include "model/View.h"
#include "tests/model/ObjTestSupport.h"

namespace travik {
namespace {

using testing_support::AddObject;
using testing_support::Ground;
using testing_support::PixelWorkspace;

// A line along y = 100 with vertex i at x = 10 * i, found so that PointList holds it.
TObj& FoundLine(Workspace& ws, int vertices) {
    auto obj = std::make_unique<TObj>();
    // Number, nodes and style keep the defaults of TObj; a test that needs others sets them
    // afterwards.
    obj->Kind = KindLine;
    for (int i = 0; i < vertices; ++i) obj->Vertices.push_back(Ground(10 * i, 100));
    ws.map.ObjectList.push_back(std::move(obj));
    TObj& o = *ws.map.ObjectList.back();
    // The list holds pointers, so this one and the returned reference stay good when more objects
    // are added, until the object itself is removed.
    ws.map.CurrentObject = &o;
    // The edits below work on Vertices and PointList together, so the two must start with an entry
    // for each vertex, in the same order.
    VerticesToScreen(ws.view, o.Vertices, ws.map.PointList);
    return o;
}

// The indexes may repeat, as in {0, 2, 4, 0} for a closed ring, but each must be below
// from.size(): there is no check.
TDn Pick(const TDn& from, std::initializer_list<int> indexes) {
    TDn out;
    for (int i : indexes) out.push_back(from[static_cast<size_t>(i)]);
    return out;
}

TEST(Geometry, DeleteFragmentNeedsTwoVerticesBetween) {
    // The two ends stay and what lies between them goes. From 3 to 6 these are vertices 4 and 5,
    // enough for an edit; from 3 to 5 it is only vertex 4, so the call is refused. The order of
    // the two ends does not matter.
    struct Case {
        int a, b;
        bool done;
        std::initializer_list<int> left;
    } cases[] = {
        {3, 5, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {5, 3, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {3, 4, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {3, 3, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {3, 6, true, {0, 1, 2, 3, 6, 7}},
        {6, 3, true, {0, 1, 2, 3, 6, 7}},
        {0, 7, true, {0, 7}},
        {2, 5, true, {0, 1, 2, 5, 6, 7}},
        {4, 8, false, {0, 1, 2, 3, 4, 5, 6, 7}},  // 8 is not a vertex
        {-1, 3, false, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        Workspace ws = PixelWorkspace();
        TObj& o = FoundLine(ws, 8);
        const TDn before = o.Vertices;
        // A copy, since the edit shortens PointList itself.
        const TNn pixelsBefore = ws.map.PointList;
        EXPECT_EQ(DeleteFragment(ws.map, c.a, c.b), c.done) << c.a << ".." << c.b;
        // Checked for the refused cases too: a false result must leave the vertices whole.
        EXPECT_EQ(o.Vertices, Pick(before, c.left)) << c.a << ".." << c.b;
        // PointList follows the vertices, entry for entry.
        TNn expectedPixels;
        for (int i : c.left) expectedPixels.push_back(pixelsBefore[static_cast<size_t>(i)]);
        EXPECT_EQ(ws.map.PointList, expectedPixels) << c.a << ".." << c.b;
    }
}

TEST(Geometry, DeleteVertexAtDeletesTheFirstVertexUnderTheClick) {
    Workspace ws = PixelWorkspace();
    TObj& o = FoundLine(ws, 5);
    const TDn before = o.Vertices;
    // A click away from all vertices gives -1 and changes nothing.
    EXPECT_EQ(DeleteVertexAt(ws, {200, 200}), -1);
    EXPECT_EQ(o.Vertices, before);
    // Vertex 2 is at pixel (20, 100), so this click is off by 1 and 2 pixels, still within its
    // box. The result is the index the vertex had before it was deleted.
    EXPECT_EQ(DeleteVertexAt(ws, {21, 98}), 2);
    EXPECT_EQ(o.Vertices, Pick(before, {0, 1, 3, 4}));
    EXPECT_EQ(ws.map.PointList, (TNn{{0, 100}, {10, 100}, {30, 100}, {40, 100}}));

    // The closing copy of an area is an ordinary vertex: its first vertex goes alone.
    Workspace ws2 = PixelWorkspace();
    TObj& area = AddObject(ws2, KindArea, {{0, 0}, {50, 0}, {50, 50}, {0, 0}});
    ws2.map.CurrentObject = &area;
    VerticesToScreen(ws2.view, area.Vertices, ws2.map.PointList);
    // Vertices 0 and 3 both lie under this click, and the lower index wins. The ring is open
    // afterwards: it starts at (50, 0) and ends at (0, 0).
    EXPECT_EQ(DeleteVertexAt(ws2, {1, 1}), 0);
    EXPECT_EQ(area.Vertices, (TDn{Ground(50, 0), Ground(50, 50), Ground(0, 0)}));
}

TEST(Geometry, MoveVertexKeepsAreasClosed) {
    // Index 0 and index 4 are the same point in every case. An area moves both when either is
    // moved; a line moves only the one asked for, so the kind decides and not the equal
    // coordinates.
    struct Case {
        std::uint8_t kind;
        int index;
        bool firstMoves, lastMoves;
    } cases[] = {
        {KindArea, 0, true, true},  {KindArea, 4, true, true},  {KindArea, 2, false, false},
        {KindLine, 0, true, false}, {KindLine, 4, false, true},
    };
    for (const Case& c : cases) {
        Workspace ws = PixelWorkspace();
        TObj& o = AddObject(ws, c.kind, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
        ws.map.CurrentObject = &o;
        ASSERT_TRUE(MoveVertex(ws, c.index, {-20, -30}));
        // None of the five vertices starts here, so being equal to this point shows that a vertex
        // was moved.
        const TXY moved = Ground(-20, -30);
        EXPECT_EQ(o.Vertices[static_cast<size_t>(c.index)], moved);
        EXPECT_EQ(o.Vertices[0] == moved, c.firstMoves) << int(c.kind) << " " << c.index;
        EXPECT_EQ(o.Vertices[4] == moved, c.lastMoves) << int(c.kind) << " " << c.index;
        // The closing copy is moved along with its twin, not removed and added again as an extra
        // vertex.
        EXPECT_EQ(o.VertexCount(), 5);
    }
    Workspace ws = PixelWorkspace();
    FoundLine(ws, 3);
    // Three vertices have the indexes 0 to 2, so 3 is the first one out of range.
    EXPECT_FALSE(MoveVertex(ws, 3, {0, 0}));
}

TEST(Geometry, ReverseSwapsNodesAndVertices) {
    Workspace ws = PixelWorkspace();
    TObj& o = FoundLine(ws, 4);
    // Two different nodes, or the swap would not show.
    o.StartNode = 7;
    o.EndNode = 9;
    const TDn before = o.Vertices;
    ASSERT_TRUE(Reverse(ws));
    EXPECT_EQ(o.StartNode, 9);
    EXPECT_EQ(o.EndNode, 7);
    EXPECT_EQ(o.Vertices, Pick(before, {3, 2, 1, 0}));
    // PointList is turned as well, so an index picked on the screen still means the same vertex.
    EXPECT_EQ(ws.map.PointList, (TNn{{30, 100}, {20, 100}, {10, 100}, {0, 100}}));
}

TEST(Geometry, ThinVerticesKeepsEvenIndexesAndTheLast) {
    // A line of 6 keeps 0, 2 and 4, and its last vertex 5, which has an odd index. An area gets
    // its first vertex added at the end after that, whether or not it was closed: 6 vertices give
    // 0, 2, 4, 5, 0.
    struct Case {
        std::uint8_t kind;
        int vertices;
        std::initializer_list<int> kept;
    } cases[] = {
        {KindLine, 5, {0, 2, 4}},
        {KindLine, 6, {0, 2, 4, 5}},
        {KindLine, 1, {0}},
        {KindLine, 2, {0, 1}},
        {KindArea, 6, {0, 2, 4, 5, 0}},
        {KindArea, 5, {0, 2, 4, 0}},  // a closed ring ends with its first vertex twice
    };
    for (const Case& c : cases) {
        Workspace ws = PixelWorkspace();
        TObj& o = FoundLine(ws, c.vertices);
        // Only the kind is changed. The vertices still run along a straight line, so the last one
        // differs from the first and each index can be told apart in the result.
        o.Kind = c.kind;
        const TDn before = o.Vertices;
        ws.map.PointList.clear();  // the vertices count, not a stale PointList
        EXPECT_TRUE(ThinVertices(ws.map));
        EXPECT_EQ(o.Vertices, Pick(before, c.kept)) << int(c.kind) << " " << c.vertices;
    }
    Workspace ws = PixelWorkspace();
    FoundLine(ws, 0);
    // There is a current object, but with no vertices there is nothing to thin.
    EXPECT_FALSE(ThinVertices(ws.map));
}

TEST(Geometry, InsertFragmentRunsTowardTheHigherIndex) {
    const TGn n1{15, 130}, n2{28, 140};
    // The vertices from the lower to the higher index go, both ends included, and the new points
    // take their place. From 1 to 4 that removes (10, 100) to (40, 100): vertex 1 comes back as
    // the first new point, vertex 4 does not. From 4 to 1 the points are put in reversed, so the
    // line keeps its direction, and here vertex 1 is the one that is lost.
    struct Case {
        int start, end;
        TDn expected;
    } cases[] = {
        // Vertex 1 is at pixel (10, 100): converted back it is the same ground point.
        {1,
         4,
         {Ground(0, 100), Ground(10, 100), Ground(n1.x, n1.y), Ground(n2.x, n2.y),
          Ground(50, 100)}},
        {4,
         1,
         {Ground(0, 100), Ground(n2.x, n2.y), Ground(n1.x, n1.y), Ground(40, 100),
          Ground(50, 100)}},
    };
    for (const Case& c : cases) {
        Workspace ws = PixelWorkspace();
        TObj& o = FoundLine(ws, 6);
        // The drawn points begin with the pixel of the start vertex. Since the start is among the
        // vertices taken out, it would be missing from the result otherwise.
        const TNn pixels = {ws.map.PointList[static_cast<size_t>(c.start)], n1, n2};
        ASSERT_TRUE(InsertFragment(ws, c.start, c.end, pixels));
        EXPECT_EQ(o.Vertices, c.expected) << c.start << " -> " << c.end;
    }
    Workspace ws = PixelWorkspace();
    TObj& o = FoundLine(ws, 3);
    const TDn before = o.Vertices;
    EXPECT_FALSE(InsertFragment(ws, 0, 2, {}));
    // Index 3 is past the last vertex. An empty drawing and a bad index are both refused before
    // anything is changed.
    EXPECT_FALSE(InsertFragment(ws, 0, 3, {{1, 1}}));
    EXPECT_EQ(o.Vertices, before);
}

TEST(Geometry, SplitInTwoStepsSharesTheSplitVertex) {
    Workspace ws = PixelWorkspace();
    FoundLine(ws, 6);  // the first object gets number 0
    TObj& o = *ws.map.CurrentObject;
    o.Number = 4;
    // The counter holds the highest number given so far, so the second part must become 5.
    ws.map.ObjectCounter = 4;
    o.StartNode = 1;
    o.EndNode = 2;
    o.Layer = 3;
    o.SemCode = 741;
    o.PenColor = 0x123456;
    o.PenWidth = 2;
    o.Figure = FigureArc;
    o.Text = "ручей";
    o.Chars.resize(1);
    const TDn before = o.Vertices;

    // The first step cuts the current object down to vertices 0 to 2 and hands the remainder to
    // the caller. Until the second step the map lacks that remainder, so the value must not be
    // dropped.
    std::optional<SplitRest> rest = SplitFirstStep(ws.map, 2);
    ASSERT_TRUE(rest.has_value());
    EXPECT_EQ(o.Vertices, Pick(before, {0, 1, 2}));
    EXPECT_EQ(o.StartNode, 1);
    // The cut end touches no node. The old end node 2 travels with the rest and appears on the
    // second part.
    EXPECT_EQ(o.EndNode, -1);

    // The rest is moved in and is spent after this call. The attributes come from the first part,
    // which is still in the list.
    TObj& second = SplitSecondStep(ws.map, SplitPartLike(o), std::move(*rest));
    // Vertex 2 is in both parts, so six vertices become three and four.
    EXPECT_EQ(second.Vertices, Pick(before, {2, 3, 4, 5}));
    EXPECT_EQ(second.Number, 5);
    EXPECT_EQ(ws.map.ObjectCounter, 5);
    EXPECT_EQ(second.StartNode, -1);
    EXPECT_EQ(second.EndNode, 2);
    EXPECT_EQ(second.Layer, 3);
    EXPECT_EQ(second.SemCode, 741);
    EXPECT_EQ(second.PenColor, 0x123456u);
    EXPECT_EQ(second.PenWidth, 2);
    // The colours, width, layer and code are carried over, but not the figure.
    EXPECT_EQ(second.Figure, FigureNone);
    EXPECT_TRUE(second.Text.empty());
    EXPECT_TRUE(second.Chars.empty());
    EXPECT_EQ(o.Text, "ручей");  // text and characteristics stay with the first part
    EXPECT_EQ(o.CharsCount(), 1);
    EXPECT_EQ(ws.map.ObjectList.back().get(), &second);
    EXPECT_EQ(ws.map.CurrentObject, &second);

    // The second step made the new part current, so the first must be chosen again. Its highest
    // index is now 2, and an index from before the split no longer holds.
    ws.map.CurrentObject = &o;
    EXPECT_FALSE(SplitFirstStep(ws.map, 3).has_value());  // o has three vertices now
}

TEST(Geometry, ParallelCopyIsShiftedAndSharesNothing) {
    Workspace ws = PixelWorkspace();
    // With a scale other than 1, a shift left in pixels by mistake would show as 10 and not as 5.
    ws.view.ViewScale = 2;  // 2 pixels per metre
    TObj& src = AddObject(ws, KindLine, {}, 0);
    // Set as world coordinates and not by pixels, so the expected values below can be compared
    // exactly.
    src.Vertices = {{900, 100}, {880, 120}, {860, 150.5}};
    src.StartNode = 3;
    src.EndNode = 4;
    src.SemCode = 930;
    src.Layer = 2;
    src.Text = "дорога";
    src.ExtraText = "x";
    src.Reserved = 77;
    src.Width = 6;
    src.Chars.resize(1);
    src.Chars[0].CharText = "5;3;";
    // Makes the copy number 1, one above the source.
    ws.map.ObjectCounter = 0;
    ws.map.CurrentObject = &src;
    VerticesToScreen(ws.view, src.Vertices, ws.map.PointList);

    // Pick vertex 0, drag the outline 10 px to the right and drop it there.
    const TXY w0 = src.Vertices[0];
    std::optional<ParallelSource> saved = ParallelFirstStep(ws.map);
    ASSERT_TRUE(saved.has_value());
    const TGn drop{ws.map.PointList[0].x + 10, ws.map.PointList[0].y};
    // Moves all entries of PointList by the step that brings entry 0 to the drop point. The object
    // itself is untouched until the second step.
    ASSERT_TRUE(ShiftOutline(ws.map.PointList, 0, drop));
    const TXY at = ScreenToWorld(ws, ws.map.PointList[0]);
    // The shift is the dropped pixel turned back into ground coordinates, less the vertex it was
    // picked at. Screen x runs along world Y, so 10 px to the right at 2 px per metre is 5 in Y
    // and 0 in X.
    TObj& copy = ParallelSecondStep(ws.map, *saved, at.X - w0.X, at.Y - w0.Y);

    ASSERT_EQ(copy.VertexCount(), 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.Vertices[i].X, src.Vertices[i].X);
        EXPECT_EQ(copy.Vertices[i].Y - src.Vertices[i].Y, 5.0) << i;  // 10 px at 2 px/m
    }
    EXPECT_EQ(src.Vertices, (TDn{{900, 100}, {880, 120}, {860, 150.5}}));
    EXPECT_EQ(copy.Number, 1);
    // The source's nodes 3 and 4 are not taken over: the shifted ends do not lie on them.
    EXPECT_EQ(copy.StartNode, -1);
    EXPECT_EQ(copy.EndNode, -1);
    EXPECT_EQ(copy.SemCode, 930);
    EXPECT_EQ(copy.Layer, 2);
    EXPECT_EQ(copy.Text, "дорога");
    EXPECT_EQ(copy.ExtraText, "x");
    EXPECT_EQ(copy.Reserved, 77);
    EXPECT_EQ(copy.Width, 6);
    EXPECT_EQ(copy.Chars, src.Chars);
    // Unlike a split, a parallel copy leaves the source current.
    EXPECT_EQ(ws.map.CurrentObject, &src);

    // The characteristics are the copy's own: changing or removing one side leaves the
    // other whole.
    copy.Chars[0].CharText = "7;";
    EXPECT_EQ(src.Chars[0].CharText, "5;3;");
    // Removes the source, which is the current object. The name src must not be used after this,
    // so the copy is reached through the list, where it is now the only entry.
    ASSERT_TRUE(RemoveObject(ws.map));
    EXPECT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(ws.map.ObjectList[0]->Chars[0].CharText, "7;");
}

TEST(Geometry, ParallelCopyFindsItsSourceByNumberWhenTheSourceIsGone) {
    Workspace ws = PixelWorkspace();
    TObj& src = AddObject(ws, KindLine, {{0, 0}, {10, 0}}, 5);
    ws.map.ObjectCounter = 5;
    ws.map.CurrentObject = &src;
    std::optional<ParallelSource> saved = ParallelFirstStep(ws.map);
    ASSERT_TRUE(saved.has_value());
    ASSERT_TRUE(RemoveObject(ws.map));
    // A different object with the number the source had. The second step can only find it by
    // number, since the object it was started from has left the list.
    TObj& same = AddObject(ws, KindLine, {{0, 9}, {10, 9}}, 5);
    TObj& copy = ParallelSecondStep(ws.map, *saved, 1, 1);
    // Removing number 5 did not lower the counter, so the copy gets 6 and no number is given
    // twice.
    EXPECT_EQ(copy.Number, 6);
    EXPECT_EQ(ws.map.CurrentObject, &same);

    ws.map.CurrentObject = nullptr;
    EXPECT_FALSE(ParallelFirstStep(ws.map).has_value());
}

TEST(Geometry, DraggedOutlineStaysInThePixelRange) {
    // Entry 1 goes from (10, 10) to (20, -5), a step of 10 and -15. For entry 0 that would pass
    // the largest int by 9, so its x stops at the limit while its y still moves in full.
    TNn pts = {{std::numeric_limits<int>::max() - 1, 0}, {10, 10}};
    ASSERT_TRUE(ShiftOutline(pts, 1, {20, -5}));
    EXPECT_EQ(pts[0], (TGn{std::numeric_limits<int>::max(), -15}));
    EXPECT_EQ(pts[1], (TGn{20, -5}));
}

TEST(Geometry, RotationKeepsDistancesFromThePivot) {
    Workspace ws = PixelWorkspace();
    // A closed square with sides of 100, whose fifth point is a copy of the pivot.
    TDn world = {{500, 500}, {500, 600}, {600, 600}, {600, 500}, {500, 500}};
    TNn screen;
    VerticesToScreen(ws.view, world, screen);
    const TDn before = world;
    // Turns by 0.3 radians around point 0. Point 1 lies due east of it, at an angle of pi / 2 from
    // north, and goes to pi / 2 + 0.3, where the cosine is about -0.2955: X becomes about 470.45.
    ASSERT_TRUE(RotatePoints(ws.view, world, screen, 0, 0.3));
    // The pivot and the closing copy that lies on it stay put.
    EXPECT_EQ(world[0], before[0]);
    EXPECT_EQ(world[4], before[4]);
    auto dist = [](const TXY& a, const TXY& b) { return std::hypot(a.X - b.X, a.Y - b.Y); };
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_NEAR(dist(world[i], world[0]), dist(before[i], before[0]), 1e-9);
        // For i = 3 this is the side back to the closing copy, so the ring is still closed.
        EXPECT_NEAR(dist(world[i], world[i + 1]), 100, 1e-9);  // sides keep their length
        EXPECT_EQ(screen[i], WorldToScreen(ws.view, world[i]));
    }
    // Turned from north toward east: the point due east of the pivot moves south of east.
    EXPECT_NEAR(world[1].X, 500 + 100 * std::cos(std::numbers::pi / 2 + 0.3), 1e-9);
    // Five points have the indexes 0 to 4, so 5 is no pivot.
    EXPECT_FALSE(RotatePoints(ws.view, world, screen, 5, 0.3));

    // Applied to the object through SetVertices: as many points as PointList has.
    TObj& o = FoundLine(ws, 3);
    EXPECT_TRUE(SetVertices(ws.map, world));
    // The points world[3] and world[4] are left over, and this is not taken as a failure.
    EXPECT_EQ(o.Vertices, (TDn{world[0], world[1], world[2]}));
}

TEST(Geometry, MoveObjectFollowsTheDraggedOutline) {
    Workspace ws = PixelWorkspace();
    ws.view.ViewScale = 2;
    TObj& o = FoundLine(ws, 3);
    // Taken from PointList, because at a scale of 2 the pixels are no longer the 10 * i that
    // Ground was given.
    TNn pixels = ws.map.PointList;
    // The drag left entry 1 on (60, 230); the drop press is 2 px further right.
    ASSERT_TRUE(ShiftOutline(ws.map.PointList, 1, {60, 230}));
    EXPECT_EQ(ws.map.PointList[1], (TGn{60, 230}));
    EXPECT_EQ(ws.map.PointList[0].x - pixels[0].x, 60 - pixels[1].x);
    // The object goes where the press puts entry 1, not where the drag left the outline. PointList
    // keeps the dragged position, hence the 2 px added to it below.
    ASSERT_TRUE(MoveObject(ws, 1, {62, 230}));
    ASSERT_EQ(o.VertexCount(), 3);
    for (size_t i = 0; i < 3; ++i) {
        const TGn p = {ws.map.PointList[i].x + 2, ws.map.PointList[i].y};
        EXPECT_EQ(WorldToScreen(ws.view, o.Vertices[i]), p) << i;
    }
    // Indexes past the end and below zero are both refused.
    EXPECT_FALSE(ShiftOutline(ws.map.PointList, 3, {0, 0}));
    EXPECT_FALSE(MoveObject(ws, -1, {0, 0}));
}

TEST(Geometry, CloseOpenAndDrawingOrder) {
    Workspace ws = PixelWorkspace();
    TObj& a = AddObject(ws, KindLine, {{0, 0}, {10, 0}, {10, 10}});
    TObj& b = AddObject(ws, KindLine, {{0, 0}, {5, 5}});
    TObj& c = AddObject(ws, KindLine, {{1, 1}, {6, 6}});
    ws.map.CurrentObject = &a;
    // Closing adds a copy of the first vertex and makes the line an area, from 3 vertices to 4.
    // Opening takes that copy off again and gives back the line.
    ASSERT_TRUE(CloseObject(ws.map));
    EXPECT_EQ(a.Kind, KindArea);
    EXPECT_EQ(a.Vertices.back(), a.Vertices.front());
    EXPECT_EQ(a.VertexCount(), 4);
    ASSERT_TRUE(OpenObject(ws.map));
    EXPECT_EQ(a.Kind, KindLine);
    EXPECT_EQ(a.VertexCount(), 3);

    auto order = [&ws] {
        std::vector<const TObj*> v;
        for (const auto& o : ws.map.ObjectList) v.push_back(o.get());
        return v;
    };
    // The front is the start of the list and the back its end. The other objects keep their order
    // among themselves.
    EXPECT_TRUE(MoveObjectToFront(ws.map, &c));
    EXPECT_EQ(order(), (std::vector<const TObj*>{&c, &a, &b}));
    EXPECT_TRUE(MoveObjectToBack(ws.map, &c));
    EXPECT_EQ(order(), (std::vector<const TObj*>{&a, &b, &c}));
    EXPECT_FALSE(MoveObjectToFront(ws.map, nullptr));

    // Nothing to close or open on an object without vertices.
    TObj& empty = AddObject(ws, KindLine, {});
    ws.map.CurrentObject = &empty;
    EXPECT_FALSE(CloseObject(ws.map));
    EXPECT_FALSE(OpenObject(ws.map));
    // A refused close must not have changed the kind already.
    EXPECT_EQ(empty.Kind, KindLine);
}

}  // namespace
}  // namespace travik
