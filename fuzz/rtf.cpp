// Fuzzes the RTF / plain-text paragraph reader of the text list files. Beyond "no crash",
// checks what the reader promises: RTF lines are valid UTF-8 with no line breaks, and
// writing them back and reading again gives the same lines.
#include "platform/Error.h"
#include "platform/Rtf.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80                   ? 0
                    : (c >= 0xC2 && c <= 0xDF) ? 1
                    : (c >= 0xE0 && c <= 0xEF) ? 2
                    : (c >= 0xF0 && c <= 0xF4) ? 3
                                               : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            if (extra != 0) return false;
        }
        for (int k = 1; k <= extra; ++k)
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    try {
        lines = travik::ReadRtfParagraphs(bytes);
    } catch (const travik::TravikError&) {
        // Only nesting past the limit is refused.
        std::size_t depth = 0, deepest = 0;
        for (char c : bytes) {
            if (c == '{') deepest = std::max(deepest, ++depth);
            if (c == '}' && depth > 0) --depth;
        }
        if (deepest <= travik::kMaxRtfGroupDepth) std::abort();
        return 0;
    }
    if (bytes.substr(0, 5) == "{\\rtf") {
        for (const std::string& line : lines) {
            if (!ValidUtf8(line) || line.find_first_of("\r\n") != std::string::npos) std::abort();
        }
        if (travik::ReadRtfParagraphs(travik::WriteRtfDocument(lines)) != lines) std::abort();
    }
    return 0;
}
