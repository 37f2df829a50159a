// Fuzzes the JPEG bands of a colour sheet: cutting a file into bands of its coefficients,
// and the sheet kept from them and the picture loaded. Beyond "no crash", checks what the
// sheet promises whatever the file: putting it back and reading it for tracing give every
// pixel of the loaded picture exactly, be its bands kept or fallen back to the loaded rows.
// The same for the sheet loaded straight into its compact form (bands cut as the file is
// read, which are not compared with any picture, or rows decoded a few at a time): every
// pixel and the report as the picture loaded whole has them.
#include <unistd.h>

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Error.h"
#include "platform/Jpeg.h"
#include "platform/qt/RasterPicture.h"
#include "platform/qt/SheetRaster.h"

namespace {

// Larger pictures only slow the search down: the code is the same.
constexpr long long kMaxPixels = 1 << 18;
// Bands of one or two rows of blocks, so that small inputs have several, each with the rows
// about it.
constexpr int kBandRows = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/travik-fuzz-sheet-jpeg-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        const travik::JpegInfo info = travik::ReadJpegInfo(path);
        if (static_cast<long long>(info.width) * info.height > kMaxPixels) return 0;
    } catch (const travik::TravikError&) {
        // Not a readable JPEG: the bands must still come to nothing, quietly.
        if (!travik::CutJpegIntoBands(path, kBandRows).empty()) std::abort();
        return 0;
    }
    travik::JpegBands bands = travik::CutJpegIntoBands(path, kBandRows);
    QImage loaded;
    try {
        loaded = travik::LoadRasterPicture(path);
    } catch (const travik::TravikError&) {
        return 0;
    }
    const travik::SheetRaster sheet(loaded, std::move(bands));
    QImage back(loaded.size(), QImage::Format_RGB32);
    back.fill(0xFF010203u);
    sheet.PutBack(back);
    if (back != loaded) std::abort();
    const travik::ScanPixels scan = sheet.Scan();
    for (int y = 0; y < loaded.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(loaded.constScanLine(y));
        for (int x = 0; x < loaded.width(); ++x)
            if ((scan.at(x, y) | 0xFF000000u) != (row[x] | 0xFF000000u)) std::abort();
    }
    travik::RasterReadReport wholeRead, sheetRead;
    (void)travik::LoadRasterPicture(path, &wholeRead);
    const travik::SheetRaster straight = travik::LoadRasterSheet(path, &sheetRead);
    if (sheetRead.RowsRead != wholeRead.RowsRead || sheetRead.Warnings != wholeRead.Warnings) std::abort();
    back.fill(0xFF010203u);
    straight.PutBack(back);
    if (back != loaded) std::abort();
    return 0;
}
