/*
 * Formats DXF group codes and values and passes them on through a buffer. A number takes a code
 * line and then a value line, padded on the left, and text is turned from UTF-8 into cp1251. When
 * the buffer is emptied, its bytes go to the sink given at construction or else are gathered in
 * out_, so Output and Take have text to give only without a sink.
 */
#include "dxf/DxfWriter.h"

#include <charconv>
#include <cmath>

#include "platform/Codec.h"

namespace travik {

namespace {

void AppendPadded(std::string& out, const char* b, const char* e, int width) {
    const int len = static_cast<int>(e - b);
    // FormatInt(42, 5) gives three spaces and 42; a value longer than the width is kept whole.
    if (len < width) out.append(static_cast<std::size_t>(width - len), ' ');
    out.append(b, e);
}

void AppendInt(std::string& out, std::int64_t v, int width) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    AppendPadded(out, buf, r.ptr, width);
}

void AppendReal(std::string& out, double v, int decimals, int width) {
    if (!std::isfinite(v)) v = 0;  // a degenerate figure must not write "inf" into a drawing
    char buf[400];
    // to_chars ignores the locale, so the decimal mark stays a point. The largest double has 309
    // digits before it, which with a sign leaves room in buf for 89 decimals.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    AppendPadded(out, buf, r.ptr, width);
}

}  // namespace

std::string FormatInt(std::int64_t value, int width) {
    std::string s;
    AppendInt(s, value, width);
    return s;
}

std::string FormatReal(double value, int decimals, int width) {
    std::string s;
    AppendReal(s, value, decimals, width);
    return s;
}

std::string DxfText(std::string_view utf8) {
    if (auto direct = toCp1251(utf8)) return *direct;
    // Character by character: the ones cp1251 holds stay, the others become "?".
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of the sequence: 0xE2 starts three bytes. A byte that
        // starts none counts as one, so the loop still moves on.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > utf8.size()) n = utf8.size() - i;
        const auto one = toCp1251(utf8.substr(i, n));
        out += one && one->size() == 1 ? *one : std::string("?");
        i += n;
    }
    return out;
}

DxfWriter::DxfWriter() : buf_(new char[kBuffer]) {}

DxfWriter::DxfWriter(Sink sink) : sink_(std::move(sink)), buf_(new char[kBuffer]) {}

void DxfWriter::Flush() const {
    if (pos_ == 0) return;
    const std::string_view piece(buf_.get(), pos_);
    // Reset before the sink runs, so a sink that throws does not get the same piece again.
    pos_ = 0;
    if (sink_)
        sink_(piece);
    else
        out_.append(piece);
}

void DxfWriter::Drain(std::size_t need) {
    // This comes first, since replacing the buffer would lose the pending bytes.
    Flush();
    if (need <= kBuffer) return;
    // Longer than the buffer itself (a text cannot be, but nothing relies on it): the
    // caller's copy then goes through a buffer of its own size.
    buf_.reset(new char[need]);
}

const std::string& DxfWriter::Output() const {
    Flush();
    return out_;
}

std::string DxfWriter::Take() {
    Flush();
    return std::move(out_);
}

void DxfWriter::Text(std::string_view code, std::string_view utf8) { Bytes(code, DxfText(utf8)); }

void DxfWriter::Int(std::string_view code, std::int64_t value, int width) {
    Line(code);
    char buf[48];
    char* p = buf;
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    const int len = static_cast<int>(r.ptr - digits);
    // At most 24 spaces go in, which with the number's 20 characters at most stays within the 48
    // of buf.
    for (int i = len; i < width && p < buf + 24; ++i) *p++ = ' ';
    std::memcpy(p, digits, static_cast<std::size_t>(len));
    p += len;
    Line(std::string_view(buf, static_cast<std::size_t>(p - buf)));
}

void DxfWriter::Real(std::string_view code, double value, int decimals, int width) {
    Line(code);
    Line(FormatReal(value, decimals, width));
}

}  // namespace travik
