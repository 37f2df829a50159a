// The largest picture the program makes: a picture loaded whole in 32 bits, or the picture
// a map's view asks for; and the largest scanned sheet it loads. Checked before anything is allocated, so that a small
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

// A scanned sheet is never held whole in 32 bits: it is kept in its compact form (about a
// byte a pixel or less) and shown a window at a time. A sheet of 1 x 1.4 m at 600 dpi is
// some 19 300 pixels a side; side lengths end at 65 535 where sheet formats and the
// decoder's own limit do.
inline constexpr std::int64_t kMaxSheetPixels = 1'000'000'000;
inline constexpr std::int64_t kMaxSheetSide = 65'535;

// The same for a scanned sheet, with its limits.
std::string SheetTooLarge(std::int64_t width, std::int64_t height);

}  // namespace travik
