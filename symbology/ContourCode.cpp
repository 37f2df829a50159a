/*
 * Looks up classifier entries by parsing lines in file order until the first match, by contour
 * code or exact code; no match gives an empty result.
 */
#include "symbology/ContourCode.h"

#include "symbology/SemCodes.h"

namespace travik {

std::optional<ClassifierEntry> ContourEntry(const Classifier& classifier) {
    for (const std::string& line : classifier.Lines) {
        ClassifierEntry e = ParseClassifierLine(line);
        if (IsContourCode(e.Code)) return e;
    }
    return std::nullopt;
}

std::optional<ClassifierEntry> EntryOfCode(const Classifier& classifier, std::int32_t code) {
    for (const std::string& line : classifier.Lines) {
        ClassifierEntry e = ParseClassifierLine(line);
        // An ill-formed code parses as -1, so -1 finds such a line.
        if (e.Code == code) return e;
    }
    return std::nullopt;
}

}  // namespace travik
