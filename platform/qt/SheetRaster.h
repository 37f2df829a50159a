// The scanned sheet as it was loaded, kept to be put back under the map by every redraw and
// to be traced, in the most compact form that gives every pixel back exactly: one byte a
// pixel when every pixel is grey or the scan has at most 256 colours, three otherwise. The
// picture the map is drawn on is then the only 32-bit copy of the sheet in memory.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Trace.h"

namespace travik {

class SheetRaster {
public:
    enum class Form { None, Grey, Indexed, Colour };

    SheetRaster() = default;
    // From a picture in Format_RGB32, as LoadRasterPicture gives it (any other format is
    // converted first). Throws std::bad_alloc when the memory for the compact form is not
    // to be had.
    explicit SheetRaster(const QImage& loaded);

    Form Kind() const { return form_; }
    bool IsNull() const { return form_ == Form::None; }
    QSize Size() const { return {width_, height_}; }
    // The bytes the sheet's pixels take.
    std::size_t Bytes() const { return data_.size(); }

    // Writes the sheet as loaded over every pixel of `picture` (Format_RGB32, of the
    // sheet's size); rows are written by several threads at once on a large sheet.
    void PutBack(QImage& picture) const;

    // The sheet's pixels for tracing; valid while this object lives and is not assigned.
    ScanPixels Scan() const;

private:
    Form form_ = Form::None;
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;         // bytes from one row to the next
    std::vector<std::uint8_t> data_;  // rows of one byte a pixel, or of red, green, blue
    std::vector<std::uint32_t> palette_;  // 0xFFRRGGBB of each byte value (one-byte forms)
};

}  // namespace travik
