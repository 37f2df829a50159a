// The print job over QPrinter, for the window and for travik-cli.
#include "print/PrintJob.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QFile>
#include <fstream>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "model/Workspace.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Parallel.h"
#include "platform/qt/QtCanvas.h"
#include "print/PdfJoin.h"
#include "symbology/PrintDraw.h"

namespace travik {

namespace {

bool Failed(const QPrinter& printer) { return printer.printerState() == QPrinter::Error; }
bool Failed(const QPdfWriter&) { return false; }  // into memory

int Columns(const PrintRequest& r) { return std::max(1, r.Columns); }
int Rows(const PrintRequest& r) { return std::max(1, r.Rows); }

// The items of the drawing one device draws (all of them, or a slice), and what it is told
// after each item that counts for the progress.
struct Items {
    std::size_t from = 0, to = 0;
    std::function<void()> drawn;
};

// A3: the map is recorded first and played onto the printer in one piece. The recording
// takes the printer's pixels as its units and its fonts at the printer's resolution, so
// the played picture is the one A1 draws.
template <class Device>
void PrintThroughPicture(Device& printer, Workspace& ws, const PrintRequest& request,
                         double pxPerMetre, const std::string& what, const Items& items) {
    QPicture picture;
    {
        QtCanvas recording(picture);
        if (!recording.Painter().isActive())
            throw TravikError(what + ": не удалось начать запись рисунка для печати");
        recording.SetFontScale(printer.resolution() / static_cast<double>(picture.logicalDpiY()));
        // Played at one unit a printer pixel from the page's corner: what shows is the page,
        // or the pages of a print in pieces.
        recording.SetWrittenArea({0, 0, printer.width() * Columns(request),
                                  printer.height() * Rows(request)});
        PrintMapItems(recording, ws, pxPerMetre, request.Names, items.from, items.to, items.drawn);
    }
    QPainter painter;
    if (!painter.begin(&printer)) throw TravikError(what + ": печать не начата");
    // A picture keeps its size in inches at its own resolution when played; its units are
    // the printer's pixels here, so the playing is scaled back to one unit a pixel.
    const double toPrinter = printer.resolution() / static_cast<double>(picture.logicalDpiX());
    for (int row = 0; row < Rows(request); ++row)
        for (int column = 0; column < Columns(request); ++column) {
            if ((row > 0 || column > 0) && !printer.newPage())
                throw TravikError(what + ": печать прервана");
            painter.save();
            painter.scale(1 / toPrinter, 1 / toPrinter);
            painter.translate(-column * printer.width(), -row * printer.height());
            painter.drawPicture(0, 0, picture);
            painter.restore();
        }
    if (!painter.end() || Failed(printer)) throw TravikError(what + ": печать прервана");
}

template <class Device>
void PrintStraight(Device& printer, Workspace& ws, const PrintRequest& request,
                   double pxPerMetre, const std::string& what, const Items& items) {
    QtCanvas canvas(printer);
    QPainter& painter = canvas.Painter();
    if (!painter.isActive()) throw TravikError(what + ": печать не начата");
    for (int row = 0; row < Rows(request); ++row)
        for (int column = 0; column < Columns(request); ++column) {
            if ((row > 0 || column > 0) && !printer.newPage())
                throw TravikError(what + ": печать прервана");
            painter.save();
            painter.translate(-column * printer.width(), -row * printer.height());
            PrintMapItems(canvas, ws, pxPerMetre, request.Names, items.from, items.to, items.drawn);
            painter.restore();
        }
    if (!painter.end() || Failed(printer)) throw TravikError(what + ": печать прервана");
}

template <class Device>
void PrintItems(Device& device, Workspace& ws, const PrintRequest& request, double pxPerMetre,
                const std::string& what, const Items& items) {
    if (request.Paper == PaperFormat::A1)
        PrintStraight(device, ws, request, pxPerMetre, what, items);
    else
        PrintThroughPicture(device, ws, request, pxPerMetre, what, items);
}

// The share of the drawing done, told after each sign and name as PrintMap tells it: from
// the start again for each page drawn straight.
std::function<void()> Counting(const Workspace& ws, const PrintRequest& request, double& done) {
    if (!request.Progress) return {};
    const double total = static_cast<double>(ws.map.ObjectList.size()) +
                         static_cast<double>(PrintMapItemCount(ws, request.Names) -
                                             2 * ws.map.ObjectList.size());
    return [&done, total, &request] {
        if (done >= total) done = 0;
        request.Progress(++done / total);
    };
}

// Slices worth drawing a PDF in: each of a thousand items or more, up to eight for each
// core, and one alone where the printer asks for what the PDF writer does not do (grey,
// fonts left out). A writer holds its page's whole content about three times over when it
// ends it (the stream, the stream read back, its compression): slices smaller than a core's
// share keep what the writers at work hold at once to a small part of the page.
constexpr std::size_t kItemsPerSlice = 1024;
constexpr int kSlicesPerWriter = 8;
struct PdfSlicing {
    int slices = 1, writers = 1;
};
PdfSlicing PdfSlices(const QPrinter& printer, const Workspace& ws, const PrintRequest& request) {
    if (printer.colorMode() != QPrinter::Color || !printer.fontEmbeddingEnabled()) return {};
    const std::size_t items = std::max<std::size_t>(1, PrintMapItemCount(ws, request.Names));
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::size_t worth = std::max<std::size_t>(1, items / kItemsPerSlice);
    PdfSlicing s;
    if (request.PdfSlices > 0) {
        s.slices = request.PdfSlices;
        s.writers = request.PdfWriters > 0 ? request.PdfWriters : cores;
    } else {
        s.writers =
            request.PdfWriters > 0
                ? request.PdfWriters
                : static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(cores), worth));
        // A whole number of slices for each writer, so that they all end together.
        s.slices =
            s.writers * static_cast<int>(std::clamp<std::size_t>(
                            worth / static_cast<std::size_t>(s.writers), 1, kSlicesPerWriter));
    }
    s.slices = std::clamp(s.slices, 1, static_cast<int>(std::min<std::size_t>(items, 1 << 20)));
    s.writers = std::clamp(s.writers, 1, s.slices);
    return s;
}

// Where the slices of the drawing's items begin, so that each has about as much to draw:
// a sign by its vertices, characteristics and names by their texts.
std::vector<std::size_t> SliceStarts(const Workspace& ws, bool names, int slices) {
    const std::size_t objects = ws.map.ObjectList.size(), items = PrintMapItemCount(ws, names);
    std::vector<double> weight(items);
    for (std::size_t k = 0; k < objects; ++k) {
        const TObj& o = *ws.map.ObjectList[k];
        weight[k] = 4.0 + static_cast<double>(o.Vertices.size());
        weight[objects + k] = 16.0 * static_cast<double>(o.Chars.size());
    }
    for (std::size_t k = 2 * objects; k < items; ++k) weight[k] = 32.0;
    double total = 0;
    for (const double w : weight) total += w;
    std::vector<std::size_t> starts{0};
    double sum = 0;
    for (std::size_t k = 0; k < items && static_cast<int>(starts.size()) < slices; ++k) {
        sum += weight[k];
        if (sum >= total * static_cast<double>(starts.size()) / slices) starts.push_back(k + 1);
    }
    while (static_cast<int>(starts.size()) < slices) starts.push_back(items);
    starts.push_back(items);
    return starts;
}

// The PDF of the printer's page drawn in slices, each by a PDF writer of its own set up as
// the printer is, a few at once, then joined into `write`.
void PrintPdfInSlices(const QPrinter& printer, Workspace& ws, const PrintRequest& request,
                      double pxPerMetre, const std::string& what, PdfSlicing slicing,
                      const std::function<void(std::string_view)>& write) {
    const int slices = slicing.slices;
    const std::vector<std::size_t> starts = SliceStarts(ws, request.Names, slices);
    std::vector<QByteArray> pdfs(static_cast<std::size_t>(slices));
    std::atomic<long long> drawn{0};
    std::atomic<int> next{0};
    long long told = 0;
    double share = 0;
    const std::function<void()> tell = Counting(ws, request, share);
    // Each writer thread takes the next slice not yet taken; the slices are about equal.
    RunOnKeptThreads(slicing.writers, [&](int writerIndex) {
        for (int i; (i = next.fetch_add(1)) < slices;) {
            QBuffer buffer(&pdfs[static_cast<std::size_t>(i)]);
            buffer.open(QIODevice::WriteOnly);
            {
                QPdfWriter writer(&buffer);
                writer.setPdfVersion(printer.pdfVersion());
                writer.setCreator(printer.creator());
                writer.setTitle(printer.docName());
                writer.setResolution(printer.resolution());
                QPageLayout layout = printer.pageLayout();
                // The printer's page starts at the paper's corner when it prints the full page;
                // the writer's always starts inside the margins.
                if (printer.fullPage()) layout.setMargins(QMarginsF(0, 0, 0, 0));
                writer.setPageLayout(layout);
                Items part;
                part.from = starts[static_cast<std::size_t>(i)];
                part.to = starts[static_cast<std::size_t>(i) + 1];
                // The first writer, on the calling thread, tells the progress of them all.
                if (tell)
                    part.drawn = writerIndex == 0 ? std::function<void()>([&] {
                        const long long now = ++drawn;
                        for (; told < now; ++told) tell();
                    })
                                                  : std::function<void()>([&] { ++drawn; });
                PrintItems(writer, ws, request, pxPerMetre, what, part);
            }
        }
    });
    if (tell)
        for (; told < drawn.load(); ++told) tell();
    std::vector<std::string_view> views;
    for (const QByteArray& pdf : pdfs)
        views.emplace_back(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    JoinPdfSlices(views, write);
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw TravikError(path +
                              ": файл PDF не записан: " + std::strerror(n < 0 ? errno : ENOSPC));
        at += static_cast<std::size_t>(n);
    }
}

}  // namespace

void SetPrinterPaper(QPrinter& printer, PaperFormat paper, const ViewState& view) {
    SetPrinterPaper(printer, paper, PrintLandscape(view));
}

void SetPrinterPaper(QPrinter& printer, PaperFormat paper, bool landscape) {
    printer.setPageSize(QPageSize(paper == PaperFormat::A1 ? QPageSize::A1 : QPageSize::A3));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrintOnPrinter(QPrinter& printer, Workspace& ws, const PrintRequest& request,
                    const std::string& what) {
    if (!(request.Denominator > 0)) throw TravikError("Не указан масштаб.");
    ws.view.ScaleDenominator = request.Denominator;
    const double p = PrintPixelsPerMetre(printer.resolution(), request.Denominator);
    double done = 0;
    PrintItems(printer, ws, request, p, what,
               {0, PrintMapItemCount(ws, request.Names), Counting(ws, request, done)});
}

namespace {

// True when `path` holds a whole PDF as Qt writes it: the cross-reference table that the
// last "startxref" names is where it says, and "%%EOF" ends the file. Qt does not report
// a write that failed on the way (a full disk): the file then stops short of its end, or
// (space freed again meanwhile) lacks a piece before it, which moves the table.
bool WholePdf(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool whole = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const off_t size = st.st_size;
        const off_t tailStart = size > 1024 ? size - 1024 : 0;
        std::string tail(static_cast<std::size_t>(size - tailStart), '\0');
        if (::pread(fd, tail.data(), tail.size(), tailStart) == static_cast<ssize_t>(tail.size())) {
            const std::size_t end = tail.find_last_not_of(" \r\n");
            const std::size_t sx = tail.rfind("startxref");
            if (end != std::string::npos && end >= 4 && tail.compare(end - 4, 5, "%%EOF") == 0 &&
                sx != std::string::npos) {
                char* after = nullptr;
                const long long at = std::strtoll(tail.c_str() + sx + 9, &after, 10);
                char xref[4];
                whole = after != tail.c_str() + sx + 9 && at > 0 && at < size &&
                        ::pread(fd, xref, 4, at) == 4 && std::memcmp(xref, "xref", 4) == 0;
            }
        }
    }
    // Written through to the disk: a delayed allocation that fails shows here.
    if (whole && ::fsync(fd) != 0) whole = false;
    ::close(fd);
    return whole;
}

}  // namespace

namespace {

// Whether the PDF is put in place by a rename: the name is a plain file or none yet. A
// symbolic link leads to the file it names, a device or a FIFO is written to.
bool RenamedIntoPlace(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return true;
    return S_ISREG(st.st_mode);
}

}  // namespace

void PrintToPdfFile(QPrinter& printer, const std::string& path, Workspace& ws,
                    const PrintRequest& request) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) throw TravikError(path + ": не указано имя файла");
    // Named as ReplaceFile names its temporaries, so that one a killed print left is
    // removed by the next print of that file.
    RemoveStaleTemporaries(path);
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw TravikError(path + ": файл PDF не записан: " + std::strerror(errno));
    // mkstemp makes it private; the PDF gets the mode a new file of that name would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    // Qt takes a file name as text: a name whose bytes are not UTF-8 would come out as
    // another name. The temporary is handed over by its descriptor, whose name is plain.
    const QString byDescriptor = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const bool plainName = QFile::exists(byDescriptor);
    std::error_code ec;
    try {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const PdfSlicing slices = PdfSlices(printer, ws, request);
        if (slices.slices > 1) {
            if (!(request.Denominator > 0)) throw TravikError("Не указан масштаб.");
            ws.view.ScaleDenominator = request.Denominator;
            const double p = PrintPixelsPerMetre(printer.resolution(), request.Denominator);
            PrintPdfInSlices(printer, ws, request, p, path, slices,
                             [&](std::string_view piece) { WriteAll(fd, piece, path); });
        } else {
            printer.setOutputFileName(plainName ? byDescriptor : QString::fromStdString(temp));
            PrintOnPrinter(printer, ws, request, path);
        }
    } catch (...) {
        ::close(fd);
        printer.setOutputFileName(QString::fromStdString(path));
        fs::remove(temp, ec);
        throw;
    }
    ::close(fd);
    printer.setOutputFileName(QString::fromStdString(path));
    if (!WholePdf(temp)) {
        fs::remove(temp, ec);
        throw TravikError(path + ": файл PDF не записан");
    }
    if (!RenamedIntoPlace(path)) {
        try {
            ReplaceFileWith(
                path,
                [&](const FilePieceWriter& write) {
                    std::ifstream in(temp, std::ios::binary);
                    std::string chunk(1 << 16, '\0');
                    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
                           in.gcount() > 0)
                        write(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
                    if (in.bad()) throw TravikError(path + ": файл PDF не записан");
                },
                false);
        } catch (...) {
            fs::remove(temp, ec);
            throw;
        }
        fs::remove(temp, ec);
        return;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw TravikError(path + ": файл PDF не записан");
    }
}

void PrintToPdf(const std::string& path, Workspace& ws, const PrintRequest& request) {
    const std::filesystem::path target(path);
    if (target.filename().empty()) throw TravikError(path + ": не указано имя файла");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(PaperResolution(request.Paper));
    printer.setCreator(QStringLiteral("TRAVIK"));
    printer.setDocName(QString::fromStdString(target.stem().string()));
    printer.setFullPage(true);
    SetPrinterPaper(printer, request.Paper, ws.view);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    PrintToPdfFile(printer, path, ws, request);
}

}  // namespace travik

namespace travik {

void PrintInChild(const std::string& what, const std::string& pdfPath, const PrintRequest& request,
                  const std::function<void(const PrintRequest&)>& print, const JobWait& wait) {
    const JobOutcome job = RunChildJob(
        [&](const std::function<void(double)>& told) {
            PrintRequest in = request;
            in.Progress = told;
            print(in);
            return std::string();
        },
        request.Progress, wait);
    if (job.Result == JobOutcome::Done) return;
    if (!pdfPath.empty()) RemoveStaleTemporaries(pdfPath);
    switch (job.Result) {
        case JobOutcome::Failed:
            throw TravikError(job.Message);
        case JobOutcome::OutOfMemory:
            throw TravikError(what + ": недостаточно памяти для печати");
        case JobOutcome::Cancelled:
            throw JobCancelled();
        default:
            throw TravikError(what + ": печать прервана (" + job.Message + ")");
    }
}

}  // namespace travik
