// Printing the map through Qt at a chosen scale: the page of the paper format, the two
// paths (A1 drawn straight onto the printer, A3 recorded into a picture that is then played
// onto it) and the PDF file. The printer's own resolution sets the pixels per metre, so the
// map comes out at true scale on any printer and in the PDF.
#pragma once

#include <functional>
#include <string>

#include "platform/ChildJob.h"
#include "symbology/PrintScale.h"

class QPrinter;

namespace travik {

struct Workspace;

struct PrintRequest {
    double Denominator = 0;
    PaperFormat Paper = PaperFormat::A3;
    bool Names = true;  // "Названия карты" ticked
    // The print in pieces of one page each, west to east and north to south, one page
    // after another row by row; 1 by 1 is the single page from the north-west corner.
    int Columns = 1, Rows = 1;
    // Told the share of the map drawn onto the page (0 to 1) as the drawing goes.
    std::function<void(double)> Progress;
    // A PDF file is drawn in this many slices, each by a writer of its own, and the slices
    // joined into the page; 0: a few a core for a large map, one for a small one.
    int PdfSlices = 0;
    // How many of the slices are drawn at once, each on a core of its own, a thread taking
    // the next slice when it has written its last; 0: one a core.
    int PdfWriters = 0;
};

// The sheet of the format on the printer, landscape when the view is wider than tall.
void SetPrinterPaper(QPrinter& printer, PaperFormat paper, const ViewState& view);
// The same turned as asked.
void SetPrinterPaper(QPrinter& printer, PaperFormat paper, bool landscape);

// Makes the print's scale the shown one (ScaleDenominator) and prints every object and,
// when asked and the map has a names file, every name, anchored at the north-west corner
// of the view. `what` names the printer or file in the messages. Throws TravikError when
// the job cannot start or fails on the way; the printer then holds no finished job.
void PrintOnPrinter(QPrinter& printer, Workspace& ws, const PrintRequest& request,
                    const std::string& what);

// Through a printer set up to print to the PDF file `path` (as the printer dialog leaves it
// when printing to a file): the PDF is written beside `path` and renamed into place only
// when complete, so a failure on the way (a full disk, which Qt does not report) leaves an
// older file of that name as it was and nothing beside it. Throws TravikError naming the path.
void PrintToPdfFile(QPrinter& printer, const std::string& path, Workspace& ws,
                    const PrintRequest& request);

// The same into a PDF file of the paper's page, without margins. The PDF is written beside
// `path` and renamed into place only when complete: a failure leaves nothing behind (an
// older file of that name stays as it was). Throws TravikError naming the path.
void PrintToPdf(const std::string& path, Workspace& ws, const PrintRequest& request);

// Runs `print` (one of the above, given the request) in a child process of its own
// (ChildJob), waited for through `wait` (blocking without one), request.Progress told in
// this process: a print that runs out of memory, or ends the child otherwise, is reported
// as TravikError naming `what`, and the temporaries it left beside `pdfPath` (when it
// prints to a file) are removed. A wait given up throws JobCancelled.
void PrintInChild(const std::string& what, const std::string& pdfPath, const PrintRequest& request,
                  const std::function<void(const PrintRequest&)>& print, const JobWait& wait = {});

}  // namespace travik
