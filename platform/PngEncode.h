// Writing PNG pictures on every core: the rows are cut into pieces of a fixed size, each
// piece filtered and deflated on its own thread, and the pieces joined into one zlib stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace travik {

// A picture of 32-bit words 0xAARRGGBB in native byte order (QImage's RGB32 and ARGB32),
// `BytesPerLine` bytes from one row to the next. The alpha byte is not written.
struct PngRgbPicture {
    int Width = 0;
    int Height = 0;
    const std::uint8_t* Bits = nullptr;
    std::ptrdiff_t BytesPerLine = 0;
};

// The PNG file (8-bit RGB, not interlaced) of `picture` at zlib's compression `level` 0-9
// (0 stores the rows as they are). `threads` 0 uses every core. The bytes depend on the
// picture and the level only, never on the number of threads. Throws TravikError when
// zlib fails or the picture is empty or too large for PNG.
std::string EncodePng(const PngRgbPicture& picture, int level, int threads = 0);

}  // namespace travik
