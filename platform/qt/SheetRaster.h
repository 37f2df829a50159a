// The scanned sheet as it was loaded, kept to be put back under the map by every redraw and
// to be traced, in a compact form that gives every pixel back exactly: one byte a pixel when
// every pixel is grey or the scan has at most 256 colours; otherwise bands of rows of three
// bytes a pixel, each compressed without loss when that halves it at least (paper and flat
// colours), kept as they are otherwise (noise). A colour sheet loaded from a JPEG keeps its
// rows as bands of the file's own coefficients, small JPEGs, wherever such a band was found
// to decode to exactly the rows loaded; the other colour forms hold the rest.
// The window's view of the scan (ScanLayer) takes pieces of it apart as they are shown.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    // A colour sheet held as the bands of its JPEG alone, as CutJpegIntoBandsAsRead cuts
    // them while the file is read: the bands decode to the file's own pixels, with no
    // picture to compare them with. Bands that do not cover the rows of their picture once
    // each make no sheet (IsNull).
    // `overview`, when of the size Overview has, is kept as the sheet's overview.
    explicit SheetRaster(JpegBands jpeg, std::vector<std::uint32_t> overview = {});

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

    // The sheet's rows in the pieces it is held in, top to bottom (the colour form's bands;
    // runs of kStripRows rows of the one-byte forms): a piece is taken apart whole or not at
    // all. Every piece but the last starts and ends on a multiple of kStripAlign rows.
    int Strips() const;
    int StripFrom(int strip) const;
    int StripRows(int strip) const;
    // The piece holding row v (0 <= v < height).
    int StripOf(int v) const;
    // Writes a piece at 1/2^level of the sheet's size (level 0 .. kMaxStripLevel) as
    // 0xFFRRGGBB pixels: LevelSize(width, level) a row, its rows from
    // StripFrom / 2^level to LevelSize(StripFrom + StripRows, level), row i at out + i * stride
    // (in pixels). Level 0 is the sheet's own pixels, exactly as PutBack writes them; a JPEG
    // band is reduced by the decoder's DCT scaling, any other piece by the mean of each
    // square of 2^level pixels. Safe on several threads at once. False (the rows grey) when
    // a band will not come apart; throws std::bad_alloc when memory for the work is short.
    bool DecodeStrip(int strip, int level, std::uint32_t* out, std::size_t stride) const;

    // A sheet made from rows as they are decoded (a file read a few rows at a time), never
    // holding more than a few batches of them in 32 bits; it keeps, besides, the sheet
    // reduced to an eighth (Overview). Throws std::bad_alloc when memory is short for it.
    class Builder {
    public:
        Builder(int width, int height);
        ~Builder();
        // Rows y .. y + n - 1, in order from the first, row i at rows + i * stride pixels,
        // 0xXXRRGGBB (the top byte is not read).
        void Add(int y, int n, const std::uint32_t* rows, std::size_t stride);
        // The sheet; rows never added are grey.
        SheetRaster Finish();

    private:
        class Impl;
        std::unique_ptr<Impl> impl_;
    };

    // The sheet at 1/2^kMaxStripLevel of its size, LevelSize(width, kMaxStripLevel) pixels
    // a row: each pixel the mean of its square of the sheet (a Builder's), or as the
    // decoder reduces a JPEG's bands (given with them); null when the sheet was made
    // without one.
    const std::uint32_t* Overview() const;

    static constexpr int kStripRows = 128;
    static constexpr int kStripAlign = 8;
    static constexpr int kMaxStripLevel = 3;
    // Pixels of a side of n at 1/2^level, rounded up.
    static int LevelSize(int n, int level) { return static_cast<int>((static_cast<std::int64_t>(n) + (std::int64_t{1} << level) - 1) >> level); }

    // Rows to a band of the colour form.
    static constexpr int kBandRows = 16;
    static_assert(kBandRows % kStripAlign == 0 && kStripRows % kStripAlign == 0);
    static_assert(kStripAlign % (1 << kMaxStripLevel) == 0);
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
    void StoreColourBand(const std::function<const std::uint32_t*(int)>& row, Band& band, void* context) const;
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
    std::vector<std::uint32_t> overview_;  // see Overview
};

}  // namespace travik
