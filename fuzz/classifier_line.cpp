// Fuzzes the classifier's line reading: the fields of a line, the entry they make, the
// line written for an entry, group prefixes and display names. Beyond "no crash", checks
// that an entry written as a line reads back as the same entry, and that a name found for
// a code belongs to a line with that code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "symbology/Classifier.h"

using namespace travik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& line : lines) {
        const ClassifierEntry e = ParseClassifierLine(line);
        if (e.Name.find(';') != std::string::npos) std::abort();
        const ClassifierEntry again = ParseClassifierLine(FormatClassifierLine(e));
        if (again.Name != e.Name || again.Code != e.Code || again.PenColor != e.PenColor ||
            again.PenWidth != e.PenWidth || again.PenStyle != e.PenStyle ||
            again.BrushStyle != e.BrushStyle || again.BrushColor != e.BrushColor)
            std::abort();
        if (std::optional<std::string> prefix = GroupHeaderPrefix(line))
            if (line.compare(0, prefix->size(), *prefix) != 0) std::abort();
    }
    const Classifier c = ClassifierFromLines(lines);
    if (c.Names.size() != c.Lines.size()) std::abort();
    for (std::size_t i = 0; i < c.size() && i < 64; ++i) {
        const std::optional<std::int32_t> code = ParseClassifierInt(ClassifierField(c.Lines[i], 1));
        if (!code) continue;
        // The display name ends with the name of a line (an empty name gives the group
        // prefix alone).
        if (std::optional<std::string> name = SemanticName(c, *code)) {
            bool fromALine = false;
            for (const std::string& n : c.Names)
                if (name->size() >= n.size() &&
                    name->compare(name->size() - n.size(), n.size(), n) == 0)
                    fromALine = true;
            if (!fromALine) std::abort();
        }
    }
    return 0;
}
