// Argument reading shared by the coordinate and sheet commands: whole-string numbers and
// the output of doubles.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace travik {

// The whole argument as a finite decimal number with the decimal point, whatever the
// locale; a leading plus sign is taken. False for anything else.
inline bool ParseNumberArg(const std::string& s, double& v) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return false;
    }
    if (begin == end) return false;
    const auto res = std::from_chars(begin, end, v);
    return res.ec == std::errc() && res.ptr == end && std::isfinite(v);
}

// The whole argument as a positive integer.
inline bool ParseIntArg(const std::string& s, int& v) {
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    return res.ec == std::errc() && res.ptr == s.data() + s.size() && v > 0;
}

// Shortest text that reads back to the same double, for JSON.
inline std::string JsonNumber(double v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// A JSON string literal of UTF-8 text.
inline std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace travik
