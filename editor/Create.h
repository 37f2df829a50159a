// The pure pieces of digitizing: completing a rectangle from three presses, reading a
// contour elevation as typed, and the length and area texts shown once an
// object is made.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/Tool.h"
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

// The pieces that digitizing and composing from pickets share.
// A point collected at `pixel` and `world`, counted: the two buffers of the click state are
// cut to the count first, whatever another row left in them.
void AppendClickPoint(ClickState& click, PressCount& presses, TGn pixel, const TXY& world);
// The node buttons of digitizing raised, the first disabled, both modes off.
void RaiseNodeButtons(ToolContext& ctx);
// The rubber lines left on the picture while the first `count` points of ClickPixels were
// collected, the last one from the last point to `rubberTo`, drawn again and so removed.
void EraseDigitizedOutline(ToolContext& ctx, int count, TGn rubberTo);
// The object just made, drawn in its sign.
void PaintNewObject(ToolContext& ctx, TObj& obj);
// The pen of digitizing's rubber lines: one pixel, solid, in not-XOR, so that drawing a line
// again takes it away.
void SetRubberPen(Canvas& canvas);
// The length and area of an object just made, on panel 5.
void ShowLengthAndArea(ToolContext& ctx, const TObj& obj);
// The elevation of a contour: asked again while the answer is not a number; nullopt when
// the operator cancels, which gives up the contour.
std::optional<double> AskContourElevation(EditorDialogs& dialogs);
// An input box whose answer must be storable in the map's files: text that cp1251 cannot
// hold is refused with a message and asked for again. nullopt when cancelled.
std::optional<std::string> AskStorableText(EditorDialogs& dialogs, const std::string& caption,
                                           const std::string& prompt,
                                           const std::string& defaultText);

// What the prompt says when tracing found no line between two points.
inline constexpr const char* kTraceMissed = "Линия на растре не найдена: участок проведён по прямой.";

}  // namespace travik
