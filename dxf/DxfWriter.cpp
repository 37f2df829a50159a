#include "dxf/DxfWriter.h"

#include <charconv>
#include <cmath>

#include "platform/Codec.h"

namespace travik {

namespace {

constexpr std::string_view kEol = "\r\n";

void AppendPadded(std::string& out, const char* b, const char* e, int width) {
    const int len = static_cast<int>(e - b);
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
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + n > utf8.size()) n = utf8.size() - i;
        const auto one = toCp1251(utf8.substr(i, n));
        out += one && one->size() == 1 ? *one : std::string("?");
        i += n;
    }
    return out;
}

void DxfWriter::Line(std::string_view line) {
    out_.append(line);
    out_.append(kEol);
}

void DxfWriter::Bytes(std::string_view code, std::string_view cp1251) {
    Line(code);
    Line(cp1251);
}

void DxfWriter::Text(std::string_view code, std::string_view utf8) { Bytes(code, DxfText(utf8)); }

void DxfWriter::Int(std::string_view code, std::int64_t value, int width) {
    Line(code);
    AppendInt(out_, value, width);
    out_.append(kEol);
}

void DxfWriter::Real(std::string_view code, double value, int decimals, int width) {
    Line(code);
    AppendReal(out_, value, decimals, width);
    out_.append(kEol);
}

}  // namespace travik
