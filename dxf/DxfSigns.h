// The conventional signs of line objects in the drawing, written segment by segment:
// ticks, arrows, bars, circles, wedges, fences and dashes along each segment.
#pragma once

#include <cstdint>

#include "dxf/DxfEntities.h"

namespace travik {

// Whether `code` has a sign of its own per segment (instead of the plain line).
bool HasSegmentSign(std::int32_t code);

// The sign of `code` for the segment from a to b. A segment whose ends coincide has no
// direction and gets nothing.
void WriteSegmentSign(DxfContext& c, std::int32_t code, TGn a, TGn b);

// Ticks of 12 and 6 alternating every 10 units to the right of the direction of travel.
void WriteTickSign(DxfContext& c, TGn a, TGn b);

}  // namespace travik
