// Vectorized lines into the map as one step, and the elevations of the contours a line
// crosses.
#include <gtest/gtest.h>

#include "geodesy/RasterTransform.h"
#include "model/MapDocument.h"
#include "model/Objects.h"
#include "vectorize/MapLines.h"

namespace travik {
namespace {

// A scan of half a metre a pixel, its top-left pixel at X 6 000 100, Y 7 400 000, turned a
// little.
OrientationRecord Oriented() {
    OrientationRecord r;
    r.PixelSize = 0.5;
    r.StretchX = r.StretchY = 1;
    r.MeanX = 6000100;
    r.MeanY = 7400000;
    r.CorrA = 0.001;
    r.CorrB = 0.01;
    return r;
}

TEST(AddVectorLines, LinesBecomeObjectsThroughTheOrientationInOneStep) {
    Workspace ws;
    ws.view.Orientation = Oriented();
    MapDocument doc(ws.map);
    CreateObjectFromPoints(ws, {{1, 1}, {2, 2}});  // an object there before
    ws.map.ObjectCounter = 41;
    const std::vector<VectorLine> lines = {
        {{10, 20}, {30.5, 40.25}, {50, 20}}, {{0, 0}}, {{100, 5}, {200, 5}}};
    VectorLineObjects as;
    as.Code = 2130;
    as.Layer = 3;
    as.Style.PenColor = 0x2A5A9A;
    as.Style.PenWidth = 0;
    const auto added = AddVectorLines(ws, lines, as);
    ASSERT_EQ(added.size(), 2u);  // a line of one point is no line
    ASSERT_EQ(ws.map.ObjectList.size(), 3u);
    EXPECT_EQ(added[0]->Number, 42);
    EXPECT_EQ(added[1]->Number, 43);
    for (TObj* o : added) {
        EXPECT_EQ(o->Kind, KindLine);
        EXPECT_EQ(o->SemCode, 2130);
        EXPECT_EQ(o->Layer, 3);
        EXPECT_EQ(o->PenColor, 0x2A5A9Au);
        EXPECT_EQ(o->PenWidth, 1);
    }
    ASSERT_EQ(added[0]->Vertices.size(), 3u);
    const GroundPoint g = RasterToGroundAt(ws.view.Orientation, 30.5, 40.25);
    EXPECT_DOUBLE_EQ(added[0]->Vertices[1].X, g.X);
    EXPECT_DOUBLE_EQ(added[0]->Vertices[1].Y, g.Y);
    // Back through the orientation, the vertex lands on the raster pixel it came from.
    const RasterPixel px =
        GroundToRaster(ws.view.Orientation, added[1]->Vertices[1].X, added[1]->Vertices[1].Y);
    EXPECT_EQ(px.Column, 200);
    EXPECT_EQ(px.Row, 5);
    // One step, undone whole.
    EXPECT_EQ(doc.UndoName(), "Векторизовать слой");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(ws.map.ObjectList.size(), 1u);
    EXPECT_EQ(ws.map.ObjectCounter, 41);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(ws.map.ObjectList.size(), 3u);
}

TEST(AddVectorLines, AnEmptyMapNumbersFromZeroAndNoOrientationAddsNothing) {
    Workspace ws;
    ws.map.ObjectCounter = 17;
    EXPECT_TRUE(AddVectorLines(ws, {{{1, 1}, {5, 5}}}, {}).empty());
    EXPECT_TRUE(ws.map.ObjectList.empty());
    ws.view.Orientation = Oriented();
    const auto added = AddVectorLines(ws, {{{1, 1}, {5, 5}}}, {});
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->Number, 0);
}

TEST(ContourElevations, EachContourCrossedGetsTheNextElevationInOneStep) {
    Workspace ws;
    MapDocument doc(ws.map);
    const auto line = [&](int code, std::uint8_t kind, TDn v) -> TObj& {
        ws.sel.CurrentSemCode = code;
        ws.sel.CurrentKind = kind;
        return CreateObjectFromPoints(ws, v);
    };
    // Contours running east-west at X = 100, 110, 120 (listed out of order), a road among
    // them, a contour the segment misses and one it crosses twice (a bend).
    TObj& c110 = line(2130, KindLine, {{110, 0}, {110, 100}});
    TObj& c100 = line(2131, KindLine, {{100, 0}, {100, 100}});
    TObj& road = line(610, KindLine, {{105, 0}, {105, 100}});
    TObj& bend = line(2132, KindLine, {{125, 0}, {125, 60}, {135, 60}, {135, 0}});
    TObj& far = line(2130, KindLine, {{200, 0}, {200, 100}});
    TObj& c120 = line(2130, KindLine, {{120, 0}, {120, 100}});
    c120.Elevation = 7;
    const auto isContour = [](std::int32_t code) { return code >= 2130 && code <= 2134; };
    // From south to north across them, the first 150 m and 2.5 m up each time.
    auto crossings = ContourElevations(ws.map, {95, 50}, {140, 50}, 150, 2.5, isContour);
    ASSERT_EQ(crossings.size(), 4u);
    EXPECT_EQ(crossings[0].Contour, &c100);
    EXPECT_EQ(crossings[1].Contour, &c110);
    EXPECT_EQ(crossings[2].Contour, &c120);
    EXPECT_EQ(crossings[3].Contour, &bend);
    EXPECT_DOUBLE_EQ(crossings[3].Elevation, 157.5);
    // Drawn the other way with a negative interval: going down from the north.
    crossings = ContourElevations(ws.map, {140, 50}, {95, 50}, 157.5, -2.5, isContour);
    ASSERT_EQ(crossings.size(), 4u);
    EXPECT_EQ(crossings[0].Contour, &bend);
    EXPECT_EQ(crossings[3].Contour, &c100);
    EXPECT_DOUBLE_EQ(crossings[3].Elevation, 150);
    EXPECT_EQ(ApplyContourElevations(ws.map, crossings), 4);
    EXPECT_DOUBLE_EQ(c100.Elevation, 150);
    EXPECT_DOUBLE_EQ(c110.Elevation, 152.5);
    EXPECT_DOUBLE_EQ(c120.Elevation, 155);
    EXPECT_DOUBLE_EQ(bend.Elevation, 157.5);
    EXPECT_DOUBLE_EQ(road.Elevation, 0);
    EXPECT_DOUBLE_EQ(far.Elevation, 0);
    EXPECT_EQ(doc.UndoName(), "Отметки горизонталей");
    ASSERT_TRUE(doc.Undo());
    EXPECT_DOUBLE_EQ(c100.Elevation, 0);
    EXPECT_DOUBLE_EQ(c120.Elevation, 7);
    EXPECT_EQ(doc.UndoName(), "");
}

}  // namespace
}  // namespace travik
