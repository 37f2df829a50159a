// Fuzzes the raster sheet loader (JPEG through libjpeg, the other formats through Qt) with
// its size limits. Beyond "no crash", checks what the loader promises: a picture it accepts
// is RGB32 and within the limits, and a refusal names the file.
#include <unistd.h>

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Error.h"
#include "platform/RasterLimits.h"
#include "platform/qt/RasterPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/travik-fuzz-raster-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        const QImage image = travik::LoadRasterPicture(path);
        if (image.isNull() || image.format() != QImage::Format_RGB32) std::abort();
        if (!travik::PictureTooLarge(image.width(), image.height()).empty()) std::abort();
    } catch (const travik::TravikError& e) {
        if (std::string(e.what()).rfind(path, 0) != 0) std::abort();
    }
    return 0;
}
