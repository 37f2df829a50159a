// Point objects on the screen: the sign picture of a semantic code plotted pixel by pixel
// around the object's point.
#pragma once

#include <cstdint>

namespace travik {

class Canvas;
class PictureFile;
struct PictureRecord;

// Plots the picture with its anchor cell on (x, y), cells `scale` pixels apart: pixel k at
// (x + round(scale (X[k] - 3)), y + round(scale (Y[k] - 3))), halves to even, in the
// record's colour.
void PlotPicture(Canvas& canvas, const PictureRecord& picture, int x, int y, double scale);

// Draws the picture of `code` and answers 2 when the pictures hold one (even one of no
// pixels), 0 when they do not; the caller then draws its own fallback sign.
int DrawPictureSign(Canvas& canvas, const PictureFile& pictures, int x, int y, double scale,
                    std::int32_t code);

}  // namespace travik
