// A picture cut into bands of rows, a canvas for each, so that the map can be drawn on
// every core at once: each band draws everything, and writes only its own rows.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/qt/QtCanvas.h"

class QImage;

namespace travik {

// Bands worth making for a picture `rows` high: one per core, each at least kMinBandRows
// high, and one alone for a small picture.
inline constexpr int kMinBandRows = 64;
int DefaultBandCount(int rows);

class QtCanvasBands {
public:
    // count 0 takes DefaultBandCount. Each band starts on a row that is a multiple of 8;
    // fewer bands than asked come out when the picture has too few rows for them.
    QtCanvasBands(QImage& picture, int deviceWidth, int count = 0);

    std::span<Canvas* const> Canvases() const { return pointers_; }
    // Every band's QtCanvas::SetPixelOrigin.
    void SetPixelOrigin(int x, int y) {
        for (auto& c : canvases_) c->SetPixelOrigin(x, y);
    }
    int RowFrom(int band) const { return rows_[static_cast<std::size_t>(band)]; }

private:
    std::vector<std::unique_ptr<QtCanvas>> canvases_;
    std::vector<Canvas*> pointers_;
    std::vector<int> rows_;
};

}  // namespace travik
