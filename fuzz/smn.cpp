// Fuzzes the classifier reading: the lines of an RTF or plain-text classifier, the fields
// and style digits of every line, the choice of each entry and the name lookup. Beyond
// "no crash", checks that every line's code is found by name lookup, that choosing a line
// makes its code current, and that a line written from the fields reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/Workspace.h"
#include "platform/Codec.h"
#include "platform/Rtf.h"
#include "symbology/Classifier.h"

using namespace travik;

namespace {

bool Same(const ClassifierEntry& a, const ClassifierEntry& b) {
    return a.Name == b.Name && a.Code == b.Code && a.PenColor == b.PenColor &&
           a.PenWidth == b.PenWidth && a.PenStyle == b.PenStyle && a.BrushStyle == b.BrushStyle &&
           a.BrushColor == b.BrushColor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Classifier c = ClassifierFromLines(ReadRtfParagraphs(bytes));
    if (c.Names.size() != c.Lines.size()) std::abort();
    Workspace ws;
    for (std::size_t i = 0; i < c.size() && i < 64; ++i) {
        const std::string& line = c.Lines[i];
        const ClassifierEntry e = ParseClassifierLine(line);
        if (e.Name != c.Names[i]) std::abort();
        if (SelectSemantics(ws, c, static_cast<int>(i)) == SelectResult::NotSelected) std::abort();
        if (ws.sel.CurrentSemCode != e.Code || ws.sel.CurrentPenColor != e.PenColor) std::abort();
        if (std::optional<std::int32_t> code =
                ParseClassifierInt(leftChars(ClassifierField(line, 1), 4))) {
            if (!SemanticName(c, *code)) std::abort();
        }
        if (!Same(ParseClassifierLine(FormatClassifierLine(e)), e)) std::abort();
    }
    SemanticName(c, -1);
    return 0;
}
