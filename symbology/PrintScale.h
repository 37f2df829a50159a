// The rules of a print's scale and paper: the scale chosen in the print dialog, the
// printer pixels per metre of ground on a device of any resolution, the sheet of each
// paper format and the size of the print on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/Workspace.h"

namespace travik {

enum class PaperFormat : std::uint8_t { A1 = 0, A3 = 3 };

struct SizeMm {
    double Width = 0, Height = 0;
    bool operator==(const SizeMm&) const = default;
};

// The scale buttons of the print dialog, in their order.
inline constexpr int kPrintScales[] = {500, 1000, 2000, 5000, 10000};

// What the print dialog holds when OK is pressed.
struct PrintScaleChoice {
    int ScaleButton = -1;  // index into kPrintScales; -1 none chosen
    bool Arbitrary = false;
    std::string ArbitraryText;  // the denominator typed while Arbitrary is ticked
    PaperFormat Paper = PaperFormat::A3;
};

// The denominator the print takes: the typed one when Arbitrary is ticked, else the
// chosen button's, else `current` (the scale of the view). None when it is not a positive
// number, which the dialog reports as "Не указан масштаб.".
std::optional<double> ResolvePrintScale(const PrintScaleChoice& choice, double current);

// A number as typed or given on a command line: digits with an optional "." or ","
// fraction, whatever the locale; none for anything else.
std::optional<double> ParseDenominator(std::string_view text);

// Printer pixels per metre of ground at 1:denominator on a device of dotsPerInch: the
// device's pixels in 0.1 mm (dpi / 254) times 10000 / denominator. So 100 m at 1:1000 is
// 100 mm of paper on every device.
double PrintPixelsPerMetre(double dotsPerInch, double denominator);

// The resolution a print of the format asks of its device, dots per inch: A3 600, A1 300.
// The true scale does not depend on it, but the signs sized in fixed printer pixels were
// drawn for printers of these resolutions and come out at their intended size there.
int PaperResolution(PaperFormat paper);

// The sheet of the format, portrait: A3 297 x 420 mm, A1 594 x 841 mm.
SizeMm PaperSheet(PaperFormat paper);

// The print turns the sheet to landscape when the view is wider than tall.
bool PrintLandscape(const ViewState& view);

// The size of the view printed at 1:denominator, millimetres of paper: width east-west,
// height north-south.
SizeMm PrintSizeOnPaper(const ViewState& view, double denominator);

// Whether the print of the view at 1:denominator fits the sheet of the format, and what
// would make it fit: the sheet turned, a smaller scale (the largest of two significant
// digits at which it fits, on the sheet turned as that scale needs), or the print in
// pieces of a sheet each (turned as fewest pieces need).
struct PrintFit {
    SizeMm Print;               // the view on paper
    bool Landscape = false;     // the sheet as the print turns it (PrintLandscape), or as given
    SizeMm Sheet;               // that sheet
    bool Fits = false;
    bool OtherFits = false;     // it fits the sheet turned the other way
    double FittingScale = 0;    // the denominator offered instead, never below the one asked
    bool FittingLandscape = false;
    int Columns = 1, Rows = 1;  // the pieces, west to east and north to south
    bool PiecesLandscape = false;
};
PrintFit JudgePrintFit(const ViewState& view, double denominator, PaperFormat paper);
// The same on a sheet of any size, as the printer has it turned (landscape when wider).
PrintFit JudgePrintFit(const ViewState& view, double denominator, SizeMm sheet);

// One decimal in at least 4 characters ("%4.1f"), with a decimal point on any locale.
std::string FormatMm(double mm);

}  // namespace travik
