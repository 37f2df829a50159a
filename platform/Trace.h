// Following a drawn line on a scan between two points: the cheapest path over the scan's
// pixels, cheap where a pixel has the colour of the line under the first point, searched in
// a corridor around the straight segment, then simplified to half a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace travik {

// Rows of a scan kept in a form of their own (compressed, say), handed out one at a time as
// three bytes a pixel: red, green, blue. A row stays valid until the next call.
class ScanRows {
public:
    virtual ~ScanRows() = default;
    virtual const std::uint8_t* Row(int v) const = 0;
};

// A scan in memory: 32-bit pixels 0xAARRGGBB (QImage's RGB32), rows `stride` pixels apart;
// or, with `bytes` instead, rows `stride` bytes apart of one byte a pixel (its colour in
// `palette`, 256 entries) or, without a palette, of three (red, green, blue); or, with
// `rows` instead, rows of three bytes a pixel from there.
struct ScanPixels {
    const std::uint32_t* pixels = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
    const std::uint8_t* bytes = nullptr;
    const std::uint32_t* palette = nullptr;
    const ScanRows* rows = nullptr;

    bool empty() const { return (!pixels && !bytes && !rows) || width <= 0 || height <= 0; }
    std::uint32_t at(int u, int v) const {
        const std::size_t row = static_cast<std::size_t>(v) * stride;
        if (pixels) return pixels[row + static_cast<std::size_t>(u)];
        if (palette) return palette[bytes[row + static_cast<std::size_t>(u)]];
        const std::uint8_t* p = rows ? rows->Row(v) + 3 * static_cast<std::size_t>(u)
                                     : bytes + row + 3 * static_cast<std::size_t>(u);
        return 0xFF000000u | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    }
};

struct ScanPoint {
    int u = 0;
    int v = 0;
    bool operator==(const ScanPoint&) const = default;
};

struct TraceResult {
    // True when a drawn line joins the points; false gives the straight segment.
    bool Found = false;
    // The path from the first point to the second, simplified: both ends included.
    std::vector<ScanPoint> Path;
};

// How the cheapest path is searched for. Both find the same path: the whole corridor looks
// at every pixel beside the line; following the line first looks off it only where a step
// off the line may pay (across a gap, at a junction), and is many times faster.
enum class TraceSearch { FollowLineFirst, WholeCorridor };

// The line between `from` and `to` (both inside the scan). The colour of the line is the
// darkest pixel within two pixels of `from`; `to` moves to the nearest pixel of that colour
// within two pixels, so the vertex lands on the line.
TraceResult TraceLine(const ScanPixels& scan, ScanPoint from, ScanPoint to,
                      TraceSearch search = TraceSearch::FollowLineFirst);

// Douglas-Peucker: the fewest points that keep every dropped point within `tolerance`
// pixels of the simplified line; the ends are kept.
std::vector<ScanPoint> SimplifyPath(const std::vector<ScanPoint>& path, double tolerance);

}  // namespace travik
