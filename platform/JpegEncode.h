// Writing JPEG files: the program itself only reads them, but its tests and benchmarks
// make their own sample sheets with libjpeg's compressor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace travik {

struct JpegEncodeOptions {
    int quality = 90;
    int components = 3;  // 1 grey, 3 RGB, 4 CMYK (written with an Adobe marker, inverted)
    bool progressive = false;
    // The first component's sampling factors (and YCCK's black) against the others' 1 x 1
    // (colour and YCCK; plain CMYK keeps every ink whole):
    // 2 x 2 halves the chroma both ways (libjpeg's default), 2 x 1 across only, 1 x 1 keeps it whole.
    int hSampling = 2;
    int vSampling = 2;
    int restartRows = 0;  // a restart marker every so many rows of blocks; 0 none
    bool ycck = false;    // CMYK stored as YCCK rather than as the inks themselves
};

// Writes a width x height JPEG to `path`; `fillRow(y, row)` fills row y (width * components
// bytes) just before it is compressed, so no whole picture is ever held in memory. Throws
// TravikError with the path on failure.
void WriteJpegFile(const std::string& path, int width, int height, const JpegEncodeOptions& options,
                   const std::function<void(int y, std::uint8_t* row)>& fillRow);

}  // namespace travik
