// Screen drawing of one map object: its vertices through the view transform, its pen and
// brush, and the choice between a plain outline, a conventional sign, a figure or a picture.
#pragma once

#include <cstdint>
#include <span>

#include "model/Obj.h"

namespace travik {

class Canvas;
class PictureFile;
struct Workspace;

// What an object is drawn with, chosen by scale range, kind and semantic code (figures are
// decided before this, by Figure).
enum class SignRoutine {
    None,              // not drawn
    Picture,           // point: the sign picture at every vertex, or the fallback circle
    PlainPolyline,     // every segment
    SkippingPolyline,  // every segment without a negative x at either end
    Area,              // filled polygon when closed, else the skipping outline
    CrossTicks,
    SideTicks,
    VertexCircles,
    CircleChain,
    CodeMarked,
    FirstSegment,
    EndBar,
    Arrow,
    CentreCross,
};

// The dispatch table of one range (5 or 10; any other range gives None).
SignRoutine ChooseSign(int scaleRange, int kind, int semCode);

// Working memory of the object drawing, kept by a caller that draws many objects (the full
// redraw) so that the screen points of each object go into the same buffer and drawing a
// map allocates nothing per object.
struct DrawScratch {
    TNn Points;
};

// Draws obj on canvas with the rules of ws.ScaleRange (10: 1:10 000 and smaller scales,
// 5: 1:500 to 1:5000; any other value draws nothing), then its characteristics when
// CharsVisible is on. The vertices go through WorldToScreen, or through GroundToRaster
// while RasterMode is on. The pen mode is left as the caller set it, so the same call
// erases (not-xor) and draws (copy). pictures may be null: point objects then show the
// fallback circle.
//
// obj itself may change: a circle or arc figure with more than three vertices is cut to
// three, and range 10 raises a PenWidth of 0 to 1.
//
// With `sign` false the pen and brush are set and the characteristics drawn as above, but
// the sign itself is left out: for a canvas that writes only pixels the sign cannot reach
// (see ObjectPixelReach), where the characteristics' texts may still fall.
void DrawObject(Canvas& canvas, const Workspace& ws, TObj& obj, const PictureFile* pictures,
                DrawScratch& scratch, bool sign = true);

// The changes to obj that DrawObject makes, alone: after it, drawing obj only reads it.
void PrepareObjectForDrawing(const Workspace& ws, TObj& obj);

// Where drawing an object can change pixels, found cheaply from its screen points (those
// VerticesToScreen gives, after PrepareObjectForDrawing) without drawing it: a box holding
// every pixel its sign can write, with room for the pen's width and the marks, ticks,
// circles and pictures placed beside the points. Unbounded where no such box is cheap to
// know: figures (the circle through three points can be far larger than they are). Nothing
// when drawing the object does nothing at all, not even to the canvas's pen and brush.
// The characteristics' texts are not in the box: Chars tells that they are drawn too, and
// a canvas the box misses then draws the object without its sign. A code-marked line with
// shown characteristics is Unbounded: its filled dots leave a black brush, which a frame of
// its characteristics then takes.
struct PixelReach {
    enum Kind : std::uint8_t { Nothing, Box, Unbounded };
    Kind What = Unbounded;
    bool Chars = false;
    std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // inclusive
};
PixelReach ObjectPixelReach(const Workspace& ws, const TObj& obj, std::span<const TGn> screen,
                            const PictureFile* pictures);

// The same with a scratch buffer of its own, for callers that draw a single object.
void DrawObject(Canvas& canvas, const Workspace& ws, TObj& obj, const PictureFile* pictures);

}  // namespace travik
