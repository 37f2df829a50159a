/*
 * Checks a picture's size against the side and area limits and words the refusal.
 */
#include "platform/RasterLimits.h"

namespace travik {

std::string PictureTooLarge(std::int64_t width, std::int64_t height) {
    // Sides are tested before the area: 20000x10000 just passes, 20000x10001 does not.
    if (width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= kMaxPicturePixels)
        return {};
    return "изображение " + std::to_string(width) + "x" + std::to_string(height) +
           " больше, чем может обработать программа: не более " +
           std::to_string(kMaxPictureSide) + " точек по стороне и " +
           std::to_string(kMaxPicturePixels / 1'000'000) + " млн точек всего";
}

}  // namespace travik
