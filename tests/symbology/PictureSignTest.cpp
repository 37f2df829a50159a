// Point objects drawn with their sign pictures, and the fallback circle.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"
#include "symbology/DrawObject.h"
#include "symbology/PictureSign.h"
#include "symbology/Pictures.h"
#include "symbology/Signs.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

using Line = std::vector<CanvasPoint>;

// The list must hold no more than the 225 pixels a record has room for: Count is narrowed to a
// byte and nothing here checks the length.
PictureRecord Picture(std::int32_t code, TColor color, std::vector<std::pair<int, int>> cells) {
    PictureRecord r;
    r.Code = code;
    r.Color = color;
    r.Count = static_cast<std::uint8_t>(cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
        r.X[k] = cells[k].first;
        r.Y[k] = cells[k].second;
    }
    return r;
}

std::vector<CanvasPoint> Pixels(const RecordingCanvas& c) {
    std::vector<CanvasPoint> out;
    for (const CanvasCall& call : c.Calls(CanvasOp::Pixel)) out.push_back(call.Points[0]);
    return out;
}

// A cell is drawn at anchor + (cell - 3) * scale, so cell 3 is the centre. At scale 1 cell -4
// lands at 50 - 7 = 43 and cell 10 at 50 + 7 = 57; at 1.5 cell 5 lands at 50 + 3 = 53.
TEST(PlotPicture, CellsAroundTheAnchorRoundedHalvesToEven) {
    struct Case {
        double scale;
        std::vector<std::pair<int, int>> cells;
        std::vector<CanvasPoint> pixels;
    };
    const Case cases[] = {
        {1, {{3, 3}}, {{50, 60}}},                        // the anchor cell falls on the point
        {1, {{-4, -4}, {10, 10}}, {{43, 53}, {57, 67}}},  // the grid spans 7 each way
        // 1.5 cells: -1.5 -> -2 and 1.5 -> 2; 2 cells -> 3, -3 -> -4.5 -> -4.
        {1.5, {{2, 3}, {4, 3}, {5, 1}}, {{48, 60}, {52, 60}, {53, 57}}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        PlotPicture(c, Picture(100, 0x0000FF, k.cells), 50, 60, k.scale);
        EXPECT_EQ(Pixels(c), k.pixels) << k.scale;
        for (const CanvasCall& p : c.Calls(CanvasOp::Pixel)) EXPECT_EQ(p.Color, 0x0000FFu);
    }
}

// In NotXor mode a pixel becomes a line one pixel long, from x to x + 1, because a line obeys the
// pen mode and a second drawing in that mode restores what was underneath. Cell (4, 3) at anchor
// (10, 10) gives (11, 10) to (12, 10).
TEST(PlotPicture, NotXorPixelsCanBeErased) {
    RecordingCanvas c;
    c.SetPenMode(PenMode::NotXor);
    PlotPicture(c, Picture(100, 0x00FF00, {{3, 3}, {4, 3}}), 10, 10, 1);
    EXPECT_TRUE(c.Calls(CanvasOp::Pixel).empty());
    std::vector<Line> lines;
    for (const CanvasCall& l : c.Calls(CanvasOp::Line)) {
        lines.push_back(l.Points);
        EXPECT_EQ(l.Pen, (CanvasPen{0x00FF00, 1, PenStyle::Solid, PenMode::NotXor}));
    }
    EXPECT_EQ(lines, (std::vector<Line>{{{10, 10}, {11, 10}}, {{11, 10}, {12, 10}}}));
}

class PointObjects : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs the tests of one fixture side by side: each gets a folder of its own.
        path_ = dir_.file("signs-points.ris");
        WritePicturesFile(path_,
                          {Picture(10, 0x0000FF, {{3, 3}, {3, 4}}),
                           Picture(10, 0x00FF00, {{9, 9}}),  // same code later: never drawn
                           Picture(20, 0x00FF00, {})},       // a picture of no pixels
                          false);
        pictures_.Load(path_);
        ws_.ScaleRange = 10;
        // With ViewScale 1 a vertex lands at pixel (Y - YMin, XMax - X), X being the vertical
        // axis: {980, 10} gives (10, 1000 - 980) = (10, 20).
        ws_.view.XMax = 1000;
        ws_.view.YMin = 0;
        ws_.view.YMax = 1000;
        ws_.view.ViewScale = 1;
    }

    // Sets ScaleRange before drawing, which replaces the value from SetUp, and records on a fresh
    // canvas so that calls of an earlier drawing are not counted.
    std::vector<CanvasCall> Draw(std::int32_t code, int range) {
        TObj o;
        o.Kind = KindPoint;
        o.SemCode = code;
        o.PenColor = 0x123456;
        o.Vertices = {{1000 - 20, 10}, {1000 - 40, 30}};  // pixels (10, 20) and (30, 40)
        ws_.ScaleRange = static_cast<std::uint8_t>(range);
        RecordingCanvas c;
        DrawObject(c, ws_, o, &pictures_);
        return c.Calls();
    }

    test::TempDir dir_;
    std::string path_;
    PictureFile pictures_;
    Workspace ws_;
};

// Two vertices times two cells give four pixels, the cells of the first vertex before those of the
// second. The colour 0x0000FF tells the first record of code 10 from the later one, which is
// 0x00FF00.
TEST_F(PointObjects, PictureAtEveryVertexTheFirstRecordOfItsCode) {
    for (int range : {5, 10}) {
        const auto calls = Draw(10, range);
        ASSERT_EQ(calls.size(), 4u);
        std::vector<CanvasPoint> at;
        for (const CanvasCall& c : calls) {
            EXPECT_EQ(c.Op, CanvasOp::Pixel);
            EXPECT_EQ(c.Color, 0x0000FFu);
            at.push_back(c.Points[0]);
        }
        EXPECT_EQ(at, (std::vector<CanvasPoint>{{10, 20}, {10, 21}, {30, 40}, {30, 41}}));
    }
}

// Code 20 has a record with Count 0, while code 30 has no record at all. The second case gives one
// circle per vertex, in the object's own pen colour.
TEST_F(PointObjects, FallbackCircleOnlyWithoutAPicture) {
    // A picture of no pixels is still a picture: nothing drawn, no circle.
    EXPECT_TRUE(Draw(20, 10).empty());
    const auto calls = Draw(30, 10);
    ASSERT_EQ(calls.size(), 2u);
    for (const CanvasCall& c : calls) {
        EXPECT_EQ(c.Op, CanvasOp::Polyline);
        EXPECT_EQ(c.Pen.Color, 0x123456u);
    }
    const auto ring = SmallCirclePoints(10, 20);
    EXPECT_EQ(calls[0].Points, Line(ring.begin(), ring.end()));
}

}  // namespace
}  // namespace travik
