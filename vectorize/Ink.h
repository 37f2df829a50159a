// Telling the pixels of one ink from the paper and from the other inks, by colour distance
// in CIELAB (delta E 1976).
#pragma once

#include <cstdint>

#include "platform/Trace.h"

namespace travik {

struct Lab {
    float L = 0, a = 0, b = 0;
};

// 0x..RRGGBB (the alpha byte is ignored) in sRGB to CIELAB under D65.
Lab RgbToLab(std::uint32_t rgb);
float DeltaE(const Lab& p, const Lab& q);

// The colour of the paper of a scan: the middle value of each of L, a and b over a grid of
// samples in [u0, u1) x [v0, v1). On a map sheet most of the pixels are paper.
Lab PaperColour(const ScanPixels& scan, int u0, int v0, int u1, int v1);

// The ink of a press on the scan: the pixel farthest from the paper within `radius` pixels
// of (u, v), averaged with the pixels of that window within 10 delta E of it. 0xRRGGBB.
std::uint32_t PickInkColour(const ScanPixels& scan, int u, int v, int radius = 3);

// How a pixel stands to the ink. A scanned line is a blend of ink and paper at its edges
// and, through the JPEG, a little of the colours beside it: a pixel is `Core` within the
// tolerance of the ink, `Edge` when it is at least half ink on the way from the paper to the
// ink, within the tolerance of that way, `Other` when it is neither ink nor paper (another
// ink), else `Paper`.
enum class InkClass : std::uint8_t { Paper = 0, Edge = 1, Core = 2, Other = 3 };

class InkModel {
public:
    InkModel(std::uint32_t inkRgb, Lab paper, double tolerance);

    InkClass Classify(std::uint32_t rgb) const { return Classify(RgbToLab(rgb)); }
    InkClass Classify(const Lab& c) const;
    // How much of the pixel is ink, 0 .. 1: its place on the way from the paper to the ink,
    // 0 for a colour off that way (another ink).
    float Coverage(std::uint32_t rgb) const;

    const Lab& Ink() const { return ink_; }
    const Lab& Paper() const { return paper_; }
    double Tolerance() const { return tol_; }

private:
    Lab ink_, paper_;
    float tol_;
    float axis_[3];   // paper to ink
    float axisLen2_;  // its squared length
};

}  // namespace travik
