/*
 * Both public checks share one helper that tests sides and area against the caller's limits and
 * words the refusal.
 */
#include "platform/RasterLimits.h"

namespace travik {

namespace {

std::string TooLarge(std::int64_t width, std::int64_t height, std::int64_t side, std::int64_t pixels) {
    // Sides go first: huge ones never reach the multiplication, which could overflow 64 bits.
    if (width <= side && height <= side && width * height <= pixels) return {};
    return "изображение " + std::to_string(width) + "x" + std::to_string(height) +
           " больше, чем может обработать программа: не более " + std::to_string(side) +
           " точек по стороне и " + std::to_string(pixels / 1'000'000) + " млн точек всего";
}

}  // namespace

std::string PictureTooLarge(std::int64_t width, std::int64_t height) {
    return TooLarge(width, height, kMaxPictureSide, kMaxPicturePixels);
}

std::string SheetTooLarge(std::int64_t width, std::int64_t height) {
    // 20000x20000 passes here, while PictureTooLarge refuses its 400 million pixels.
    return TooLarge(width, height, kMaxSheetSide, kMaxSheetPixels);
}

}  // namespace travik
