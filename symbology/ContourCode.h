// The classifier's entry for contour lines: what vectorized contours are made of unless the
// operator chooses another code.
#pragma once

#include <cstdint>
#include <optional>

#include "symbology/Classifier.h"

namespace travik {

// The first entry of the classifier whose code is a contour code (the main contours).
std::optional<ClassifierEntry> ContourEntry(const Classifier& classifier);
// The first entry with `code`.
std::optional<ClassifierEntry> EntryOfCode(const Classifier& classifier, std::int32_t code);

}  // namespace travik
