// JPEG decoding through libjpeg (libjpeg-turbo's libjpeg API).
//
// libjpeg reports fatal errors by calling error_exit, which by default prints and calls
// exit(). We replace it with a longjmp back to the function that called setjmp; only C
// frames of libjpeg lie between, and every C++ object with a destructor lives outside the
// jumped-over region (in DecodeState, owned by the caller of run()).
#include "platform/Jpeg.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <stop_token>
#include <system_error>
#include <thread>

#include "platform/Error.h"
#include "platform/RasterLimits.h"

namespace travik {

namespace {

static_assert(std::endian::native == std::endian::little,
              "Rgb32 is decoded as B, G, R, X bytes: a little-endian 0xFFRRGGBB word");

// libjpeg refuses nothing by itself: a damaged header may announce a picture of 65500 x
// 65500 pixels whose decoder buffers alone are gigabytes (progressive files keep every
// coefficient). Sheets are scanned at most at some 30 000 pixels a side.
constexpr long kMaxLibjpegMemory = 3L << 30;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int endRow = -1;  // the output row reached when the file ended early; -1: it did not
};

extern "C" void OnErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Nothing goes to stderr.
extern "C" void OnOutputMessage(j_common_ptr) {}

// Warnings are counted as libjpeg's own emit_message counts them; the first end of the file
// before the picture's end also notes how many rows were out by then.
extern "C" void OnEmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (err->pub.msg_code == JWRN_JPEG_EOF && err->endRow < 0 && cinfo->is_decompressor)
        err->endRow = static_cast<int>(reinterpret_cast<j_decompress_ptr>(cinfo)->output_scanline);
    ++err->pub.num_warnings;
}

// Everything that must be released whether decoding ends normally, by a libjpeg error or by
// an exception from the caller's allocator.
struct DecodeState {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    std::FILE* file = nullptr;
    bool created = false;
    char fileBuffer[1 << 16];
    // Makes the target's pages present ahead of the decoder; stopped and joined before the
    // caller can free the target.
    std::jthread prefault;

    ~DecodeState() {
        if (prefault.joinable()) {
            prefault.request_stop();
            prefault.join();
        }
        if (created) jpeg_destroy_decompress(&cinfo);
        if (file) std::fclose(file);
    }
};

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
    throw TravikError(path + ": " + reason);
}

void Open(DecodeState& s, const std::string& path) {
    s.file = std::fopen(path.c_str(), "rb");
    if (!s.file) Fail(path, std::string("не удается открыть файл (") + std::strerror(errno) + ")");
    std::setvbuf(s.file, s.fileBuffer, _IOFBF, sizeof s.fileBuffer);
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = OnErrorExit;
    s.err.pub.output_message = OnOutputMessage;
    s.err.pub.emit_message = OnEmitMessage;
    s.err.message[0] = '\0';
}

// Adobe's inverted CMYK (what Photoshop and libjpeg write along with an Adobe marker) or
// plain CMYK, to RGB.
void CmykRowToRgb(const JSAMPLE* src, std::uint8_t* dst, int width, bool inverted,
                  PixelLayout layout) {
    for (int x = 0; x < width; ++x, src += 4) {
        int c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Now each value is the amount of light left: 255 none of the ink.
        auto r = static_cast<std::uint8_t>((c * k + 127) / 255);
        auto g = static_cast<std::uint8_t>((m * k + 127) / 255);
        auto b = static_cast<std::uint8_t>((y * k + 127) / 255);
        if (layout == PixelLayout::Rgb888) {
            dst[0] = r;
            dst[1] = g;
            dst[2] = b;
            dst += 3;
        } else {
            dst[0] = b;
            dst[1] = g;
            dst[2] = r;
            dst[3] = 0xFF;
            dst += 4;
        }
    }
}

// A sheet's picture is hundreds of megabytes written once from start to end, and each
// fresh page costs a fault in which the system finds (often reclaims) and zeroes memory:
// done on the decoding thread that is as much time again as decoding, spent with the
// decoder waiting. So the buffer asks for transparent huge pages (where the system allows
// them: fewer faults, and freeing is quick), and a second thread makes the pages present
// ahead of the decoder. MADV_POPULATE_WRITE faults pages in without touching their
// contents, so the rows the decoder has already written cannot be disturbed; where the
// system lacks it the decoder takes its own faults, as it would anyway.
constexpr std::size_t kPrefaultBytes = std::size_t{8} << 20;

void PrepareTarget(DecodeState& s, std::uint8_t* data, std::size_t size) {
    if (size < kPrefaultBytes) return;
#ifdef MADV_HUGEPAGE
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    const auto hugeBegin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto hugeEnd = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHuge - 1);
    if (hugeEnd > hugeBegin)
        madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end <= begin) return;
    try {
        s.prefault = std::jthread([begin, end](std::stop_token stop) {
            // In steps, so that a decoding that fails early does not wait for the rest.
            constexpr std::uintptr_t kStep = std::uintptr_t{8} << 20;
            for (std::uintptr_t at = begin; at < end && !stop.stop_requested(); at += kStep) {
                const std::uintptr_t n = std::min(kStep, end - at);
                if (madvise(reinterpret_cast<void*>(at), n, MADV_POPULATE_WRITE) != 0) return;
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the decoder takes the faults itself.
    }
#endif
}

// Returns false after a libjpeg error (the message is in s.err.message). Nothing in this
// function may own a resource: a libjpeg error jumps straight back to the setjmp below.
bool Run(DecodeState& s, bool headerOnly, PixelLayout layout,
         const std::function<JpegTarget(const JpegInfo&)>* allocate, JpegInfo& info) {
    if (setjmp(s.err.jump)) return false;

    jpeg_create_decompress(&s.cinfo);
    s.created = true;
    s.cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    jpeg_stdio_src(&s.cinfo, s.file);
    jpeg_read_header(&s.cinfo, TRUE);

    info.width = static_cast<int>(s.cinfo.image_width);
    info.height = static_cast<int>(s.cinfo.image_height);
    info.components = s.cinfo.num_components;
    if (headerOnly) return true;

    const bool cmyk = s.cinfo.jpeg_color_space == JCS_CMYK || s.cinfo.jpeg_color_space == JCS_YCCK;
    const bool inverted = s.cinfo.saw_Adobe_marker;
    if (cmyk) {
        s.cinfo.out_color_space = JCS_CMYK;  // libjpeg converts YCCK to CMYK, not to RGB
    } else {
        s.cinfo.out_color_space = layout == PixelLayout::Rgb888 ? JCS_RGB : JCS_EXT_BGRA;
    }
    // The same accurate integer IDCT and smooth chroma upsampling as djpeg's defaults: with
    // libjpeg-turbo's SIMD code the faster, coarser IDCT gains next to nothing.
    s.cinfo.dct_method = JDCT_ISLOW;
    s.cinfo.do_fancy_upsampling = TRUE;

    jpeg_start_decompress(&s.cinfo);
    const int width = static_cast<int>(s.cinfo.output_width);
    const int height = static_cast<int>(s.cinfo.output_height);

    // The caller's allocator may throw: no libjpeg frame is on the stack here, so the
    // exception simply passes through, and DecodeState cleans up.
    JpegTarget target = (*allocate)(info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * BytesPerPixel(layout);
    if (!target.pixels || target.stride < rowBytes) return true;  // refused: checked by caller

    PrepareTarget(s, target.pixels, target.stride * static_cast<std::size_t>(height));

    JSAMPARRAY cmykRows = nullptr;
    constexpr int kBatch = 16;
    if (cmyk) {
        cmykRows =
            (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo), JPOOL_IMAGE,
                                         static_cast<JDIMENSION>(width) * 4, kBatch);
    }
    JSAMPROW rows[kBatch];
    while (s.cinfo.output_scanline < s.cinfo.output_height) {
        const int y0 = static_cast<int>(s.cinfo.output_scanline);
        const int batch = std::min(kBatch, height - y0);
        for (int i = 0; i < batch; ++i)
            rows[i] = cmyk ? cmykRows[i] : target.pixels + (y0 + i) * target.stride;
        const int got =
            static_cast<int>(jpeg_read_scanlines(&s.cinfo, rows, static_cast<JDIMENSION>(batch)));
        if (cmyk) {
            for (int i = 0; i < got; ++i)
                CmykRowToRgb(cmykRows[i], target.pixels + (y0 + i) * target.stride, width, inverted,
                             layout);
        }
        if (got == 0) break;  // suspension cannot happen with a file source; be safe anyway
    }
    jpeg_finish_decompress(&s.cinfo);
    info.warnings = static_cast<int>(s.err.pub.num_warnings);
    info.rowsRead = s.err.endRow >= 0 ? std::min(s.err.endRow, height) : height;
    return true;
}

JpegInfo Decode(const std::string& path, bool headerOnly, PixelLayout layout,
                const std::function<JpegTarget(const JpegInfo&)>* allocate) {
    DecodeState s;
    Open(s, path);
    JpegInfo info;
    bool refused = false;
    std::function<JpegTarget(const JpegInfo&)> checked;
    if (allocate) {
        checked = [&](const JpegInfo& i) {
            // A header of a few bytes can announce any size: refuse before allocating.
            if (const std::string why = PictureTooLarge(i.width, i.height); !why.empty())
                Fail(path, why);
            JpegTarget t = (*allocate)(i);
            const std::size_t rowBytes = static_cast<std::size_t>(i.width) * BytesPerPixel(layout);
            if (!t.pixels || t.stride < rowBytes) refused = true;
            return t;
        };
    }
    if (!Run(s, headerOnly, layout, allocate ? &checked : nullptr, info))
        Fail(path, std::string("ошибка JPEG: ") + s.err.message);
    if (refused) Fail(path, "нет памяти для изображения");
    return info;
}

}  // namespace

int BytesPerPixel(PixelLayout layout) { return layout == PixelLayout::Rgb888 ? 3 : 4; }

bool LooksLikeJpeg(std::string_view firstBytes) {
    return firstBytes.size() >= 3 && static_cast<unsigned char>(firstBytes[0]) == 0xFF &&
           static_cast<unsigned char>(firstBytes[1]) == 0xD8 &&
           static_cast<unsigned char>(firstBytes[2]) == 0xFF;
}

JpegInfo ReadJpegInfo(const std::string& path) {
    return Decode(path, true, PixelLayout::Rgb888, nullptr);
}

JpegInfo DecodeJpeg(const std::string& path, PixelLayout layout,
                    const std::function<JpegTarget(const JpegInfo&)>& allocate) {
    return Decode(path, false, layout, &allocate);
}

JpegInfo DecodeJpeg(const std::string& path, std::uint8_t* dst, std::size_t stride, int width,
                    int height, PixelLayout layout) {
    return DecodeJpeg(path, layout, [&](const JpegInfo& info) {
        if (info.width != width || info.height != height)
            Fail(path, "размер изображения " + std::to_string(info.width) + "x" +
                           std::to_string(info.height) + " вместо ожидаемого " +
                           std::to_string(width) + "x" + std::to_string(height));
        return JpegTarget{dst, stride};
    });
}

}  // namespace travik
