// The one writer of DXF group-code lines: a code line, then its value, each ended by CR LF.
// Numbers are formatted here, without the locale, in the widths the drawing's lines use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace travik {

class DxfWriter {
public:
    // The code is written as given: the drawing's code lines are not all padded alike
    // (" 10" for a line's point, "10" for a circle's centre).
    void Text(std::string_view code, std::string_view utf8);  // cp1251 on the way out
    void Bytes(std::string_view code, std::string_view cp1251);
    void Int(std::string_view code, std::int64_t value, int width = 4);
    void Real(std::string_view code, double value, int decimals, int width);

    // One line as it stands (the fixed lines of the header and tables).
    void Line(std::string_view line);

    const std::string& Output() const { return out_; }
    std::string Take() { return std::move(out_); }
    void Reserve(std::size_t n) { out_.reserve(n); }

private:
    std::string out_;
};

// Right-aligned in at least `width` characters, ASCII digits, no grouping.
std::string FormatInt(std::int64_t value, int width);
// Fixed point with `decimals` digits, right-aligned in at least `width` characters.
std::string FormatReal(double value, int decimals, int width);

// UTF-8 to the drawing's code page; a character it cannot hold becomes "?", so a text
// that slipped past the map's own checks still gives a readable drawing.
std::string DxfText(std::string_view utf8);

}  // namespace travik
