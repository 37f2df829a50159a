// The scale and paper rules of printing.
#include "symbology/PrintScale.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace travik {

// Trims spaces at the ends only, so "1 000" is refused. A comma is a decimal sign here and not a
// thousands separator: "1,000" reads as 1. Zero passes, and ResolvePrintScale turns it down.
std::optional<double> ParseDenominator(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::string s(text);
    for (char& ch : s)
        if (ch == ',') ch = '.';
    // from_chars would also take a minus sign, an exponent, "inf" or "nan", so anything but digits
    // and points is refused first.
    for (char ch : s)
        if (!(ch == '.' || (ch >= '0' && ch <= '9'))) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use: for "1.2.3" it ends at the second
    // point, and the check on end refuses the rest.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> ResolvePrintScale(const PrintScaleChoice& choice, double current) {
    double d = current;
    if (choice.Arbitrary) {
        const auto typed = ParseDenominator(choice.ArbitraryText);
        // Unreadable text gives no scale at all; falling back to the button or the view would
        // print at a scale the user did not ask for.
        if (!typed) return std::nullopt;
        d = *typed;
    } else if (choice.ScaleButton >= 0 &&
               choice.ScaleButton < static_cast<int>(std::size(kPrintScales))) {
        d = kPrintScales[choice.ScaleButton];
    }
    // Written as !(d > 0) so that NaN is refused too, which d <= 0 would let through.
    if (!(d > 0) || !std::isfinite(d)) return std::nullopt;
    return d;
}

double PrintPixelsPerMetre(double dotsPerInch, double denominator) {
    // At 600 dpi this is about 2.362 pixels; at 1:1000 a metre is ten such tenths, about 23.62
    // pixels.
    const double perTenthMm = dotsPerInch / 254.0;
    return perTenthMm * 10000.0 / denominator;
}

int PaperResolution(PaperFormat paper) { return paper == PaperFormat::A1 ? 300 : 600; }

SizeMm PaperSheet(PaperFormat paper) {
    return paper == PaperFormat::A1 ? SizeMm{594, 841} : SizeMm{297, 420};
}

bool PrintLandscape(const ViewState& view) {
    // Y runs east and X north, so this compares width with height; a square view stays portrait.
    return view.YMax - view.YMin > view.XMax - view.XMin;
}

SizeMm PrintSizeOnPaper(const ViewState& view, double denominator) {
    return {(view.YMax - view.YMin) * 1000.0 / denominator,
            (view.XMax - view.XMin) * 1000.0 / denominator};
}

namespace {

// A print meets the sheet's edge within a hundredth of a millimetre.
constexpr double kFitSlackMm = 0.01;

SizeMm Turned(SizeMm sheet, bool landscape) {
    return landscape ? SizeMm{sheet.Height, sheet.Width} : sheet;
}

bool FitsOn(SizeMm print, SizeMm sheet) {
    return print.Width <= sheet.Width + kFitSlackMm && print.Height <= sheet.Height + kFitSlackMm;
}

// The smallest number of two significant digits not below d: 13 571 gives 14 000.
double RoundUpTwoDigits(double d) {
    if (!(d > 0) || !std::isfinite(d)) return d;
    // A tenth of the leading power of ten: 1000 for 13 571, whose quotient 13.571 goes up to 14.
    // The 1e-9 below keeps a quotient a hair above a whole number, from rounding error, from
    // gaining a step.
    const double step = std::pow(10.0, std::floor(std::log10(d)) - 1);
    return std::ceil(d / step - 1e-9) * step;
}

int Pieces(double length, double sheet) {
    // The slack is taken once from the whole length: 297.005 mm on a 297 mm sheet is one piece. An
    // empty print still counts as one.
    return std::max(1, static_cast<int>(std::ceil(length / sheet - kFitSlackMm / sheet)));
}

}  // namespace

PrintFit JudgePrintFit(const ViewState& view, double denominator, PaperFormat paper) {
    return JudgePrintFit(view, denominator, Turned(PaperSheet(paper), PrintLandscape(view)));
}

PrintFit JudgePrintFit(const ViewState& view, double denominator, SizeMm sheet) {
    PrintFit f;
    f.Print = PrintSizeOnPaper(view, denominator);
    f.Landscape = sheet.Width > sheet.Height;
    f.Sheet = sheet;
    // Brought back to portrait because Turned expects that; both loops below can then try either
    // way round.
    const SizeMm portrait = f.Landscape ? SizeMm{sheet.Height, sheet.Width} : sheet;
    f.Fits = FitsOn(f.Print, f.Sheet);
    f.OtherFits = !f.Fits && FitsOn(f.Print, Turned(portrait, !f.Landscape));
    // The scale at which the print fits each way; the larger of the two (the smaller
    // denominator) is offered.
    double best = 0;
    // The sheet's present turn comes first and only a strictly smaller denominator replaces it, so
    // a tie leaves the sheet as it is.
    for (bool landscape : {f.Landscape, !f.Landscape}) {
        const SizeMm turned = Turned(portrait, landscape);
        // Never a larger scale than asked: the sheet turned is offered for that.
        const double need = std::max(
            denominator, RoundUpTwoDigits(denominator * std::max(f.Print.Width / turned.Width,
                                                                  f.Print.Height / turned.Height)));
        if (best == 0 || need < best) {
            best = need;
            f.FittingLandscape = landscape;
        }
    }
    f.FittingScale = best;
    int fewest = 0;
    for (bool landscape : {f.Landscape, !f.Landscape}) {
        const SizeMm turned = Turned(portrait, landscape);
        const int columns = Pieces(f.Print.Width, turned.Width);
        const int rows = Pieces(f.Print.Height, turned.Height);
        // The same 400 x 300 mm print takes 1 x 2 sheets in landscape and 2 x 1 in portrait; the
        // tie again keeps the present turn.
        if (fewest == 0 || columns * rows < fewest) {
            fewest = columns * rows;
            f.Columns = columns;
            f.Rows = rows;
            f.PiecesLandscape = landscape;
        }
    }
    return f;
}

std::string FormatMm(double mm) {
    // The bound also keeps the text well within buf.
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
