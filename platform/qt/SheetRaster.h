// The scanned sheet as it was loaded, kept to be put back under the map by every redraw and
// to be traced, in a compact form that gives every pixel back exactly: one byte a pixel when
// every pixel is grey or the scan has at most 256 colours; otherwise bands of rows of three
// bytes a pixel, each compressed without loss when that halves it at least (paper and flat
// colours), kept as they are otherwise (noise).
// The picture the map is drawn on is then the only full-size copy of the sheet in memory.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Trace.h"

namespace travik {

class SheetRaster {
public:
    enum class Form { None, Grey, Indexed, Colour };

    SheetRaster();
    ~SheetRaster();
    SheetRaster(SheetRaster&&) noexcept;
    SheetRaster& operator=(SheetRaster&&) noexcept;
    // From a picture in Format_RGB32, as LoadRasterPicture gives it (any other format is
    // converted first). Throws std::bad_alloc when the memory for the compact form is not
    // to be had.
    explicit SheetRaster(const QImage& loaded);

    Form Kind() const { return form_; }
    bool IsNull() const { return form_ == Form::None; }
    QSize Size() const { return {width_, height_}; }
    // The bytes the sheet's pixels take.
    std::size_t Bytes() const;

    // Writes the sheet as loaded over every pixel of `picture` (Format_RGB32, of the
    // sheet's size); rows are written by several threads at once on a large sheet.
    void PutBack(QImage& picture) const;

    // The sheet's pixels for tracing, on the thread that made the sheet; valid while this
    // object lives and is not assigned.
    ScanPixels Scan() const;

    // Rows to a band of the colour form.
    static constexpr int kBandRows = 16;

private:
    struct Band {
        std::vector<std::uint8_t> bytes;
        bool compressed = false;
    };
    class Rows;
    // Writes the `rows` rows of a band, `rowBytes` each, to `out` as red, green, blue;
    // `context` is the thread's decompression context.
    void StoreColourBands(const QImage& loaded);
    static void DecodeBand(const Band& band, std::size_t rowBytes, int rows, std::uint8_t* out,
                           void* context);

    Form form_ = Form::None;
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;              // bytes from one row to the next
    std::vector<std::uint8_t> data_;      // the one-byte forms: rows of one byte a pixel
    std::vector<std::uint32_t> palette_;  // 0xFFRRGGBB of each byte value (one-byte forms)
    std::vector<Band> bands_;             // the colour form
    std::unique_ptr<Rows> rows_;          // the colour form's rows for tracing
};

}  // namespace travik
