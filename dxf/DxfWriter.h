// The one writer of DXF group-code lines: a code line, then its value, each ended by CR LF.
// Numbers are formatted here, without the locale, in the widths the drawing's lines use.
// Lines gather in a buffer of its own that is handed on whole, to the output text or to a
// sink (a file being written), so a drawing of hundreds of megabytes is never held whole.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace travik {

class DxfWriter {
public:
    using Sink = std::function<void(std::string_view)>;

    DxfWriter();                    // the lines gather in Output()
    explicit DxfWriter(Sink sink);  // the lines go to the sink, a buffer at a time
    DxfWriter(const DxfWriter&) = delete;
    DxfWriter& operator=(const DxfWriter&) = delete;

    // The code is written as given: the drawing's code lines are not all padded alike
    // (" 10" for a line's point, "10" for a circle's centre).
    void Text(std::string_view code, std::string_view utf8);  // cp1251 on the way out
    void Bytes(std::string_view code, std::string_view cp1251) {
        Line(code);
        Line(cp1251);
    }
    void Int(std::string_view code, std::int64_t value, int width = 4);
    void Real(std::string_view code, double value, int decimals, int width);

    // One line as it stands (the fixed lines of the header and tables).
    void Line(std::string_view line) {
        if (pos_ + line.size() + 2 > kBuffer) Drain(line.size() + 2);
        std::memcpy(buf_.get() + pos_, line.data(), line.size());
        pos_ += line.size();
        buf_[pos_++] = '\r';
        buf_[pos_++] = '\n';
    }

    // Everything written so far (without a sink), and handing the last buffer on.
    const std::string& Output() const;
    std::string Take();
    void Flush() const;

private:
    static constexpr std::size_t kBuffer = 1 << 20;
    // Hands the buffer on; a line longer than the buffer goes on by itself.
    void Drain(std::size_t need);

    Sink sink_;
    mutable std::string out_;
    std::unique_ptr<char[]> buf_;
    mutable std::size_t pos_ = 0;
};

// Right-aligned in at least `width` characters, ASCII digits, no grouping.
std::string FormatInt(std::int64_t value, int width);
// Fixed point with `decimals` digits, right-aligned in at least `width` characters.
std::string FormatReal(double value, int decimals, int width);

// UTF-8 to the drawing's code page; a character it cannot hold becomes "?", so a text
// that slipped past the map's own checks still gives a readable drawing.
std::string DxfText(std::string_view utf8);

}  // namespace travik
