// Reading numbers out of the program's texts in tests the way the files are written: with
// the decimal point, whatever locale the test runs under.
#pragma once

#include <cctype>
#include <charconv>
#include <string_view>
#include <vector>

namespace travik::test {

// Every number of a whitespace-separated text, up to the first word that is not one.
inline std::vector<double> ReadNumbers(std::string_view text) {
    std::vector<double> values;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (;;) {
        while (p != end && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (p == end) break;
        double v = 0;
        const auto res = std::from_chars(p, end, v);
        if (res.ec != std::errc()) break;
        values.push_back(v);
        p = res.ptr;
    }
    return values;
}

// The number at the start of a text (0 when there is none).
inline double LeadingNumber(std::string_view text) {
    const std::vector<double> v = ReadNumbers(text);
    return v.empty() ? 0 : v.front();
}

}  // namespace travik::test
