// Rounding of computed positions to whole pixels: nearest integer, halves to even, and
// never undefined for values that do not fit an int.
#pragma once

#include <cmath>
#include <limits>

namespace travik {

// Nearest integer with ties to even (the default floating rounding mode). Values beyond
// the int range are clamped and NaN gives 0, so a far-away or degenerate ground point
// still yields a defined pixel instead of undefined behaviour.
inline int RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace travik
