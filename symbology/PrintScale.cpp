// The scale and paper rules of printing.
#include "symbology/PrintScale.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace travik {

// Only spaces at the ends are trimmed; one inside, as in "1 000", makes the text invalid.
std::optional<double> ParseDenominator(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::string s(text);
    for (char& ch : s)
        if (ch == ',') ch = '.';
    // Refuses signs, exponents and words such as "inf", which from_chars could accept.
    for (char ch : s)
        if (!(ch == '.' || (ch >= '0' && ch <= '9'))) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end test catches "1.2.3", where parsing stops after 1.2.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> ResolvePrintScale(const PrintScaleChoice& choice, double current) {
    double d = current;
    if (choice.Arbitrary) {
        // A bad typed value ends in no scale; it does not fall back to the button or the view.
        const auto typed = ParseDenominator(choice.ArbitraryText);
        if (!typed) return std::nullopt;
        d = *typed;
    } else if (choice.ScaleButton >= 0 &&
               choice.ScaleButton < static_cast<int>(std::size(kPrintScales))) {
        d = kPrintScales[choice.ScaleButton];
    }
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(d > 0) || !std::isfinite(d)) return std::nullopt;
    return d;
}

double PrintPixelsPerMetre(double dotsPerInch, double denominator) {
    // At 600 dpi and 1:1000 this gives 2.362 x 10, about 23.6 pixels per metre.
    const double perTenthMm = dotsPerInch / 254.0;
    return perTenthMm * 10000.0 / denominator;
}

int PaperResolution(PaperFormat paper) { return paper == PaperFormat::A1 ? 300 : 600; }

SizeMm PaperSheet(PaperFormat paper) {
    return paper == PaperFormat::A1 ? SizeMm{594, 841} : SizeMm{297, 420};
}

bool PrintLandscape(const ViewState& view) {
    // Y runs east-west here; a square view stays portrait.
    return view.YMax - view.YMin > view.XMax - view.XMin;
}

SizeMm PrintSizeOnPaper(const ViewState& view, double denominator) {
    return {(view.YMax - view.YMin) * 1000.0 / denominator,
            (view.XMax - view.XMin) * 1000.0 / denominator};
}

std::string FormatMm(double mm) {
    // The limit keeps the "%4.1f" text, at most 19 characters, within the buffer.
    if (!std::isfinite(mm) || std::fabs(mm) > 1e15) return std::isnan(mm) ? "?" : "****";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%4.1f", mm);
    // printf takes the locale's decimal sign; the window shows a point on any desktop.
    std::string s(buf);
    for (char& ch : s)
        if (ch == ',') ch = '.';
    return s;
}

}  // namespace travik
