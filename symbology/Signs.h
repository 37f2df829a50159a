// The conventional signs on the screen: the routines that draw a line or area in its sign
// (ticks, circles, dots, arrows, crosses, fills) and the two figures, in screen pixels.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "model/Obj.h"
#include "platform/Canvas.h"

namespace travik {

// Every routine draws with the pen and brush the caller has set (DrawCodeMarkedLine also
// sets the brush). "Skipped" segments are those with a negative x at either end: they are
// off the left of the picture and are left out whole.

// Centre of the circle through the first three points, rounded to whole pixels; none when
// the three lie on one line or repeat a point (there is no circle then).
std::optional<TGn> CircleCentre(std::span<const TGn> v);

// Circle (full outline) and arc (counter-clockwise from the radius through point 2 to the
// radius through point 0) through the first three points. Without a circle through them
// they draw the polyline through the three points, so the object stays visible.
void DrawCircleFigure(Canvas& canvas, std::span<const TGn> v);
void DrawArcFigure(Canvas& canvas, std::span<const TGn> v);

// Every segment, one polyline call.
void DrawPlainPolyline(Canvas& canvas, std::span<const TGn> v);
// Every segment that is not skipped, one polyline call per unbroken run.
void DrawSkippingPolyline(Canvas& canvas, std::span<const TGn> v);

// The first segment only; the first segment with an 8-pixel bar across its end; the first
// segment with an open arrowhead at its end. Fewer than two points draw nothing.
void DrawFirstSegment(Canvas& canvas, std::span<const TGn> v);
void DrawEndBarSegment(Canvas& canvas, std::span<const TGn> v);
void DrawArrowSegment(Canvas& canvas, std::span<const TGn> v);

// Polyline with 5-pixel cross ticks centred on it every 10 pixels from each segment start.
void DrawCrossTickLine(Canvas& canvas, std::span<const TGn> v);
// Polyline with 3-pixel ticks on the right of the direction of digitizing, at 3, 9, 15, ...
// pixels from each segment start.
void DrawSideTickLine(Canvas& canvas, std::span<const TGn> v);
// No line: small circles every 8 pixels (2410), or dots and small circles alternating every
// 6 pixels (2560); other codes draw nothing.
void DrawCircleChain(Canvas& canvas, std::span<const TGn> v, int code);
// The rows of circles, dots and filled dots of the codes 3861, 3862, 3970, 3971 and 4740 to
// 4743; other codes draw nothing (CodeMarkedLineDraws tells which).
void DrawCodeMarkedLine(Canvas& canvas, std::span<const TGn> v, int code);
bool CodeMarkedLineDraws(int code);
// Small circles at every vertex and 10-pixel stubs at both ends of every segment; codes
// 1152 and 1154 are arrows instead.
void DrawVertexCircleLine(Canvas& canvas, std::span<const TGn> v, int code);
// Polyline (not skipped segments) with a small cross at the mean of its vertices.
void DrawLineWithCentreCross(Canvas& canvas, std::span<const TGn> v);

// Fills the area when its last point has the x of its first (only x is compared) and
// answers whether it did; a vertex with a negative x is replaced by the one before it.
bool FillClosedArea(Canvas& canvas, std::span<const TGn> v);

// One pixel of the given colour. In copy mode it is the canvas's pixel operation; in
// not-xor mode it is a one-pixel line of that colour, so that drawing an object a second
// time in not-xor (the editor's erase) removes its dots and pictures as well.
void PlotPixel(Canvas& canvas, int x, int y, TColor color);

// A small circle: the outline of the circle inscribed in the square (x-2, y-2)..(x+2, y+2)
// (right and bottom edges excluded), the ring of 8 pixels around the 2 x 2 pixels at
// (x-1..x, y-1..y). It is drawn as one closed polyline through those pixels rather than as
// an arc: the same pixels, each once (so not-xor erases it), at the cost of a line instead
// of a curve, which matters for the thousands of circles of a circle chain.
std::array<CanvasPoint, 9> SmallCirclePoints(int x, int y);
void DrawSmallCircle(Canvas& canvas, int x, int y);

}  // namespace travik
