// The print job over QPrinter, for the window and for travik-cli.
#include "print/PrintJob.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "model/Workspace.h"
#include "platform/Error.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/PrintDraw.h"

namespace travik {

namespace {

bool Failed(const QPrinter& printer) { return printer.printerState() == QPrinter::Error; }

// A3: the map is recorded first and played onto the printer in one piece. The recording
// takes the printer's pixels as its units and its fonts at the printer's resolution, so
// the played picture is the one A1 draws.
void PrintThroughPicture(QPrinter& printer, Workspace& ws, const PrintRequest& request,
                         double pxPerMetre, const std::string& what) {
    QPicture picture;
    {
        QtCanvas recording(picture);
        if (!recording.Painter().isActive())
            throw TravikError(what + ": не удалось начать запись рисунка для печати");
        recording.SetFontScale(printer.resolution() / static_cast<double>(picture.logicalDpiY()));
        PrintMap(recording, ws, pxPerMetre, request.Names);
    }
    QPainter painter;
    if (!painter.begin(&printer)) throw TravikError(what + ": печать не начата");
    // A picture keeps its size in inches at its own resolution when played; its units are
    // the printer's pixels here, so the playing is scaled back to one unit a pixel.
    const double toPrinter = printer.resolution() / static_cast<double>(picture.logicalDpiX());
    painter.scale(1 / toPrinter, 1 / toPrinter);
    painter.drawPicture(0, 0, picture);
    if (!painter.end() || Failed(printer)) throw TravikError(what + ": печать прервана");
}

void PrintStraight(QPrinter& printer, Workspace& ws, const PrintRequest& request,
                   double pxPerMetre, const std::string& what) {
    QtCanvas canvas(printer);
    if (!canvas.Painter().isActive()) throw TravikError(what + ": печать не начата");
    PrintMap(canvas, ws, pxPerMetre, request.Names);
    if (!canvas.Painter().end() || Failed(printer)) throw TravikError(what + ": печать прервана");
}

}  // namespace

void SetPrinterPaper(QPrinter& printer, PaperFormat paper, const ViewState& view) {
    printer.setPageSize(QPageSize(paper == PaperFormat::A1 ? QPageSize::A1 : QPageSize::A3));
    printer.setPageOrientation(PrintLandscape(view) ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
}

void PrintOnPrinter(QPrinter& printer, Workspace& ws, const PrintRequest& request,
                    const std::string& what) {
    if (!(request.Denominator > 0)) throw TravikError("Не указан масштаб.");
    ws.view.ScaleDenominator = request.Denominator;
    const double p = PrintPixelsPerMetre(printer.resolution(), request.Denominator);
    if (request.Paper == PaperFormat::A1)
        PrintStraight(printer, ws, request, p, what);
    else
        PrintThroughPicture(printer, ws, request, p, what);
}

void PrintToPdf(const std::string& path, Workspace& ws, const PrintRequest& request) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) throw TravikError(path + ": не указано имя файла");
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                                  std::to_string(::getpid()));
    std::error_code ec;
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(PaperResolution(request.Paper));
        printer.setOutputFileName(QString::fromStdString(temp.string()));
        printer.setCreator(QStringLiteral("TRAVIK"));
        printer.setDocName(QString::fromStdString(target.stem().string()));
        printer.setFullPage(true);
        SetPrinterPaper(printer, request.Paper, ws.view);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        PrintOnPrinter(printer, ws, request, path);
    } catch (...) {
        fs::remove(temp, ec);
        throw;
    }
    if (!fs::is_regular_file(temp, ec) || fs::file_size(temp, ec) == 0) {
        fs::remove(temp, ec);
        throw TravikError(path + ": файл PDF не записан");
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw TravikError(path + ": файл PDF не записан");
    }
}

}  // namespace travik
