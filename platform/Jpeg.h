// JPEG raster sheets decoded through libjpeg straight into a buffer the caller owns, so a
// picture of tens of megapixels is held in memory exactly once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace travik {

// How decoded pixels are laid out in memory.
enum class PixelLayout {
    Rgb888,  // 3 bytes per pixel: R, G, B (QImage::Format_RGB888)
    Rgb32,   // one 32-bit word 0xFFRRGGBB per pixel in host order (QImage::Format_RGB32)
};

int BytesPerPixel(PixelLayout layout);

struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;  // in the file: 1 grey, 3 colour, 4 CMYK or YCCK
    int warnings = 0;    // recoverable faults while decoding (such as a truncated file)
    // Rows decoded from the file's own data: the height, unless the file ends early; the
    // rows below are then grey. Set by DecodeJpeg only.
    int rowsRead = 0;
};

// Where the decoded rows go: row y starts at pixels + y * stride.
struct JpegTarget {
    std::uint8_t* pixels = nullptr;
    std::size_t stride = 0;
};

// True when the bytes start with the JPEG start-of-image marker.
bool LooksLikeJpeg(std::string_view firstBytes);

// Reads only the header. Throws TravikError ("<path>: <reason>") when the file cannot be
// opened or is not a readable JPEG.
JpegInfo ReadJpegInfo(const std::string& path);

// Decodes the whole picture. After the header is read, `allocate` is called once with the
// picture's size and returns the buffer for it (height rows of at least width *
// BytesPerPixel(layout) bytes); it may throw to refuse. Grey, colour and CMYK/YCCK files
// (including Adobe's inverted CMYK) all come out as RGB. Throws TravikError with the path
// and libjpeg's reason for any fatal fault; libjpeg never prints or exits. Recoverable
// faults leave grey rows where data was missing and are counted in `warnings`.
JpegInfo DecodeJpeg(const std::string& path, PixelLayout layout,
                    const std::function<JpegTarget(const JpegInfo&)>& allocate);

// Decodes into a buffer already sized for width x height; throws TravikError when the file's
// picture has another size.
JpegInfo DecodeJpeg(const std::string& path, std::uint8_t* dst, std::size_t stride, int width,
                    int height, PixelLayout layout);

}  // namespace travik
