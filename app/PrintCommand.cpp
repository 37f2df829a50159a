// "Печать": the print scale dialog, the paper size window for A1, the printer dialog, and
// the print at the chosen scale by the path of the paper.
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/JobProgress.h"
#include "app/MainWindow.h"
#include "app/PaperSizeFrm.h"
#include "app/WaitCursor.h"
#include "platform/Error.h"
#include "print/PrintJob.h"

namespace travik {

namespace {

std::string WholeMm(double mm) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", mm);
    return buf;
}

// "1:14 000": the denominator in groups of three digits.
std::string ScaleText(double denominator) {
    std::string digits = WholeMm(denominator);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, " ");
    return "1:" + digits;
}

}  // namespace

void TForm1::PrnCanvClick() {
    if (ws_.map.MapFileName.empty()) {
        dialogs_->ShowMessage("Нет карты.");
        return;
    }
    PrintScaleChoice choice;
    if (!dialogs_->AskPrintScale(choice)) return;
    auto denominator = ResolvePrintScale(choice, ws_.view.ScaleDenominator);
    if (!denominator) {
        dialogs_->ShowMessage("Не указан масштаб.");
        return;
    }
    // The chosen scale is the scale held for the status bar until the next zoom.
    ws_.view.ScaleDenominator = *denominator;
    PrintRequest request;
    request.Paper = choice.Paper;
    request.Names = Action("NazShow")->isChecked();

    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(PaperResolution(request.Paper));
    SetPrinterPaper(printer, request.Paper, ws_.view);
    // The page from the paper's corner, as travik-cli prints it: printing to a file gives
    // the same PDF, and a printer cuts what falls outside its printable area.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // The job takes the map's name; printing to a file is offered as the map's PDF beside it.
    const std::filesystem::path map = std::filesystem::absolute(ws_.map.MapFileName);
    printer.setDocName(QString::fromStdString(map.stem().string()));
    const QString pdf = QString::fromStdString(std::filesystem::path(map).replace_extension(".pdf").string());

    // A1: how large the print comes out, on top while the printer is chosen and printing.
    std::unique_ptr<TParerSizeFrm> paperSize;
    if (request.Paper == PaperFormat::A1) {
        paperSize = std::make_unique<TParerSizeFrm>(this);
        paperSize->ShowSize(PrintSizeOnPaper(ws_.view, *denominator));
        paperSize->show();
    }
    const bool confirmed = printerDialog_ ? printerDialog_(printer) : [&] {
        QPrintDialog dialog(&printer, this);
        // Qt fills the file box as the dialog is shown, from the home or current folder and
        // the job's name; the map's own PDF goes in once it stands.
        QTimer::singleShot(0, &dialog, [&dialog, pdf] {
            if (auto* file = dialog.findChild<QLineEdit*>("filename")) file->setText(pdf);
        });
        return dialog.exec() == QDialog::Accepted;
    }();
    if (!confirmed) return;
    // A print larger than the sheet the printer has (as its dialog left it) is not cut
    // without a word: the sheet turned, a scale at which it fits, or the print in pieces
    // of a sheet each.
    const QRectF page = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    const PrintFit fit = JudgePrintFit(ws_.view, *denominator, {page.width(), page.height()});
    if (!fit.Fits) {
        PrintFitQuestion q;
        q.Text = "Карта " + WholeMm(fit.Print.Width) + " × " + WholeMm(fit.Print.Height) +
                 " мм в масштабе " + ScaleText(*denominator) + " не помещается на листе " +
                 WholeMm(fit.Sheet.Width) + " × " + WholeMm(fit.Sheet.Height) +
                 " мм: часть карты не будет напечатана.";
        q.OfferOtherOrientation = fit.OtherFits;
        // The sheet turned takes it at the scale asked: no smaller scale is needed.
        if (!fit.OtherFits) q.SmallerScale = ScaleText(fit.FittingScale);
        q.Pages = fit.Columns * fit.Rows;
        auto turn = [&printer](bool landscape) {
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        };
        switch (dialogs_->AskPrintFit(q)) {
            case PrintFitAnswer::OtherOrientation:
                turn(!fit.Landscape);
                break;
            case PrintFitAnswer::SmallerScale:
                denominator = fit.FittingScale;
                turn(fit.FittingLandscape);
                if (paperSize) paperSize->ShowSize(PrintSizeOnPaper(ws_.view, *denominator));
                break;
            case PrintFitAnswer::SeveralPages:
                request.Columns = fit.Columns;
                request.Rows = fit.Rows;
                turn(fit.PiecesLandscape);
                break;
            case PrintFitAnswer::AsIs:
                break;
            case PrintFitAnswer::Cancel:
                return;
        }
    }
    ws_.view.ScaleDenominator = *denominator;
    request.Denominator = *denominator;

    const std::string what = printer.outputFileName().isEmpty()
                                 ? printer.printerName().toStdString()
                                 : printer.outputFileName().toStdString();
    // The print runs in a child process with the map as it stands: one that runs out of
    // memory on the way is told, and the window goes on.
    const bool toPdf =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    try {
        WaitCursor wait;
        JobProgress job(this, QStringLiteral("Печать..."));
        request.Progress = job.Progress();
        PrintInChild(what, toPdf ? what : std::string(), request,
                     [&](const PrintRequest& r) {
                         if (toPdf)
                             PrintToPdfFile(printer, what, ws_, r);
                         else
                             PrintOnPrinter(printer, ws_, r, what);
                     },
                     job.Wait());
    } catch (const JobCancelled&) {
        SetStatus1(4, "Печать отменена.");
    } catch (const TravikError& e) {
        dialogs_->ShowMessage(e.what());
    }
}

}  // namespace travik
