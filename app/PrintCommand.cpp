// "Печать": the print scale dialog, the paper size window for A1, the printer dialog, and
// the print at the chosen scale by the path of the paper.
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/MainWindow.h"
#include "app/PaperSizeFrm.h"
#include "app/WaitCursor.h"
#include "platform/Error.h"
#include "print/PrintJob.h"

namespace travik {

void TForm1::PrnCanvClick() {
    if (ws_.map.MapFileName.empty()) {
        dialogs_->ShowMessage("Нет карты.");
        return;
    }
    PrintScaleChoice choice;
    if (!dialogs_->AskPrintScale(choice)) return;
    const auto denominator = ResolvePrintScale(choice, ws_.view.ScaleDenominator);
    if (!denominator) {
        dialogs_->ShowMessage("Не указан масштаб.");
        return;
    }
    // The chosen scale is the scale held for the status bar until the next zoom.
    ws_.view.ScaleDenominator = *denominator;

    PrintRequest request;
    request.Denominator = *denominator;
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
        paperSize->ShowSize(PrintSizeOnPaper(ws_.view, request.Denominator));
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

    const std::string what = printer.outputFileName().isEmpty()
                                 ? printer.printerName().toStdString()
                                 : printer.outputFileName().toStdString();
    try {
        WaitCursor wait;
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            PrintToPdfFile(printer, what, ws_, request);
        else
            PrintOnPrinter(printer, ws_, request, what);
    } catch (const TravikError& e) {
        dialogs_->ShowMessage(e.what());
    }
}

}  // namespace travik
