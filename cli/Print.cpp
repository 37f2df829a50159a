// print: the map on paper at a chosen scale, as a PDF, drawn as the window prints it.
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "platform/Error.h"
#include "print/PrintJob.h"

namespace travik {

namespace {

// Turns the arguments into a PrintRequest, loads the map, fits the view to it, writes the PDF and
// prints one line on the result. All arguments are checked before the map is read. The Workspace
// carries the map and its view through the later steps, and the Qt application has to exist before
// PrintToPdf draws text. Faults thrown while loading or printing are left to main.
constexpr const char* kUsage =
    "usage: travik-cli print MAP --scale N --paper A3|A1 --out FILE.pdf [--no-names]\n"
    "  The map printed at 1:N on an A3 or A1 sheet, as a PDF: portrait, or landscape when\n"
    "  the map is wider than tall, anchored at the north-west corner of the map's bounds.\n"
    "  A3 goes through the recorded picture the window prints A3 with, A1 straight onto\n"
    "  the page. Names are printed unless --no-names is given.\n";

// 10000, or 2500.5 for a denominator of one's own.
std::string FormatDenominator(double d) {
    // Drops the leading blanks first, then a final ".0", so "  10000.0" becomes "10000" while
    // "2500.5" keeps its fraction.
    const std::string s = FormatMm(d);
    const std::string whole = s.substr(s.find_first_not_of(' '));
    return whole.ends_with(".0") ? whole.substr(0, whole.size() - 2) : whole;
}

}  // namespace

int CmdPrint(const CommandArgs& args) {
    if (WantsHelp(args)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // An empty string stands for "not given", so --out "" is answered with the usage just like a
    // missing --out.
    std::string map, out, scale, paper;
    bool names = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--out" && hasValue)
            out = args[++i];
        else if (a == "--scale" && hasValue)
            scale = args[++i];
        else if (a == "--paper" && hasValue)
            paper = args[++i];
        else if (a == "--no-names")
            names = false;
        else if (!a.empty() && a[0] != '-' && map.empty())
            map = a;
        else {
            std::fprintf(stderr, "travik-cli print: unexpected argument '%s'\n%s", a.c_str(),
                         kUsage);
            return 2;
        }
    }
    if (map.empty() || out.empty() || scale.empty() || paper.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    PrintRequest request;
    request.Names = names;
    const auto denominator = ParseDenominator(scale);
    // The parser may give no value at all, so that is tested before the dereference. The negated
    // comparison also refuses a NaN.
    if (!denominator || !(*denominator > 0)) {
        std::fprintf(stderr, "travik-cli print: --scale '%s' is not a positive number\n",
                     scale.c_str());
        return 1;
    }
    request.Denominator = *denominator;
    if (paper == "A3" || paper == "a3")
        request.Paper = PaperFormat::A3;
    else if (paper == "A1" || paper == "a1")
        request.Paper = PaperFormat::A1;
    else {
        std::fprintf(stderr, "travik-cli print: --paper '%s' is neither A3 nor A1\n",
                     paper.c_str());
        return 1;
    }

    CliMap m = LoadMapForCli(map);
    Workspace& ws = m.ws;
    // Must come before the printing: PrintToPdf, PrintSizeOnPaper and PrintLandscape all work from
    // this view.
    FitViewToMap(ws);
    ws.view.RasterMode = false;

    // Fonts need the GUI application; without a display the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication takes argc by reference and goes on using argv, so these locals must be
    // declared before app and outlive it. The name is a writable array because argv holds char*,
    // and the list ends in a null pointer.
    int argc = 1;
    char name[] = "travik-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    PrintToPdf(out, ws, request);
    // Worked out for the summary line only, from the same view and denominator that the PDF was
    // made with.
    const SizeMm size = PrintSizeOnPaper(ws.view, request.Denominator);
    const bool landscape = PrintLandscape(ws.view);
    std::printf("%s: %s %s, 1:%s, print %s x %s mm\n", out.c_str(),
                request.Paper == PaperFormat::A1 ? "A1" : "A3",
                landscape ? "landscape" : "portrait", FormatDenominator(request.Denominator).c_str(),
                FormatMm(size.Width).c_str(), FormatMm(size.Height).c_str());
    return 0;
}

}  // namespace travik
