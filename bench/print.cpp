// Printing the large map (100 000 objects) to a PDF at 1:10 000 on both paths, in slices
// drawn at once and in one piece, beside the full screen redraw of the same map onto a
// picture 1920 pixels wide, in the same run. The CPU column of the prints counts every
// thread.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <unistd.h>

#include "bench/BenchSupport.h"
#include "model/View.h"
#include "platform/qt/QtCanvas.h"
#include "print/PrintJob.h"
#include "symbology/Redraw.h"

namespace travik {
namespace {

constexpr int kScreenWidth = 1920;

Workspace& Map() {
    static Workspace ws = [] {
        Workspace w;
        bench::GenerateLargeMap(w);
        w.view.RasterMode = false;
        FitViewScale(w.view, kScreenWidth);
        return w;
    }();
    return ws;
}

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench_print";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_PrintPdf(benchmark::State& state) {
    App();
    Workspace& ws = Map();
    const double shown = ws.view.ScaleDenominator;
    PrintRequest r;
    r.Denominator = 10000;
    r.Paper = state.range(0) == 1 ? PaperFormat::A1 : PaperFormat::A3;
    r.PdfSlices = static_cast<int>(state.range(1));
    const std::string pdf = (std::filesystem::temp_directory_path() /
                             ("travik-bench-print-" + std::to_string(::getpid()) + ".pdf"))
                                .string();
    for (auto _ : state) PrintToPdf(pdf, ws, r);
    state.counters["PDF_MB"] = double(std::filesystem::file_size(pdf)) / 1e6;
    std::filesystem::remove(pdf);
    ws.view.ScaleDenominator = shown;
}
// 3: A3 through the recorded picture; 1: A1 straight onto the page. Then the slices drawn
// at once: 0 one a core, 1 the page in one piece by the printer itself.
BENCHMARK(BM_PrintPdf)
    ->ArgsProduct({{3, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same print as the window and the command line run it: in a process of its own.
void BM_PrintPdfInChild(benchmark::State& state) {
    App();
    Workspace& ws = Map();
    const double shown = ws.view.ScaleDenominator;
    PrintRequest r;
    r.Denominator = 10000;
    r.Paper = state.range(0) == 1 ? PaperFormat::A1 : PaperFormat::A3;
    const std::string pdf = (std::filesystem::temp_directory_path() /
                             ("travik-bench-print-child-" + std::to_string(::getpid()) + ".pdf"))
                                .string();
    for (auto _ : state)
        PrintInChild(pdf, pdf, r, [&](const PrintRequest& in) { PrintToPdf(pdf, ws, in); });
    state.counters["PDF_MB"] = double(std::filesystem::file_size(pdf)) / 1e6;
    std::filesystem::remove(pdf);
    ws.view.ScaleDenominator = shown;
}
BENCHMARK(BM_PrintPdfInChild)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenRedraw(benchmark::State& state) {
    App();
    Workspace& ws = Map();
    ws.ScaleRange = 5;
    const PictureSize size = ViewPictureSize(ws.view);
    QImage picture(size.Width, size.Height, QImage::Format_RGB32);
    RedrawOptions opt;
    opt.PictureWidth = size.Width;
    opt.PictureHeight = size.Height;
    for (auto _ : state) {
        QtCanvas canvas(picture, kScreenWidth);
        Redraw(canvas, ws, opt);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ScreenRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
