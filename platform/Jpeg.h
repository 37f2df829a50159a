// JPEG raster sheets decoded through libjpeg straight into a buffer the caller owns, so a
// picture of tens of megapixels is held in memory exactly once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    std::string warning;  // the first of them in libjpeg's words ("Corrupt JPEG data: ...")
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

// Decodes the whole picture a few rows at a time, never holding it whole: after the header,
// `start` (which may throw to refuse, or to stop before anything is decoded); then
// rows(y, n, pixels, stride) for rows y .. y + n - 1 in order, row i at pixels + i * stride,
// valid during the call. An exception thrown by either stops the decoding and is thrown
// again from here; the faults are DecodeJpeg's (grey rows where data was missing).
JpegInfo DecodeJpegRows(const std::string& path, PixelLayout layout,
                        const std::function<void(const JpegInfo&)>& start,
                        const std::function<void(int y, int n, const std::uint8_t* pixels, std::size_t stride)>& rows);

// Decodes into a buffer already sized for width x height; throws TravikError when the file's
// picture has another size.
JpegInfo DecodeJpeg(const std::string& path, std::uint8_t* dst, std::size_t stride, int width,
                    int height, PixelLayout layout);

// A JPEG cut into bands of rows without loss: each band a small JPEG of its own, made of the
// file's own quantized coefficients, that decodes to the same pixels as those rows of the
// whole picture. Where the chroma is halved vertically, the smooth upsampling of a row
// reads the chroma of the rows next to it, so a band also carries the row of blocks just
// above and below it (their luma left out), which is decoded and dropped.
struct JpegBand {
    std::vector<std::uint8_t> bytes;  // the band's JPEG
    int from = 0;                     // the first row of the picture it gives
    int rows = 0;                     // rows it gives
    int above = 0;                    // rows decoded before `from` and dropped
};

struct JpegBands {
    int width = 0;
    int height = 0;
    std::vector<JpegBand> bands;  // top to bottom, every row of the picture once
    bool empty() const { return bands.empty(); }
    std::size_t Bytes() const;
};

// Cuts the colour JPEG at `path` into bands of about `bandRows` rows (whole rows of blocks;
// several threads at once). Empty for a grey file, a file not to be read whole, a picture
// beyond the program's limits, or any fault at all, memory included: the bands only save
// memory, and the picture is loaded the usual way whether or not they can be had. Nothing is
// printed and nothing is thrown. The peak of memory is the file's coefficients (some 3 bytes
// a pixel with the chroma halved both ways, 6 with it whole) and the bands.
JpegBands CutJpegIntoBands(const std::string& path, int bandRows);

// The same cut as the file is read, holding only the coefficients of the rows about the
// bands being written (some megabytes) instead of the file's whole: for a colour file of a
// single scan (baseline, not progressive) within a scanned sheet's limits. Empty for any
// other, for a damaged file (any warning of the decoder's), and for any fault, as above.
// `written`, when given, is called with each band as soon as it is written, on the thread
// that wrote it (several at once); what it throws makes the cut fail.
JpegBands CutJpegIntoBandsAsRead(const std::string& path, int bandRows,
                                  const std::function<void(const JpegBand&)>& written = {});

// Decodes a band with exactly what DecodeJpeg decodes with, its `rows` rows to dst (row i at
// dst + i * stride) for a picture `width` pixels wide. False when the band cannot be
// decoded; rows may then have been written in part.
// At `level` above 0 the band comes out at 1/2^level of its size through the decoder's
// own DCT scaling (a reduced view, no longer the exact pixels): ceil(width / 2^level)
// pixels a row, ceil(rows / 2^level) rows. Levels beyond kMaxJpegBandLevel are refused.
inline constexpr int kMaxJpegBandLevel = 3;
bool DecodeJpegBand(const JpegBand& band, int width, PixelLayout layout, std::uint8_t* dst,
                    std::size_t stride, int level = 0);

// Whether the band decodes to exactly the rows given (row i at expected + i * stride),
// decoded in small batches and compared as they come.
bool JpegBandMatches(const JpegBand& band, int width, PixelLayout layout,
                     const std::uint8_t* expected, std::size_t stride);

}  // namespace travik
