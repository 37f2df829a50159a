#include "platform/qt/CanvasBands.h"

#include <QImage>
#include <algorithm>
#include <thread>

namespace travik {

int DefaultBandCount(int rows) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(rows / kMinBandRows, 1, cores);
}

QtCanvasBands::QtCanvasBands(QImage& picture, int deviceWidth, int count) {
    const int rows = picture.height();
    if (count <= 0) count = DefaultBandCount(rows);
    // Rows per band rounded up to whole hatch cells, so every band starts where the
    // brushes' eight-row pattern starts.
    int per = (rows + count - 1) / std::max(1, count);
    per = std::max(8, (per + 7) / 8 * 8);
    for (int from = 0; from < rows || from == 0; from += per) {
        const int to = std::min(rows, from + per);
        canvases_.push_back(std::make_unique<QtCanvas>(picture, from, to, deviceWidth));
        pointers_.push_back(canvases_.back().get());
        rows_.push_back(from);
        if (rows <= 0) break;
    }
}

}  // namespace travik
