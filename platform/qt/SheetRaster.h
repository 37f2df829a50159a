// The scanned sheet as it was loaded, kept to be put back under the map by every redraw and
// to be traced, in a compact form that gives every pixel back exactly: one byte a pixel when
// every pixel is grey or the scan has at most 256 colours; otherwise bands of rows of three
// bytes a pixel, each compressed without loss when that halves it at least (paper and flat
// colours), kept as they are otherwise (noise). A colour sheet loaded from a JPEG keeps its
// rows as bands of the file's own coefficients, small JPEGs, wherever such a band was found
// to decode to exactly the rows loaded; the other colour forms hold the rest.
// The picture the map is drawn on is then the only full-size copy of the sheet in memory.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Jpeg.h"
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
    // The same, given also the file the picture was decoded from cut into bands beforehand
    // (CutJpegIntoBands): a colour sheet keeps each band that decodes to exactly the rows of
    // `loaded` (every band is decoded and compared here, on several threads), and takes the
    // rows of any other from `loaded`. Bands of another size, or none, are simply not used.
    SheetRaster(const QImage& loaded, JpegBands jpeg);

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

    // Rows of the sheet held as bands of its JPEG.
    int JpegRows() const;

    // Rows to a band of the colour form.
    static constexpr int kBandRows = 16;
    // Rows to a band of a JPEG, about: whole rows of the file's blocks.
    static constexpr int kJpegBandRows = 128;

private:
    enum class BandKind : std::uint8_t { Raw, Zstd, Jpeg };
    struct Band {
        BandKind kind = BandKind::Raw;
        JpegBand data;  // its bytes and rows, whatever the kind
    };
    class Rows;
    void StoreColourBands(const QImage& loaded, JpegBands jpeg);
    void StoreColourBand(const QImage& loaded, Band& band, void* context) const;
    // Writes a band's rows, width * 3 bytes each, to `out` as red, green, blue; `context`
    // is the thread's decompression context, `scratch` room for a band's 32-bit rows.
    static void DecodeBand(const Band& band, int width, std::uint8_t* out, void* context,
                           std::vector<std::uint32_t>& scratch);

    Form form_ = Form::None;
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;              // bytes from one row to the next
    std::vector<std::uint8_t> data_;      // the one-byte forms: rows of one byte a pixel
    std::vector<std::uint32_t> palette_;  // 0xFFRRGGBB of each byte value (one-byte forms)
    std::vector<Band> bands_;             // the colour form, top to bottom
    std::vector<std::uint32_t> bandOfRow_;  // the colour form: the band of each row
    std::unique_ptr<Rows> rows_;          // the colour form's rows for tracing
};

}  // namespace travik
