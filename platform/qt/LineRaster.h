// Thin solid lines written straight into 32-bit pixels: the end pixel of each line is left
// out, so a closed or joined outline touches every pixel once and drawing it again in
// not-xor restores the picture exactly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "platform/Canvas.h"

namespace travik {

// A 32-bit picture (0xAARRGGBB pixels, as QImage::Format_RGB32 and ARGB32 keep them).
// ClipTop and ClipBottom (excluded) limit the rows written: several threads can then draw
// the same picture each in its own band of rows. Every decision that depends on the
// picture's size (where far lines are cut, whether a fill is left to the painter) takes the
// whole picture, so a band gets exactly the pixels the whole drawing puts in its rows.
struct PixelBuffer {
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    int StrideWords = 0;  // pixels from one row to the next
    int ClipTop = 0;
    int ClipBottom = std::numeric_limits<int>::max();
    // Whether pixel (0, 0) lies on an odd column and row of the larger picture this one
    // shows part of: a line passing half way between two pixels takes the even one of
    // that picture, so the part shows the very pixels of the whole.
    int OddX = 0, OddY = 0;

    int Top() const { return std::max(ClipTop, 0); }
    int Bottom() const { return std::min(ClipBottom, Height); }  // excluded
};

// Copy writes `argb`; not-xor writes NOT(argb XOR pixel) in the colour bits and keeps the
// alpha byte as it is.
struct LineInk {
    std::uint32_t Argb = 0xFF000000;
    bool NotXor = false;
};

// The pixels from (x0, y0) towards (x1, y1), the start included and the end left out, cut
// to the buffer. A line of no length draws nothing.
void RasterLine(const PixelBuffer& buf, LineInk ink, int x0, int y0, int x1, int y1);

// Each segment of the polyline as RasterLine draws it.
void RasterPolyline(const PixelBuffer& buf, LineInk ink, std::span<const CanvasPoint> pts);

// A pen the rasterizer draws besides the plain thin line: wider than one pixel (a round
// dot of that diameter along the line, ends included, as a wide pen has round ends and
// joins), or one pixel wide with a dash pattern that runs on from segment to segment.
struct StyledStroke {
    int Width = 1;
    PenStyle Style = PenStyle::Solid;
    int PatternPos = 0;  // where the dash pattern stands; advanced by each line
};

// Whether RasterStyledLine draws this pen: copy mode only (a wide not-xor line would toggle
// its overlaps twice), widths up to 16.
bool RasterizesStyled(const CanvasPen& pen);

void RasterStyledLine(const PixelBuffer& buf, std::uint32_t argb, StyledStroke& stroke, int x0,
                      int y0, int x1, int y1);

// The ellipse inscribed in the box x1 <= x < x2, y1 <= y < y2: a one-pixel outline in
// `outline` and, when fill is given, the inside in *fill. Outline and inside never share a
// pixel, so a not-xor ellipse drawn twice restores the picture.
void RasterEllipse(const PixelBuffer& buf, LineInk outline, const LineInk* fill, int x1, int y1,
                   int x2, int y2);

// The inside of the polygon (closed back to its first point) by the odd-even rule, the same
// pixels as QPainter's non-antialiased fill: pixel (x, y) is inside when its centre lies
// inside, ties decided by the painter's fixed-point arithmetic. `pattern` is null for a
// solid fill, else eight rows of eight bits (bit x & 7 of row y & 7) telling which pixels
// the brush paints. Copy mode. False, drawing nothing, when a vertex lies outside the
// columns of the picture or far above or below it (the painter cuts such polygons at the
// edges by its own rules).
bool RasterPolygonFill(const PixelBuffer& buf, std::uint32_t argb, const std::uint8_t* pattern,
                       std::span<const CanvasPoint> pts);

}  // namespace travik
