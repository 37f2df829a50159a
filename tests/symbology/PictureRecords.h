// A sign picture record made of its code, colour and pixel offsets, for the tests that
// write, read and store pictures.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "symbology/Pictures.h"

namespace travik::test {

inline PictureRecord Picture(std::int32_t code, std::vector<std::pair<int, int>> pixels,
                             TColor color = 0xFF0000) {
    PictureRecord r;
    r.Code = code;
    r.Color = color;
    for (auto [x, y] : pixels) {
        r.X[r.Count] = x;
        r.Y[r.Count] = y;
        ++r.Count;
    }
    return r;
}

}  // namespace travik::test
