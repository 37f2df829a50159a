// Synthetic contour sheets with their truth, for measuring the vectorizer: smooth relief as
// brown contours (2 px, every fifth 4 px and broken by its elevation), a road, a river and
// grid lines over them, paper tone with noise, a little blur; and the figures of a set of
// found lines against the truth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vectorize/Vectorize.h"

namespace travik {

struct ContourSheetOptions {
    int Width = 3000;
    int Height = 2400;
    unsigned Seed = 1;
    int Bumps = 7;          // hills and hollows of the relief
    int Levels = 40;        // contour levels between the lowest and the highest point
    bool Labels = true;     // index contours broken by their elevation
    bool OtherInks = true;  // the road, the river and the grid lines
};

struct ContourSheet {
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0xFFRRGGBB, before any JPEG
    std::uint32_t Ink = 0;              // the contours' colour, 0xRRGGBB
    // The contours' centre lines as drawn (raster pixels, a pixel's centre at whole values):
    // whole, and without the label gaps.
    std::vector<VectorLine> Whole, Drawn;
    int Contours = 0;     // contour lines (each a piece of Whole)
    int LabelBreaks = 0;  // gaps cut for labels
};

ContourSheet MakeContourSheet(const ContourSheetOptions& options);
// The sheet as a JPEG of that quality (chroma halved both ways, as scanners write them).
void WriteContourSheetJpeg(const ContourSheet& sheet, const std::string& path, int quality);

// The truth as JSON: {"Width", "Height", "Ink", "Contours", "LabelBreaks", "Whole", "Drawn"}.
std::string ContourTruthJson(const ContourSheet& sheet);
// Read back (pixels left empty); throws TravikError on a malformed text.
ContourSheet ParseContourTruth(const std::string& json);
// {"Lines": [[[u, v], ...], ...]} as travik-cli vectorize --json prints it.
std::vector<VectorLine> ParseLinesJson(const std::string& json);

struct ContourScore {
    double Recall = 0;        // share of the drawn contour length within 2 px of a found line
    double Precision = 0;     // share of the found length within 2 px of a contour
    double MedianOffset = 0;  // of the found points within 2 px, from the nearest contour
    int Pieces = 0;           // found lines
    int Spurs = 0;            // found lines under 10 px
};
ContourScore ScoreContours(const ContourSheet& truth, const std::vector<VectorLine>& found);

}  // namespace travik
