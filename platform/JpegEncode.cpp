// JPEG compression for sample sheets, with libjpeg errors turned into TravikError the same
// way as in the decoder (longjmp out of libjpeg, then throw from plain C++ code).
#include "platform/JpegEncode.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/Error.h"

namespace travik {

namespace {

struct ErrorManager {
    // Must stay the first member: OnEncodeErrorExit casts libjpeg's pointer to it back to the
    // whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's handler that ends the process; the message goes into storage that outlives
// Run, so WriteJpegFile can still quote it.
extern "C" void OnEncodeErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

extern "C" void OnEncodeOutputMessage(j_common_ptr) {}

// Lives in WriteJpegFile's frame, not Run's, so a longjmp into Run skips no destructor and the
// cleanup is the same after success, a libjpeg error or an exception from fillRow.
struct EncodeState {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    std::FILE* file = nullptr;
    bool created = false;
    std::vector<std::uint8_t> row;

    ~EncodeState() {
        if (created) jpeg_destroy_compress(&cinfo);
        if (file) std::fclose(file);
    }
};

// Returns false after a libjpeg error. fillRow may throw; no libjpeg frame is on the stack
// when it runs.
bool Run(EncodeState& s, int width, int height, const JpegEncodeOptions& o,
         const std::function<void(int, std::uint8_t*)>& fillRow) {
    // Set before the first libjpeg call, as creating the compressor can already fail.
    if (setjmp(s.err.jump)) return false;
    jpeg_create_compress(&s.cinfo);
    s.created = true;
    jpeg_stdio_dest(&s.cinfo, s.file);
    s.cinfo.image_width = static_cast<JDIMENSION>(width);
    s.cinfo.image_height = static_cast<JDIMENSION>(height);
    s.cinfo.input_components = o.components;
    s.cinfo.in_color_space = o.components == 1   ? JCS_GRAYSCALE
                             : o.components == 4 ? JCS_CMYK
                                                 : JCS_RGB;
    // Needs the input colour space set above, and resets sampling and scan settings, so the
    // choices below must follow it.
    jpeg_set_defaults(&s.cinfo);
    jpeg_set_quality(&s.cinfo, o.quality, TRUE);
    // Also resets the sampling factors, so it must come before the block below.
    if (o.components == 4 && o.ycck) jpeg_set_colorspace(&s.cinfo, JCS_YCCK);
    if (o.components == 3 || (o.components == 4 && o.ycck)) {
        s.cinfo.comp_info[0].h_samp_factor = o.hSampling;
        s.cinfo.comp_info[0].v_samp_factor = o.vSampling;
        for (int c = 1; c < s.cinfo.num_components; ++c)
            s.cinfo.comp_info[c].h_samp_factor = s.cinfo.comp_info[c].v_samp_factor = 1;
        if (o.components == 4 && o.ycck) {
            s.cinfo.comp_info[3].h_samp_factor = o.hSampling;
            s.cinfo.comp_info[3].v_samp_factor = o.vSampling;
        }
    }
    s.cinfo.restart_in_rows = o.restartRows;
    if (o.progressive) jpeg_simple_progression(&s.cinfo);
    jpeg_start_compress(&s.cinfo, TRUE);
    JSAMPROW rows[1] = {s.row.data()};
    for (int y = 0; y < height; ++y) {
        fillRow(y, s.row.data());
        jpeg_write_scanlines(&s.cinfo, rows, 1);
    }
    // Writes the scans of a progressive file from the buffered coefficients, so libjpeg can still
    // fail and jump here.
    jpeg_finish_compress(&s.cinfo);
    return true;
}

}  // namespace

void WriteJpegFile(const std::string& path, int width, int height, const JpegEncodeOptions& options,
                   const std::function<void(int y, std::uint8_t* row)>& fillRow) {
    // Checked before fopen, which empties an existing file, so a refused size or component count
    // leaves it as it was.
    if (width <= 0 || height <= 0 || width > 65500 || height > 65500)
        throw TravikError(path + ": недопустимый размер изображения");
    if (options.components != 1 && options.components != 3 && options.components != 4)
        throw TravikError(path + ": недопустимое число компонент");
    EncodeState s;
    s.row.resize(static_cast<std::size_t>(width) * options.components);
    s.file = std::fopen(path.c_str(), "wb");
    if (!s.file)
        throw TravikError(path + ": не удается создать файл (" + std::strerror(errno) + ")");
    // The defaults go in first, as jpeg_std_error would overwrite the two handlers set next.
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = OnEncodeErrorExit;
    s.err.pub.output_message = OnEncodeOutputMessage;
    if (!Run(s, width, height, options, fillRow))
        throw TravikError(path + ": ошибка JPEG: " + s.err.message);
    // Closed by hand because buffered data may fail to reach the disk only now; s.file is cleared
    // first so the destructor does not close it twice.
    std::FILE* f = s.file;
    s.file = nullptr;
    if (std::fclose(f) != 0) throw TravikError(path + ": ошибка записи файла");
}

}  // namespace travik
