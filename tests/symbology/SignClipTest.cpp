// Signs whose marks are walked along a line lay only the marks that can show: a vertex far
// off the picture or the page costs no more than one on it, and what shows is unchanged.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"
#include "symbology/PrintPatterns.h"
#include "symbology/Signs.h"

namespace travik {
namespace {

using Pts = std::vector<TGn>;
using Draw = std::function<void(Canvas&, const Pts&)>;

constexpr PixelArea kPicture{0, 0, 800, 600};

struct SignCase {
    std::string name;
    Draw draw;
    bool polylinesShow = true;  // false: the line's pieces between marks are not compared
};

// Calls with a point on the picture: what the picture shows of a drawing, near enough.
std::vector<CanvasCall> Showing(const RecordingCanvas& c, bool polylines) {
    std::vector<CanvasCall> out;
    for (const CanvasCall& call : c.Calls()) {
        if (!polylines && call.Op == CanvasOp::Polyline && call.Points.size() != 9) continue;
        for (const CanvasPoint& p : call.Points)
            if (p.x >= kPicture.Left && p.x < kPicture.Right && p.y >= kPicture.Top &&
                p.y < kPicture.Bottom) {
                out.push_back(call);
                break;
            }
    }
    return out;
}

std::vector<SignCase> Cases() {
    const double unit = 10, factor = 1.5;
    return {
        {"CrossTicks", [](Canvas& c, const Pts& v) { DrawCrossTickLine(c, v); }},
        {"SideTicks", [](Canvas& c, const Pts& v) { DrawSideTickLine(c, v); }},
        {"CircleChain2410", [](Canvas& c, const Pts& v) { DrawCircleChain(c, v, 2410); }},
        {"CircleChain2560", [](Canvas& c, const Pts& v) { DrawCircleChain(c, v, 2560); }},
        {"CodeMarked3861", [](Canvas& c, const Pts& v) { DrawCodeMarkedLine(c, v, 3861); }},
        {"CodeMarked3970", [](Canvas& c, const Pts& v) { DrawCodeMarkedLine(c, v, 3970); }},
        {"CodeMarked4740", [](Canvas& c, const Pts& v) { DrawCodeMarkedLine(c, v, 4740); }},
        {"PrintDashes", [=](Canvas& c, const Pts& v) { DrawDashPattern(c, v, 2 * unit, unit); }},
        {"PrintTicks", [=](Canvas& c, const Pts& v) { DrawTickPattern(c, v, unit); }},
        {"PrintCodeMarks3970",
         [=](Canvas& c, const Pts& v) { DrawCodeMarkPattern(c, v, 3970, unit, 3); }},
        {"PrintCodeMarks4741",
         [=](Canvas& c, const Pts& v) { DrawCodeMarkPattern(c, v, 4741, unit, 3); }},
        {"PrintMarks2541", [=](Canvas& c, const Pts& v) { DrawMarkPattern(c, v, 2541, factor, 8); }},
        {"PrintMarks4763", [=](Canvas& c, const Pts& v) { DrawMarkPattern(c, v, 4763, factor, 8); }},
        {"PrintBrokenLine",
         [=](Canvas& c, const Pts& v) { DrawBrokenMarkLine(c, v, factor, 20); }, false},
        {"PrintCrossTicks",
         [=](Canvas& c, const Pts& v) { DrawPrintCrossTicks(c, v, 10 * factor, 2.5 * factor, 10); }},
        {"PrintSideTicks",
         [=](Canvas& c, const Pts& v) { DrawPrintSideTicks(c, v, 6 * factor, 3 * factor, 6); }},
    };
}

// Lines that cross the picture from well off it, leave it for far away, or pass it by.
const Pts kLines[] = {
    {{400, -50000}, {430, 50000}},
    {{100, 100}, {300, 200}, {90000, 70000}, {500, 580}},
    {{30, 5}, {60000, 5}},
    {{900, -40000}, {950, 40000}},
};

TEST(SignClip, MarksOffThePictureAreNotMadeAndTheShownOnesStay) {
    for (const SignCase& k : Cases()) {
        for (std::size_t i = 0; i < std::size(kLines); ++i) {
            RecordingCanvas whole, clipped;
            clipped.SetWrittenArea(kPicture);
            k.draw(whole, kLines[i]);
            k.draw(clipped, kLines[i]);
            EXPECT_EQ(Showing(clipped, k.polylinesShow), Showing(whole, k.polylinesShow))
                << k.name << " line " << i;
            // The picture holds a few hundred marks of any sign; the whole lines thousands.
            EXPECT_LT(clipped.Calls().size(), 1500u) << k.name << " line " << i;
            EXPECT_GT(whole.Calls().size(), 3 * clipped.Calls().size() / 2)
                << k.name << " line " << i;
        }
    }
}

TEST(SignClip, AVertexAtTheEndOfThePixelRangeCostsNoMoreThanOneOnThePicture) {
    // On the screen such a vertex comes from a coordinate far off the sheet (1e214 m,
    // say): it is clamped to the pixel range, and the walk along the segment to it would
    // lay hundreds of millions of marks.
    const Pts far{{200, 300}, {INT32_MAX, INT32_MAX}, {500, 100}};
    for (const SignCase& k : Cases()) {
        RecordingCanvas c;
        c.SetWrittenArea(kPicture);
        k.draw(c, far);
        EXPECT_LT(c.Calls().size(), 1500u) << k.name;
        EXPECT_FALSE(Showing(c, true).empty()) << k.name;
    }
}

TEST(SignClip, APenWiderThanAnyDeviceDrawsReachesNoFartherThanTheWidestPen) {
    // A damaged map can give an object a pen of a billion pixels: the marks' reach would
    // take in the whole segment to the far vertex again.
    const Pts far{{200, 300}, {INT32_MAX, INT32_MAX}, {500, 100}};
    for (const int width : {INT32_MAX, 1660944385, INT32_MIN, -kWidestPen - 1}) {
        for (const SignCase& k : Cases()) {
            RecordingCanvas c;
            c.SetWrittenArea(kPicture);
            c.SetPenWidth(width);
            ASSERT_EQ(std::abs(c.Pen().Width), kWidestPen) << width;
            k.draw(c, far);
            // The picture widened by the widest pen on each side: some 10^5 pixels of each
            // segment, a few tens of thousands of marks at most.
            EXPECT_LT(c.Calls().size(), 60000u) << k.name << " pen " << width;
            EXPECT_FALSE(Showing(c, true).empty()) << k.name << " pen " << width;
        }
    }
    CanvasPen pen;
    pen.Width = INT32_MAX;
    RecordingCanvas c;
    c.SetPen(pen);
    EXPECT_EQ(c.Pen().Width, kWidestPen);
    c.SetPenWidth(kWidestPen - 1);
    EXPECT_EQ(c.Pen().Width, kWidestPen - 1);
}

}  // namespace
}  // namespace travik
