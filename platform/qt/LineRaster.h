// Thin solid lines written straight into 32-bit pixels: the end pixel of each line is left
// out, so a closed or joined outline touches every pixel once and drawing it again in
// not-xor restores the picture exactly.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Canvas.h"

namespace travik {

// A 32-bit picture (0xAARRGGBB pixels, as QImage::Format_RGB32 and ARGB32 keep them).
struct PixelBuffer {
    std::uint32_t* Bits = nullptr;
    int Width = 0;
    int Height = 0;
    int StrideWords = 0;  // pixels from one row to the next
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

}  // namespace travik
