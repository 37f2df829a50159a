// The scanned sheet as the window shows it: any part of it at any zoom, painted into a
// window-sized frame from the compact sheet. Pieces of the sheet (its strips, at full size
// or reduced to halves, quarters, eighths) are taken apart as a view needs them and kept in
// a cache of bounded size; views reduced further are read from an overview of the whole
// sheet made once. No full-size 32-bit copy of the sheet is ever made.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace travik {

class SheetRaster;

class ScanLayer {
public:
    // What shows outside the sheet: the white of an empty page, as the window shows with
    // no sheet.
    static constexpr QRgb kBackground = 0xFFFFFFFFu;
    static constexpr std::size_t kDefaultCacheBytes = std::size_t{256} << 20;

    // Over `sheet`, which must outlive the layer and stay as it is while the layer lives
    // (a new sheet takes a new layer). `cacheBytes`: the most the pieces kept taken apart
    // may take.
    explicit ScanLayer(const SheetRaster& sheet, std::size_t cacheBytes = kDefaultCacheBytes);
    ~ScanLayer();
    ScanLayer(const ScanLayer&) = delete;
    ScanLayer& operator=(const ScanLayer&) = delete;

    // The sheet's size in its own pixels.
    QSize Size() const;

    // Fills every pixel of `frame` (Format_RGB32, any size; other formats are left as they
    // are) with the sheet as seen when the sheet's pixel (u, v) covers the frame's pixels
    // from ((u - originU) * zoom, (v - originV) * zoom) to ((u + 1 - originU) * zoom,
    // (v + 1 - originV) * zoom): each frame pixel shows the sheet's pixel under its centre,
    // taken from the level of detail nearest at or above the zoom (below zoom 1/2 a reduced
    // copy whose pixels are the mean of the sheet's). Frame pixels off the sheet take
    // kBackground. At zoom 1 with the origin on whole pixels the frame holds the sheet's
    // own pixels exactly. A piece that cannot be had for memory is drawn from a coarser
    // level; with none at all its pixels are grey. May be called from several threads.
    void Paint(QImage& frame, double originU, double originV, double zoom) const;

    // The level a zoom is drawn from: 0 for the sheet's own pixels, k for 1/2^k.
    static int LevelFor(double zoom);

    // The bytes now held taken apart: the cache and the overview.
    std::size_t HeldBytes() const;
    std::size_t CacheLimit() const;
    void SetCacheLimit(std::size_t bytes);
    // Drops every piece kept taken apart (the overview stays).
    void DropCache() const;

    // The cache size the window gives a layer: the setting "scan/tileCacheMb" of the
    // program's settings (TRAVIK/travik), in megabytes, kDefaultCacheBytes when it is not
    // set or not a number of at least 16.
    static std::size_t CacheLimitFromSettings();

private:
    class Cache;
    const SheetRaster& sheet_;
    std::unique_ptr<Cache> cache_;
};

}  // namespace travik
