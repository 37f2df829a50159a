// How an object is drawn: its pen and its brush. The map file stores these five fields
// with every object; the classifier entry chosen last gives them to the objects digitized
// next, and "Изменить объект" copies them between an object and the current choice.
#pragma once

#include <cstdint>

namespace travik {

// A colour as the map's files store it: 0x00BBGGRR, red in the low byte.
using TColor = std::uint32_t;

struct ObjectStyle {
    TColor PenColor = 0;
    std::uint8_t PenStyle = 0;
    std::int32_t PenWidth = 1;
    std::uint8_t BrushStyle = 0;
    TColor BrushColor = 0;
    bool operator==(const ObjectStyle&) const = default;
};

}  // namespace travik
