// Pages drawn in slices by several PDF writers at once, joined into one file: each page of
// the joined file draws the same page of every slice in turn, each slice as a form of its
// own with its own fonts, patterns and pictures, so that a slice's content stream is
// compressed by the writer that made it, on its own core.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

// The slices are whole PDF files as Qt's writer makes them, with the same number of pages;
// the joined file takes the first slice's header, document information and page sizes, and
// goes to `write` piece by piece as it is made. Throws TravikError when a slice is not such
// a file (before anything is written).
void JoinPdfSlices(const std::vector<std::string_view>& slices,
                   const std::function<void(std::string_view)>& write);
// The same into a string.
std::string JoinPdfSlices(const std::vector<std::string_view>& slices);

}  // namespace travik
