// Small pieces shared by the editing operations: picking a vertex of the current object
// under a press, the vertex marks and the pen toggle, drawing or erasing an object on the
// picture, and reading a real number typed into an input box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Obj.h"
#include "model/Workspace.h"
#include "platform/Canvas.h"

namespace travik {

class PictureFile;

inline constexpr TColor kMarkRed = 0x000000FF;
inline constexpr TColor kMarkYellow = 0x0000FFFF;
inline constexpr TColor kFeedbackBlue = 0x00FF0000;
inline constexpr TColor kWhite = 0x00FFFFFF;

inline constexpr const char* kNoVertex = "Точка не найдена";

// Whether i indexes a list of `size` elements.
inline bool IsIndex(int i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }

// The vertex of `pixels` under the press (less than 3 pixels away on each axis): the first
// one in vertex order, or the last one (the vertex-move pick). -1 when none is.
int PickFirstVertex(const TNn& pixels, const TGn& press);
int PickLastVertex(const TNn& pixels, const TGn& press);

// The segment from `from` that a tool's rubber line leaves on the picture, with the pen
// every mouse move sets for it (one pixel, blue, not-xor): the rubber line is shown as the
// mouse last left it, ending at `shown`; a point pressed elsewhere (one no move came
// before, or a vertex snapped to) lays it again to end on `to`, so that the lines the tool
// takes off at its end are the ones on the picture.
void LayRubberSegment(Canvas& canvas, TGn from, TGn shown, TGn to);

// A circle of radius r pixels around p, outlined with the canvas's pen and not filled.
void MarkPixel(Canvas& canvas, const TGn& p, int r);
// DrawVertexMarks: every vertex of obj marked with a circle of radius r around its pixel.
void DrawVertexMarks(Canvas& canvas, const ViewState& view, const TObj& obj, int r = 2);
// Every pixel of `pixels` marked with a circle of radius r.
void MarkPixels(Canvas& canvas, const TNn& pixels, int r);

// The pen turns yellow when it is red and red otherwise, so that new marks stand out
// against the ones left by the previous operation.
void TogglePenColor(Canvas& canvas);

// The outline of an object being dragged or turned: the polyline through `pixels` in
// not-xor with a blue pen one pixel wide, so that drawing it again takes it away. The
// canvas's pen and brush are left as they were.
void DrawDragOutline(Canvas& canvas, const TNn& pixels);

// The object drawn in its sign in copy mode, or erased: drawn in its sign and then again
// in not-xor, which takes it away whatever colour it was showing in. The pen mode is back
// to copy afterwards. Nothing without a canvas.
void PaintObject(Canvas* canvas, const Workspace& ws, TObj& obj, const PictureFile* pictures);
void EraseObject(Canvas* canvas, const Workspace& ws, TObj& obj, const PictureFile* pictures);

// A real number as the operator types it: optional blanks around it, an optional sign,
// digits with a point (never a comma) before the fraction, an optional exponent. Nothing
// else is accepted (no infinities, no hexadecimal, no trailing text).
std::optional<double> ParseReal(std::string_view text);

}  // namespace travik
