// Argument reading shared by the coordinate and sheet commands: whole-string numbers and
// the output of doubles.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace travik {

// The whole argument as a finite decimal number; false for anything else.
inline bool ParseNumberArg(const std::string& s, double& v) {
    if (s.empty()) return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    v = std::strtod(begin, &end);
    return end == begin + s.size() && std::isfinite(v);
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

}  // namespace travik
