// The largest picture the program makes: a scanned sheet loaded as the drawing surface, or
// the picture a map's view asks for. Checked before anything is allocated, so that a small
// damaged file announcing a huge picture is refused with a plain reason instead of taking
// gigabytes of memory or failing as "damaged".
#pragma once

#include <cstdint>
#include <string>

namespace travik {

// A sheet of 1 x 1 m scanned at 600 dpi is about 14 000 x 14 000 pixels (196 million);
// QPainter's coordinates end at 32 767.
inline constexpr std::int64_t kMaxPicturePixels = 200'000'000;
inline constexpr std::int64_t kMaxPictureSide = 32'767;

// Empty when a width x height picture is within the limits; otherwise the reason, naming
// the size and the limit ("изображение 40000x40000 больше, чем может обработать программа: ...").
std::string PictureTooLarge(std::int64_t width, std::int64_t height);

}  // namespace travik
