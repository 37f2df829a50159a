// The pure pieces of digitizing: completing a rectangle from three presses, reading a
// contour elevation as typed, and the length and area texts shown once an
// object is made.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Measure.h"
#include "model/Obj.h"
#include "symbology/SemCodes.h"

namespace travik {
class Canvas;
}

namespace travik {

// A circle of radius r pixels around p with the canvas's pen, not filled.
void MarkCircle(Canvas& canvas, TGn p, int r);

// The rectangle (or parallelogram) from the first three collected points P0, P1, P2: the
// points become P0, P1, P2', P3 and a fifth slot for the closing vertex (a copy of P0).
// When the third press is nearer to P1 than the side P0P1 is long, the result is the
// rectangle on P0P1 whose width is |P1P2|, turned towards the third press; otherwise it is
// the parallelogram P0, P1, P2, P0 + (P2 - P1). Missing points read as (0, 0).
void CompleteRectangle(TDn& points);

// How far, in pixels each way, the last press of an area may lie from its first and still
// be the press that closes the ring.
inline constexpr int kRingCloseReach = 6;

// Closes the outline of an area from its collected points and their pixels: a last press on
// or near the first point is that point again, exactly; any other last press is a vertex of
// the area, and a copy of the first point follows it.
void CloseAreaRing(TDn& points, const std::vector<TGn>& pixels);

// v with `decimals` decimals, padded on the left with blanks to at least `width` characters.
std::string Fixed(double v, int width, int decimals);

// "Длина= ... м.", or for an area with an area "Площадь=... га. Периметр=... м.".
std::string LengthAreaText(const Measurement& m);

// What the prompt says when tracing found no line between two points.
inline constexpr const char* kTraceMissed = "Линия на растре не найдена: участок проведён по прямой.";

}  // namespace travik
