// Characteristics on the screen and on paper: the six arrangements of values around the
// anchor, laid on the screen axes or along the line to the end point, and the hit test.
#pragma once

#include "model/Obj.h"

namespace travik {

class Canvas;
struct Workspace;

// Draws the block in its font, never larger than fits between the anchor and the end
// point. erase draws texts and lines in white (painting the block out of a white map).
// Anchor and end go through WorldToScreen (the raster transform in RasterMode).
void DrawChars(Canvas& canvas, const Workspace& ws, const TChars& chars, bool erase);

// The paper drawing: anchor and end at x = [p (Y - YMin)], y = [p (XMax - X)] with p the
// printer's pixels per metre (never through the raster transform), and every layout unit
// [2 s factor] instead of the font size s.
void DrawCharsScaled(Canvas& canvas, const Workspace& ws, const TChars& chars, double factor,
                     double printerPixelsPerMetre);

// The characteristic of CurrentObject under the press: within 3 pixels of its anchor, or on
// the segment from its anchor to its end point. Makes it CurrentChars and gives its index;
// -1 (CurrentChars unchanged) when there is none or no current object.
int FindCharsAt(Workspace& ws, TGn press);

}  // namespace travik
