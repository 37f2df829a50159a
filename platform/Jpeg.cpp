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
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stop_token>
#include <system_error>
#include <thread>

#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Parallel.h"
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
    char warning[JMSG_LENGTH_MAX];  // the first warning, as libjpeg words it
    int endRow = -1;  // the output row reached when the file ended early; -1: it did not
    jpeg_progress_mgr progress{};
};

// Each scan of a progressive file is decoded over every coefficient again: a file of a few
// hundred kilobytes made of hundreds of tiny scans takes minutes. Encoders write ten or so;
// libjpeg-turbo's own advice is to refuse files with more than a limit such as this.
constexpr int kMaxJpegScans = 100;

extern "C" void OnProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number <= kMaxJpegScans) return;
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message,
                  "больше %d проходов (сканов) прогрессивного изображения", kMaxJpegScans);
    std::longjmp(err->jump, 1);
}

// Watches the scans the decoder reads, refusing a file that has too many.
void LimitScans(jpeg_decompress_struct& cinfo, ErrorManager& err) {
    err.progress.progress_monitor = OnProgress;
    cinfo.progress = &err.progress;
}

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
    if (err->pub.num_warnings == 0) (*cinfo->err->format_message)(cinfo, err->warning);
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

jpeg_error_mgr* QuietErrors(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnErrorExit;
    err.pub.output_message = OnOutputMessage;
    err.pub.emit_message = OnEmitMessage;
    err.message[0] = '\0';
    err.warning[0] = '\0';
    return &err.pub;
}

void Open(DecodeState& s, const std::string& path) {
    // A FIFO would be waited on for ever.
    try {
        RequireRegularFile(path);
    } catch (const TravikError&) {
        Fail(path, "это не обычный файл");
    }
    s.file = std::fopen(path.c_str(), "rb");
    if (!s.file) Fail(path, std::string("не удается открыть файл (") + std::strerror(errno) + ")");
    std::setvbuf(s.file, s.fileBuffer, _IOFBF, sizeof s.fileBuffer);
    s.cinfo.err = QuietErrors(s.err);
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

// Rows asked of libjpeg at a time.
constexpr int kRowBatch = 16;

// How a file's samples become the pixels of a layout.
struct OutputForm {
    bool cmyk = false;      // CMYK or YCCK, converted here rather than by libjpeg
    bool inverted = false;  // Adobe's inverted CMYK
};

// The output settings of every decoding: whole pictures and bands alike.
OutputForm SetOutput(jpeg_decompress_struct& cinfo, PixelLayout layout) {
    OutputForm form;
    form.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    form.inverted = cinfo.saw_Adobe_marker;
    if (form.cmyk) {
        cinfo.out_color_space = JCS_CMYK;  // libjpeg converts YCCK to CMYK, not to RGB
    } else {
        cinfo.out_color_space = layout == PixelLayout::Rgb888 ? JCS_RGB : JCS_EXT_BGRA;
    }
    // The same accurate integer IDCT and smooth chroma upsampling as djpeg's defaults: with
    // libjpeg-turbo's SIMD code the faster, coarser IDCT gains next to nothing.
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.do_fancy_upsampling = TRUE;
    return form;
}

// Decodes the rows from the decoder's current row up to `until` (after jpeg_start_decompress):
// row y goes to rowFor(y), or is decoded and dropped where that is null; done(y, n) after
// rows y .. y + n - 1 are out. Called where a libjpeg error may jump back over it: nothing
// here owns a resource, and neither callback may throw.
template <class RowFor, class Done>
void ReadRows(jpeg_decompress_struct& cinfo, OutputForm form, PixelLayout layout, int until,
              RowFor&& rowFor, Done&& done) {
    constexpr int kBatch = kRowBatch;
    const int width = static_cast<int>(cinfo.output_width);
    const JSAMPARRAY scratch =
        (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                   static_cast<JDIMENSION>(width) * 4, kBatch);
    until = std::min(until, static_cast<int>(cinfo.output_height));
    JSAMPROW rows[kBatch];
    while (static_cast<int>(cinfo.output_scanline) < until) {
        const int y0 = static_cast<int>(cinfo.output_scanline);
        const int batch = std::min(kBatch, until - y0);
        for (int i = 0; i < batch; ++i) {
            std::uint8_t* to = rowFor(y0 + i);
            rows[i] = form.cmyk || !to ? scratch[i] : to;
        }
        const int got =
            static_cast<int>(jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(batch)));
        if (form.cmyk) {
            for (int i = 0; i < got; ++i)
                if (std::uint8_t* to = rowFor(y0 + i))
                    CmykRowToRgb(scratch[i], to, width, form.inverted, layout);
        }
        if (got == 0) break;  // suspension cannot happen with a file source; be safe anyway
        done(y0, got);
    }
}

// The decoder made and the file's header read into `info`. Called under the caller's
// setjmp: a libjpeg error jumps back there, so nothing here may own a resource.
void ReadHeader(DecodeState& s, JpegInfo& info) {
    jpeg_create_decompress(&s.cinfo);
    s.created = true;
    s.cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    LimitScans(s.cinfo, s.err);
    jpeg_stdio_src(&s.cinfo, s.file);
    jpeg_read_header(&s.cinfo, TRUE);
    info.width = static_cast<int>(s.cinfo.image_width);
    info.height = static_cast<int>(s.cinfo.image_height);
    info.components = s.cinfo.num_components;
}

// The decoding ended and what the decoder got over on the way kept in `info`.
void Finish(DecodeState& s, int height, JpegInfo& info) {
    jpeg_finish_decompress(&s.cinfo);
    info.warnings = static_cast<int>(s.err.pub.num_warnings);
    info.warning = s.err.warning;
    info.rowsRead = s.err.endRow >= 0 ? std::min(s.err.endRow, height) : height;
}

// Returns false after a libjpeg error (the message is in s.err.message). Nothing in this
// function may own a resource: a libjpeg error jumps straight back to the setjmp below.
bool Run(DecodeState& s, bool headerOnly, PixelLayout layout,
         const std::function<JpegTarget(const JpegInfo&)>* allocate, JpegInfo& info) {
    if (setjmp(s.err.jump)) return false;
    ReadHeader(s, info);
    if (headerOnly) return true;

    const OutputForm form = SetOutput(s.cinfo, layout);
    jpeg_start_decompress(&s.cinfo);
    const int width = static_cast<int>(s.cinfo.output_width);
    const int height = static_cast<int>(s.cinfo.output_height);

    // The caller's allocator may throw: no libjpeg frame is on the stack here, so the
    // exception simply passes through, and DecodeState cleans up.
    JpegTarget target = (*allocate)(info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * BytesPerPixel(layout);
    if (!target.pixels || target.stride < rowBytes) return true;  // refused: checked by caller

    PrepareTarget(s, target.pixels, target.stride * static_cast<std::size_t>(height));
    ReadRows(s.cinfo, form, layout, height,
             [&](int y) { return target.pixels + static_cast<std::size_t>(y) * target.stride; },
             [](int, int) {});
    Finish(s, height, info);
    return true;
}

// Decodes the picture in batches of rows through `batch` (kRowBatch rows each, the last
// fewer), after `start`. Neither callback throws: each keeps what it would throw in
// `thrown`, which stops the decoding.
bool RunRows(DecodeState& s, PixelLayout layout, const std::function<void(const JpegInfo&)>& start,
             const std::function<void(int, int, const std::uint8_t*, std::size_t)>& batch,
             const std::exception_ptr& thrown, JpegInfo& info) {
    if (setjmp(s.err.jump)) return false;
    ReadHeader(s, info);
    start(info);
    if (thrown) return false;
    const OutputForm form = SetOutput(s.cinfo, layout);
    jpeg_start_decompress(&s.cinfo);
    const int width = static_cast<int>(s.cinfo.output_width);
    const int height = static_cast<int>(s.cinfo.output_height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * BytesPerPixel(layout);
    // Two batches of rows in one block: the decoder may give rows that do not start a batch
    // (a call that returned fewer than asked), so that one call writes into the batch after
    // the one it completes; each batch is handed on whole, in one block of rows.
    constexpr int kRing = 2 * kRowBatch;
    const JSAMPARRAY ring = (*s.cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.cinfo), JPOOL_IMAGE,
                                                         static_cast<JDIMENSION>(rowBytes * kRing), 1);
    auto at = [&](int y) { return ring[0] + static_cast<std::size_t>(y % kRing) * rowBytes; };
    ReadRows(s.cinfo, form, layout, height, at, [&](int y, int n) {
        for (int end = (y / kRowBatch + 1) * kRowBatch; end <= y + n; end += kRowBatch)
            batch(end - kRowBatch, kRowBatch, at(end - kRowBatch), rowBytes);
        if (y + n == height && height % kRowBatch != 0) {
            const int first = height / kRowBatch * kRowBatch;
            batch(first, height - first, at(first), rowBytes);
        }
        // Out the way a libjpeg error goes: nothing on the way owns anything.
        if (thrown) std::longjmp(s.err.jump, 1);
    });
    Finish(s, height, info);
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


// ---- Bands of a JPEG ----

// The coefficients of the whole file, read once; released with the state.
struct CutState {
    jpeg_decompress_struct src{};
    ErrorManager err{};
    std::FILE* file = nullptr;
    bool created = false;
    char fileBuffer[1 << 16];
    jvirt_barray_ptr* coefficients = nullptr;
    // Each component's rows of blocks, as the memory manager holds them: every row of every
    // array stays in memory where it is (libjpeg-turbo keeps no backing store, so arrays it
    // could not hold whole fail to be made at all), and the threads read them from here.
    std::vector<std::vector<JBLOCKROW>> blockRows;

    ~CutState() {
        if (created) jpeg_destroy_decompress(&src);
        if (file) std::fclose(file);
    }
};

// Reads the header and, for a colour picture within the program's limits, every
// coefficient. False for anything else; nothing here owns a resource.
bool ReadCoefficients(CutState& s) {
    if (setjmp(s.err.jump)) return false;
    jpeg_create_decompress(&s.src);
    s.created = true;
    s.src.mem->max_memory_to_use = kMaxLibjpegMemory;
    LimitScans(s.src, s.err);
    jpeg_stdio_src(&s.src, s.file);
    jpeg_read_header(&s.src, TRUE);
    // Grey is kept as one byte a pixel, which takes less to put back than any JPEG.
    if (s.src.num_components < 3 || s.src.data_precision != 8) return false;
    const std::int64_t w = s.src.image_width, h = s.src.image_height;
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels) return false;
    s.coefficients = jpeg_read_coefficients(&s.src);
    s.blockRows.resize(static_cast<std::size_t>(s.src.num_components));
    for (int c = 0; c < s.src.num_components; ++c) {
        const jpeg_component_info& comp = s.src.comp_info[c];
        const auto v = static_cast<JDIMENSION>(comp.v_samp_factor);
        std::vector<JBLOCKROW>& rows = s.blockRows[static_cast<std::size_t>(c)];
        rows.resize((comp.height_in_blocks + v - 1) / v * v);
        for (JDIMENSION r = 0; r < rows.size(); ++r)
            rows[r] = *(*s.src.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&s.src),
                                                       s.coefficients[c], r, 1, FALSE);
    }
    return true;
}

// Where a band lies, in rows of MCUs of the file.
struct BandSpan {
    int first = 0, end = 0;               // the MCU rows whose pixels it gives
    int contextFirst = 0, contextEnd = 0;  // the MCU rows it holds
};

// The band's JPEG, written to memory that grows as needed and is kept for the next band.
struct GrowingDestination {
    jpeg_destination_mgr pub;
    unsigned char* data = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;  // bytes written, once the band is finished
};

// libjpeg writes a byte before it looks whether there was room: the buffer is never empty.
bool Grow(GrowingDestination& d) {
    const std::size_t grown = std::max<std::size_t>(d.capacity * 2, 1 << 16);
    auto* data = static_cast<unsigned char*>(std::realloc(d.data, grown));
    if (!data) return false;
    d.data = data;
    d.capacity = grown;
    return true;
}

[[noreturn]] void OutOfMemory(j_compress_ptr cinfo) {
    cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
    (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    std::abort();  // error_exit does not return
}

extern "C" void OnInitDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    if (d->capacity == 0 && !Grow(*d)) OutOfMemory(cinfo);
    d->pub.next_output_byte = d->data;
    d->pub.free_in_buffer = d->capacity;
    d->size = 0;
}

// Called with the whole buffer full.
extern "C" boolean OnEmptyDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    const std::size_t full = d->capacity;
    if (!Grow(*d)) OutOfMemory(cinfo);
    d->pub.next_output_byte = d->data + full;
    d->pub.free_in_buffer = d->capacity - full;
    return TRUE;
}

extern "C" void OnTermDestination(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<GrowingDestination*>(cinfo->dest);
    d->size = d->capacity - d->pub.free_in_buffer;
}

struct EncodeState {
    jpeg_compress_struct dst{};
    ErrorManager err{};
    GrowingDestination out{};
    bool created = false;

    ~EncodeState() {
        if (created) jpeg_destroy_compress(&dst);
        std::free(out.data);
    }
};

// Writes one band as a JPEG of the source's own coefficients. Nothing here owns a resource.
bool EncodeBand(EncodeState& e, const jpeg_decompress_struct& source,
                const std::vector<std::vector<JBLOCKROW>>& sourceRows, const BandSpan& span, bool context) {
    if (setjmp(e.err.jump)) return false;
    if (!e.created) {
        jpeg_create_compress(&e.dst);
        e.created = true;
        e.dst.mem->max_memory_to_use = kMaxLibjpegMemory;
        e.out.pub.init_destination = OnInitDestination;
        e.out.pub.empty_output_buffer = OnEmptyDestination;
        e.out.pub.term_destination = OnTermDestination;
        e.dst.dest = &e.out.pub;
    }
    auto* src = const_cast<jpeg_decompress_struct*>(&source);
    jpeg_copy_critical_parameters(src, &e.dst);
    const int mcuRows = src->max_v_samp_factor * DCTSIZE;
    const int height = static_cast<int>(src->image_height);
    const int top = span.contextFirst * mcuRows;
    e.dst.image_height = static_cast<JDIMENSION>(std::min(height, span.contextEnd * mcuRows) - top);
    // Plain CMYK stays plain: the marker is what tells the decoder that the inks are inverted.
    if (src->jpeg_color_space == JCS_CMYK) e.dst.write_Adobe_marker = src->saw_Adobe_marker;
    e.dst.optimize_coding = TRUE;

    jvirt_barray_ptr arrays[MAX_COMPONENTS];
    JDIMENSION blockRows[MAX_COMPONENTS];
    for (int c = 0; c < src->num_components; ++c) {
        const jpeg_component_info& comp = src->comp_info[c];
        const auto v = static_cast<JDIMENSION>(comp.v_samp_factor);
        const auto h = static_cast<JDIMENSION>(comp.h_samp_factor);
        const JDIMENSION inBlocks = (e.dst.image_height * v + mcuRows - 1) / static_cast<JDIMENSION>(mcuRows);
        blockRows[c] = (inBlocks + v - 1) / v * v;
        const JDIMENSION wide = (comp.width_in_blocks + h - 1) / h * h;
        arrays[c] = (*e.dst.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&e.dst),
                                                      JPOOL_IMAGE, FALSE, wide, blockRows[c], v);
    }
    jpeg_write_coefficients(&e.dst, arrays);
    for (int c = 0; c < src->num_components; ++c) {
        const jpeg_component_info& comp = src->comp_info[c];
        const int v = comp.v_samp_factor;
        const auto wide = (comp.width_in_blocks + comp.h_samp_factor - 1) /
                          static_cast<JDIMENSION>(comp.h_samp_factor) * comp.h_samp_factor;
        // Only the upsampled chroma of the rows about the band reaches the band's pixels;
        // the context rows of a component at full height are left blank.
        const bool blank = context && v == src->max_v_samp_factor;
        const int firstOwn = (span.first - span.contextFirst) * v;
        const int endOwn = (span.end - span.contextFirst) * v;
        const std::vector<JBLOCKROW>& from = sourceRows[static_cast<std::size_t>(c)];
        for (JDIMENSION r = 0; r < blockRows[c]; ++r) {
            JBLOCKROW to = *(*e.dst.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&e.dst),
                                                            arrays[c], r, 1, TRUE);
            const std::size_t at = static_cast<std::size_t>(span.contextFirst * v) + r;
            const bool own = static_cast<int>(r) >= firstOwn && static_cast<int>(r) < endOwn;
            if ((blank && !own) || at >= from.size())
                std::memset(to, 0, sizeof(JBLOCK) * wide);
            else
                std::memcpy(to, from[at], sizeof(JBLOCK) * wide);
        }
    }
    jpeg_finish_compress(&e.dst);
    return true;
}

struct BandDecodeState {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    bool created = false;
    ~BandDecodeState() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
};

// Decodes the band's own rows as DecodeJpeg decodes a file: row i of the band goes to
// rowFor(i); done(i, n) after rows i .. i + n - 1. Nothing here owns a resource.
// At 1/2^level of the band's size (level 0 .. 3), through libjpeg's own DCT scaling: the
// band's width, `above` and rows are then counted at that scale, rounded up.
template <class RowFor, class Done>
bool RunBand(BandDecodeState& s, const JpegBand& band, int width, PixelLayout layout,
             RowFor&& rowFor, Done&& done, int level = 0) {
    if (setjmp(s.err.jump)) return false;
    jpeg_create_decompress(&s.cinfo);
    s.created = true;
    s.cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    jpeg_mem_src(&s.cinfo, band.bytes.data(), static_cast<unsigned long>(band.bytes.size()));
    jpeg_read_header(&s.cinfo, TRUE);
    const OutputForm form = SetOutput(s.cinfo, layout);
    s.cinfo.scale_num = 1;
    s.cinfo.scale_denom = 1u << level;
    jpeg_start_decompress(&s.cinfo);
    const int step = 1 << level;
    const int above = band.above / step;  // whole rows of blocks: exact at every scale
    const int rows = (band.rows + step - 1) / step;
    if (static_cast<int>(s.cinfo.output_width) != (width + step - 1) / step ||
        static_cast<int>(s.cinfo.output_height) < above + rows)
        return false;
    ReadRows(s.cinfo, form, layout, above + rows,
             [&](int y) -> std::uint8_t* { return y < above ? nullptr : rowFor(y - above); },
             [&](int y, int n) {
                 const int from = std::max(y, above);
                 if (y + n > from) done(from - above, y + n - from);
             });
    // What this program wrote is whole: any fault met on the way means it was damaged.
    return s.err.pub.num_warnings == 0 && static_cast<int>(s.cinfo.output_scanline) >= above + rows;
}

constexpr int kMaxBandThreads = 8;

// The bands of a picture of about `bandRows` rows each, whole rows of MCUs, with the rows of
// MCUs about each that its chroma needs when that is halved vertically (`context`); `out`
// gets the picture's size and a band for each, its bytes still to come.
std::vector<BandSpan> PlanBands(const jpeg_decompress_struct& src, int bandRows, JpegBands& out, bool& context) {
    const int mcuRows = src.max_v_samp_factor * DCTSIZE;
    const int height = static_cast<int>(src.image_height);
    const int total = (height + mcuRows - 1) / mcuRows;
    const int per = std::max(1, (bandRows + mcuRows - 1) / mcuRows);
    context = false;
    for (int c = 0; c < src.num_components; ++c)
        if (src.comp_info[c].v_samp_factor < src.max_v_samp_factor) context = true;
    std::vector<BandSpan> spans;
    out.width = static_cast<int>(src.image_width);
    out.height = height;
    for (int m = 0; m < total; m += per) {
        BandSpan span{m, std::min(total, m + per), m, std::min(total, m + per)};
        if (context) {
            span.contextFirst = std::max(0, span.first - 1);
            span.contextEnd = std::min(total, span.end + 1);
        }
        spans.push_back(span);
        JpegBand band;
        band.from = span.first * mcuRows;
        band.rows = std::min(height, span.end * mcuRows) - band.from;
        band.above = band.from - span.contextFirst * mcuRows;
        out.bands.push_back(std::move(band));
    }
    return spans;
}

// ---- Bands cut as the file is read ----
//
// A file of one scan is read a piece at a time through a source that suspends the decoder
// when the piece is used up; its coefficients go to arrays of this program's own (the
// memory manager's array calls are taken over), which hold a row of blocks from the moment
// the decoder first writes it until every band that reads it is written. So only the
// coefficients of the rows about the bands being written are held, never the picture's.

constexpr std::size_t kStreamPiece = std::size_t{1} << 20;

struct StreamState {
    jpeg_decompress_struct src{};
    ErrorManager err{};
    bool created = false;
    std::FILE* file = nullptr;
    jpeg_source_mgr source{};
    std::vector<JOCTET> buffer;
    std::size_t skip = 0;  // bytes to be skipped before the next are given
    bool atEnd = false;
    // Each component's rows of blocks: null until the decoder first asks for the row, and
    // again once it is let go of. Sized when the decoder asks for the arrays.
    std::vector<std::vector<JBLOCKROW>> blockRows;
    std::vector<JDIMENSION> blocksWide;
    std::vector<std::size_t> released;  // rows below this are let go of, per component
    // Rows let go of, to be used again (zeroed) for rows of the same width: a row of a wide
    // sheet is beyond what malloc keeps at hand, and a fresh one costs the system's pages.
    std::vector<std::vector<JBLOCKROW>> spare;

    ~StreamState() {
        for (auto& rows : blockRows)
            for (JBLOCKROW r : rows) std::free(r);
        for (auto& rows : spare)
            for (JBLOCKROW r : rows) std::free(r);
        if (created) jpeg_destroy_decompress(&src);
        if (file) std::fclose(file);
    }
};

StreamState& StateOf(j_common_ptr cinfo) { return *static_cast<StreamState*>(cinfo->client_data); }

[[noreturn]] void OutOfMemory(j_common_ptr cinfo) {
    cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
    (*cinfo->err->error_exit)(cinfo);
    std::abort();
}

extern "C" jvirt_barray_ptr OnRequestArray(j_common_ptr cinfo, int, boolean, JDIMENSION blocksPerRow,
                                          JDIMENSION rows, JDIMENSION) {
    StreamState& s = StateOf(cinfo);
    bool grown = false;
    try {
        s.blockRows.emplace_back(rows, nullptr);
        s.blocksWide.push_back(blocksPerRow);
        s.released.push_back(0);
        s.spare.emplace_back().reserve(64);
        grown = true;
    } catch (const std::bad_alloc&) {
    }
    if (!grown) OutOfMemory(cinfo);
    // The array is known by its place, counted from one.
    return reinterpret_cast<jvirt_barray_ptr>(static_cast<std::uintptr_t>(s.blockRows.size()));
}

extern "C" void OnRealizeArrays(j_common_ptr) {}

extern "C" JBLOCKARRAY OnAccessArray(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION first,
                                     JDIMENSION count, boolean) {
    StreamState& s = StateOf(cinfo);
    const auto c = reinterpret_cast<std::uintptr_t>(array) - 1;
    std::vector<JBLOCKROW>& rows = s.blockRows[c];
    if (first + count > rows.size() || first < s.released[c]) {
        cinfo->err->msg_code = JERR_BAD_VIRTUAL_ACCESS;
        (*cinfo->err->error_exit)(cinfo);
    }
    for (JDIMENSION r = first; r < first + count; ++r)
        if (!rows[r]) {
            // The decoder adds into blocks it takes to be zero at first.
            if (!s.spare[c].empty()) {
                rows[r] = s.spare[c].back();
                s.spare[c].pop_back();
                std::memset(rows[r], 0, s.blocksWide[c] * sizeof(JBLOCK));
            } else {
                rows[r] = static_cast<JBLOCKROW>(std::calloc(s.blocksWide[c], sizeof(JBLOCK)));
            }
            if (!rows[r]) OutOfMemory(cinfo);
        }
    return rows.data() + first;
}

extern "C" void OnInitSource(j_decompress_ptr) {}

// Out of bytes: suspend, unless the file has ended, when the decoder gets the end-of-image
// marker it needs to finish (and a warning: the file was cut short).
extern "C" boolean OnFillInput(j_decompress_ptr cinfo) {
    StreamState& s = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
    if (!s.atEnd) return FALSE;
    static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
    WARNMS(cinfo, JWRN_JPEG_EOF);
    cinfo->src->next_input_byte = kEnd;
    cinfo->src->bytes_in_buffer = 2;
    return TRUE;
}

extern "C" void OnSkipInput(j_decompress_ptr cinfo, long bytes) {
    if (bytes <= 0) return;
    StreamState& s = StateOf(reinterpret_cast<j_common_ptr>(cinfo));
    jpeg_source_mgr& src = *cinfo->src;
    const auto n = static_cast<std::size_t>(bytes);
    if (n <= src.bytes_in_buffer) {
        src.next_input_byte += n;
        src.bytes_in_buffer -= n;
        return;
    }
    s.skip += n - src.bytes_in_buffer;
    src.next_input_byte += src.bytes_in_buffer;
    src.bytes_in_buffer = 0;
}

extern "C" void OnTermSource(j_decompress_ptr) {}

// The bytes the decoder has not used yet, then the next piece of the file.
void Refill(StreamState& s) {
    jpeg_source_mgr& src = s.source;
    const std::size_t keep = src.bytes_in_buffer;
    if (keep > 0 && src.next_input_byte != s.buffer.data())
        std::memmove(s.buffer.data(), src.next_input_byte, keep);
    while (s.skip > 0 && !s.atEnd) {
        JOCTET scrap[4096];
        const std::size_t got = std::fread(scrap, 1, std::min(sizeof scrap, s.skip), s.file);
        if (got == 0) s.atEnd = true;
        s.skip -= got;
    }
    s.buffer.resize(keep + kStreamPiece);
    const std::size_t got = s.atEnd ? 0 : std::fread(s.buffer.data() + keep, 1, kStreamPiece, s.file);
    if (got == 0) s.atEnd = true;
    s.buffer.resize(keep + got);
    src.next_input_byte = s.buffer.data();
    src.bytes_in_buffer = keep + got;
}

// The bands written by worker threads as their rows come in.
struct StreamBands {
    std::mutex mutex;
    std::condition_variable work, done;
    std::size_t ready = 0;   // bands 0 .. ready - 1 have all their rows
    std::size_t next = 0;    // the next band to be written
    std::size_t lowest = 0;  // the first band not yet written
    std::vector<char> written;
    bool finished = false;
    bool failed = false;
};

enum class Stage { Header, Coefficients };

// One step of the decoder with libjpeg's error jump set. Nothing here owns a resource.
// Returns false after a libjpeg error; `progressed` whether the step came to its end.
bool Step(StreamState& s, Stage stage, bool& progressed) {
    if (setjmp(s.err.jump)) return false;
    if (stage == Stage::Header) {
        progressed = jpeg_read_header(&s.src, TRUE) != JPEG_SUSPENDED;
    } else {
        progressed = jpeg_read_coefficients(&s.src) != nullptr;
    }
    return true;
}

bool StartStream(StreamState& s) {
    if (setjmp(s.err.jump)) return false;
    jpeg_create_decompress(&s.src);
    s.created = true;
    s.src.client_data = &s;
    s.src.mem->max_memory_to_use = kMaxLibjpegMemory;
    s.src.mem->request_virt_barray = OnRequestArray;
    s.src.mem->realize_virt_arrays = OnRealizeArrays;
    s.src.mem->access_virt_barray = OnAccessArray;
    LimitScans(s.src, s.err);
    s.source.init_source = OnInitSource;
    s.source.fill_input_buffer = OnFillInput;
    s.source.skip_input_data = OnSkipInput;
    s.source.resync_to_restart = jpeg_resync_to_restart;
    s.source.term_source = OnTermSource;
    s.src.src = &s.source;
    return true;
}

bool MultipleScans(StreamState& s, bool& multiple) {
    if (setjmp(s.err.jump)) return false;
    multiple = jpeg_has_multiple_scans(&s.src);
    return true;
}

}  // namespace

JpegBands CutJpegIntoBandsAsRead(const std::string& path, int bandRows,
                                  const std::function<void(const JpegBand&)>& written) {
    try {
        StreamState s;
        RequireRegularFile(path);
        s.file = std::fopen(path.c_str(), "rb");
        if (!s.file) return {};
        s.src.err = QuietErrors(s.err);
        if (!StartStream(s)) return {};
        bool progressed = false;
        do {
            Refill(s);
            if (!Step(s, Stage::Header, progressed)) return {};
        } while (!progressed && !s.atEnd);
        bool multiple = true;
        if (!progressed || !MultipleScans(s, multiple) || multiple) return {};
        if (s.src.num_components < 3 || s.src.data_precision != 8) return {};
        if (!SheetTooLarge(s.src.image_width, s.src.image_height).empty()) return {};

        bool context = false;
        JpegBands out;
        const std::vector<BandSpan> spans = PlanBands(s.src, bandRows, out, context);
        StreamBands bands;
        bands.written.assign(spans.size(), 0);
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int threads = std::clamp(std::min(cores, kMaxBandThreads) - 1, 1, static_cast<int>(spans.size()));
        // At most this many bands' rows wait for a thread: the decoder waits rather than
        // the coefficients pile up.
        const std::size_t waiting = 2 * static_cast<std::size_t>(threads);

        auto worker = [&] {
            EncodeState e;
            e.dst.err = QuietErrors(e.err);
            for (;;) {
                std::size_t b;
                {
                    std::unique_lock lock(bands.mutex);
                    bands.work.wait(lock, [&] { return bands.next < bands.ready || bands.finished || bands.failed; });
                    if (bands.failed || bands.next >= bands.ready) return;
                    b = bands.next++;
                }
                const bool ok = EncodeBand(e, s.src, s.blockRows, spans[b], context);
                bool copied = false;
                if (ok) try {
                        out.bands[b].bytes.assign(e.out.data, e.out.data + e.out.size);
                        if (written) written(out.bands[b]);
                        copied = true;
                    } catch (const std::exception&) {
                    }
                std::lock_guard lock(bands.mutex);
                if (!copied) bands.failed = true;
                bands.written[b] = 1;
                while (bands.lowest < spans.size() && bands.written[bands.lowest]) ++bands.lowest;
                bands.done.notify_all();
                if (bands.failed) bands.work.notify_all();
            }
        };
        std::vector<std::jthread> pool;
        struct Stop {
            StreamBands& bands;
            std::vector<std::jthread>& pool;
            ~Stop() {
                {
                    std::lock_guard lock(bands.mutex);
                    bands.finished = true;
                }
                bands.work.notify_all();
                pool.clear();
            }
        } stop{bands, pool};
        for (int t = 0; t < threads; ++t) pool.emplace_back(worker);

        const int mcuRows = s.src.max_v_samp_factor * DCTSIZE;
        const auto totalMcuRows = static_cast<int>((s.src.image_height + static_cast<JDIMENSION>(mcuRows) - 1) / static_cast<JDIMENSION>(mcuRows));
        // Hands on the bands whose rows are all in, and lets go of the rows no band still to
        // be written reads.
        auto handOn = [&](int rowsIn) {
            std::unique_lock lock(bands.mutex);
            std::size_t ready = bands.ready;
            while (ready < spans.size() && spans[ready].contextEnd <= rowsIn) ++ready;
            if (ready != bands.ready) {
                bands.ready = ready;
                bands.work.notify_all();
            }
            bands.done.wait(lock, [&] { return bands.failed || bands.ready - bands.lowest <= waiting; });
            const int keepFrom = bands.lowest < spans.size() ? spans[bands.lowest].contextFirst : totalMcuRows;
            lock.unlock();
            for (std::size_t c = 0; c < s.blockRows.size(); ++c) {
                const auto v = static_cast<std::size_t>(s.src.comp_info[c].v_samp_factor);
                const std::size_t until = std::min(s.blockRows[c].size(), static_cast<std::size_t>(keepFrom) * v);
                for (std::size_t r = s.released[c]; r < until; ++r) {
                    JBLOCKROW& row = s.blockRows[c][r];
                    if (s.spare[c].size() < s.spare[c].capacity()) {
                        s.spare[c].push_back(row);
                    } else {
                        std::free(row);
                    }
                    row = nullptr;
                }
                s.released[c] = std::max(s.released[c], until);
            }
        };
        for (progressed = false; !progressed;) {
            if (!Step(s, Stage::Coefficients, progressed)) return {};
            // A damaged file is not cut: its rows are told as read by the decoder that
            // decodes it whole.
            if (s.err.pub.num_warnings > 0) return {};
            handOn(progressed ? totalMcuRows : static_cast<int>(s.src.input_iMCU_row));
            if (bands.failed) return {};
            if (!progressed) {
                if (s.atEnd && s.source.bytes_in_buffer == 0) return {};
                Refill(s);
            }
        }
        {
            std::unique_lock lock(bands.mutex);
            bands.done.wait(lock, [&] { return bands.failed || bands.lowest == spans.size(); });
            if (bands.failed) return {};
        }
        return out;
    } catch (const std::exception&) {
        return {};
    }
}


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

JpegInfo DecodeJpegRows(const std::string& path, PixelLayout layout,
                        const std::function<void(const JpegInfo&)>& start,
                        const std::function<void(int, int, const std::uint8_t*, std::size_t)>& rows) {
    DecodeState s;
    Open(s, path);
    JpegInfo info;
    // What the callbacks throw is carried over the decoder's frames and thrown from here.
    std::exception_ptr thrown;
    auto guarded = [&](auto&& call) {
        if (thrown) return;
        try {
            call();
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    const bool ran = RunRows(
        s, layout, [&](const JpegInfo& i) { guarded([&] { start(i); }); },
        [&](int y, int n, const std::uint8_t* p, std::size_t stride) { guarded([&] { rows(y, n, p, stride); }); },
        thrown, info);
    if (thrown) std::rethrow_exception(thrown);
    if (!ran) Fail(path, std::string("ошибка JPEG: ") + s.err.message);
    return info;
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

namespace travik {

std::size_t JpegBands::Bytes() const {
    std::size_t n = 0;
    for (const JpegBand& b : bands) n += b.bytes.size();
    return n;
}

JpegBands CutJpegIntoBands(const std::string& path, int bandRows) {
    try {
        CutState s;
        RequireRegularFile(path);
        s.file = std::fopen(path.c_str(), "rb");
        if (!s.file) return {};
        std::setvbuf(s.file, s.fileBuffer, _IOFBF, sizeof s.fileBuffer);
        s.src.err = QuietErrors(s.err);
        if (!ReadCoefficients(s)) return {};

        bool context = false;
        JpegBands out;
        const std::vector<BandSpan> spans = PlanBands(s.src, bandRows, out, context);

        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int threads = std::clamp(std::min(cores, kMaxBandThreads), 1, static_cast<int>(spans.size()));
        RunAtOnce(threads, [&](int) {
            EncodeState e;
            e.dst.err = QuietErrors(e.err);
            for (std::size_t b = next++; b < spans.size() && !failed; b = next++) {
                if (!EncodeBand(e, s.src, s.blockRows, spans[b], context)) {
                    failed = true;
                    return;
                }
                out.bands[b].bytes.assign(e.out.data, e.out.data + e.out.size);
            }
        });
        if (failed) return {};
        return out;
    } catch (const std::exception&) {
        // Out of memory, no thread to be had: the sheet is kept the usual way.
        return {};
    }
}

bool DecodeJpegBand(const JpegBand& band, int width, PixelLayout layout, std::uint8_t* dst,
                    std::size_t stride, int level) {
    if (level < 0 || level > kMaxJpegBandLevel) return false;
    BandDecodeState s;
    s.cinfo.err = QuietErrors(s.err);
    return RunBand(
        s, band, width, layout, [&](int i) { return dst + static_cast<std::size_t>(i) * stride; },
        [](int, int) {}, level);
}

bool JpegBandMatches(const JpegBand& band, int width, PixelLayout layout,
                     const std::uint8_t* expected, std::size_t stride) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * BytesPerPixel(layout);
    std::vector<std::uint8_t> scratch(rowBytes * kRowBatch);
    auto slot = [&](int i) { return scratch.data() + static_cast<std::size_t>(i % kRowBatch) * rowBytes; };
    bool same = true;
    BandDecodeState s;
    s.cinfo.err = QuietErrors(s.err);
    const bool decoded = RunBand(s, band, width, layout, slot, [&](int i, int n) {
        for (int k = i; k < i + n; ++k)
            if (std::memcmp(slot(k), expected + static_cast<std::size_t>(k) * stride, rowBytes) != 0)
                same = false;
    });
    return decoded && same;
}

}  // namespace travik
