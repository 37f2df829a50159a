// print: the map on paper at a chosen scale, as a PDF, drawn as the window prints it.
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/InfoMapFiles.h"
#include "cli/Progress.h"
#include "platform/Error.h"
#include "print/PrintJob.h"

namespace travik {

namespace {

// 10000, or 2500.5 for a denominator of one's own.
std::string FormatDenominator(double d) {
    // Drops the leading blanks first, then a final ".0", so "  10000.0" becomes "10000" while
    // "2500.5" keeps its fraction.
    const std::string s = FormatMm(d);
    const std::string whole = s.substr(s.find_first_not_of(' '));
    return whole.ends_with(".0") ? whole.substr(0, whole.size() - 2) : whole;
}

int Run(const CliArgs& args) {
    const std::string map = args.Arg(0);
    const std::string out = args.Required("out");
    const std::string scale = args.Required("scale");
    const std::string paper = args.Required("paper");
    PrintRequest request;
    request.Names = !args.Has("no-names");
    const auto denominator = ParseDenominator(scale);
    if (!denominator || !(*denominator > 0))
        args.Fail("--scale '" + scale + "': нужно положительное число");
    request.Denominator = *denominator;
    if (paper == "A3" || paper == "a3")
        request.Paper = PaperFormat::A3;
    else if (paper == "A1" || paper == "a1")
        request.Paper = PaperFormat::A1;
    else
        args.Fail("--paper '" + paper + "': допустимо A3 или A1");
    TermProgress progress(args.Has("progress"));
    request.Progress = [&](double done) { progress(done * 0.95); };

    CliMap m = LoadMapForCli(map);
    Workspace& ws = m.ws;
    FitViewToMap(ws);
    ws.view.RasterMode = false;

    // Fonts need the GUI application; without a display the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "travik-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    // The fonts are looked up here, before the print's own process is forked: it finds them
    // loaded instead of reading (or scanning) the font folders with its memory capped.
    (void)QFontDatabase::families();
    progress(0);

    // In a child process: a print that runs out of memory is told, not an abort.
    ws.view.ScaleDenominator = request.Denominator;
    PrintInChild(out, out, request, [&](const PrintRequest& r) { PrintToPdf(out, ws, r); });
    const SizeMm size = PrintSizeOnPaper(ws.view, request.Denominator);
    const bool landscape = PrintLandscape(ws.view);
    progress.Done();
    std::printf("%s: %s, %s, 1:%s, оттиск %s x %s мм\n", out.c_str(),
                request.Paper == PaperFormat::A1 ? "A1" : "A3",
                landscape ? "альбомная" : "книжная", FormatDenominator(request.Denominator).c_str(),
                FormatMm(size.Width).c_str(), FormatMm(size.Height).c_str());
    return 0;
}

}  // namespace

const CliCommand kPrintCommand{
    .Name = "print",
    .Summary = "карта в выбранном масштабе на листе A3 или A1, в PDF",
    .Synopsis = "КАРТА --scale N --paper A3|A1 --out ФАЙЛ.pdf [--no-names] [--progress]",
    .Description =
        "Карта, напечатанная в масштабе 1:N на листе A3 или A1, в PDF: книжная ориентация,\n"
        "или альбомная, когда карта шире, чем выше, от северо-западного угла границ карты.\n"
        "A3 печатается через записанный рисунок, как его печатает окно, A1 прямо на лист.\n",
    .Options = {{"scale", "N", "знаменатель масштаба, например 10000 (обязателен)"},
                {"paper", "A3|A1", "формат листа (обязателен)"},
                {"out", "ФАЙЛ.pdf", "куда записать PDF (обязателен)"},
                {"no-names", "", "без названий"},
                ProgressOption()},
    .MinArgs = 1,
    .MaxArgs = 1,
    .Example = "travik-cli print demo.bim --scale 10000 --paper A3 --out demo.pdf --progress",
    .Run = Run,
};

}  // namespace travik
