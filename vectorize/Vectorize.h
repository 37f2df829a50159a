// Vectorizing the line work of one ink of a scan at once: the pixels of the ink, their
// centre lines, the lines joined across the crossings of other inks, smoothed and simplified.
// Pixels in, polylines in raster pixels out (u the column, v the row, a pixel's centre at
// whole values); nothing of the map.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Trace.h"

namespace travik {

struct LinePoint {
    double u = 0;
    double v = 0;
};
using VectorLine = std::vector<LinePoint>;

struct VectorizeOptions {
    std::uint32_t Colour = 0;  // the ink, 0xRRGGBB
    double Tolerance = 30;     // delta E of a pixel of the ink's core
    double MinLength = 30;     // a line kept is at least this long and this wide or high
    // Ends facing each other across another ink up to this wide are joined (a road or a
    // river crossing the line).
    double GapJoin = 12;
    double Bridge = 0;      // ends facing each other across the paper (a label's gap)
    double Simplify = 0.5;  // the lines keep every pixel of the trace within this
    int SpeckArea = 6;      // specks of the ink smaller than this are dropped
    int HoleArea = 4;       // holes in the ink up to this are filled
    // The part of the scan: columns [U0, U1), rows [V0, V1); all of it when U1 <= U0.
    int U0 = 0, V0 = 0, U1 = 0, V1 = 0;
    int Threads = 0;  // 0: every core
    int Tile = 1024;  // the side of a tile
    // Asked between tiles; true stops the work (the result is then Cancelled and empty).
    const std::atomic<bool>* Cancel = nullptr;
    // Told the tiles done and their number, from any of the threads at work.
    std::function<void(int done, int total)> Progress;
};

struct VectorizeResult {
    std::vector<VectorLine> Lines;
    bool Cancelled = false;
    bool InkFound = false;  // some pixel of the region is of the ink
};

VectorizeResult VectorizeInk(const ScanPixels& scan, const VectorizeOptions& options);

// Parts exposed for their tests.
namespace vectorize_detail {

// A binary picture, row by row, one byte a pixel (0 or 1).
struct Mask {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Mask() = default;
    Mask(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
    std::uint8_t& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    std::uint8_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    bool get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && at(x, y); }
};

// Thins the mask to lines one pixel wide in place (Guo and Hall's parallel thinning: the
// edge is peeled a layer at a time from every side, so what stays is the middle).
void Thin(Mask& m);
// Removes the components of ones under `minArea` pixels and fills the components of zeros
// up to `maxHole` pixels, each only when it does not touch the edge of the picture.
void DropSpecksFillHoles(Mask& m, int minArea, int maxHole);

struct SkeletonPixel {
    int u = 0, v = 0;
    float width = 1;  // the width of the line there
};
// The skeleton's pixels as chains: the pieces between ends and junctions, spurs shorter than
// a few line widths pruned, and at each junction the branches that continue each other's
// direction joined into one chain. Pixels are sorted by row, then column.
std::vector<std::vector<SkeletonPixel>> TraceSkeleton(std::vector<SkeletonPixel> pixels);

// Douglas-Peucker on a polyline of doubles; the ends kept.
VectorLine SimplifyLine(const VectorLine& line, double tolerance);

}  // namespace vectorize_detail

}  // namespace travik
