// The window's view over the 100 000-object map, in a shown window 1600 by 1000: a full
// redraw of the window's frame at four times the fitted scale beside the redraw of the
// whole picture of the same view (what a window holding the whole picture draws), a pan of
// 100 pixels that moves the kept frame and draws the uncovered strip, a wheel step with the
// redraws it makes, and the pictures held at 64 times the fitted scale.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <unistd.h>

#include "app/MainWindow.h"
#include "bench/BenchSupport.h"
#include "bench/QuietWindowDialogs.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "model/View.h"

namespace travik {
namespace {

constexpr int kScreenWidth = 1600;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_view";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct MapWindows {
    std::filesystem::path dir;
    bench::QuietWindowDialogs ui;
    std::unique_ptr<TForm1> shown;  // the window, 1600 by 1000
    std::unique_ptr<TForm1> whole;  // never shown: its frame is the view's whole picture

    std::unique_ptr<TForm1> Make(bool show) {
        TForm1Options options;
        options.DialogPort = &ui;
        options.ScreenWidth = kScreenWidth;
        options.ProgramDir = TRAVIK_DATA_DIR;
        options.StateDir = (dir / "state").string();
        auto w = std::make_unique<TForm1>(options);
        if (show) {
            w->resize(1600, 1000);
            w->show();
            QApplication::processEvents();
        }
        w->OpenMapCommand(ui.mapPath);
        QApplication::processEvents();
        return w;
    }

    MapWindows() {
        App();
        dir = std::filesystem::temp_directory_path() / ("travik-view-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Workspace ws;
        bench::GenerateLargeMap(ws);
        ui.mapPath = (dir / "large.bim").string();
        WriteMapFile(ws.map, ui.mapPath);
        OrientationRecord rec = ws.view.Orientation;
        rec.XMax = ws.view.XMax, rec.XMin = ws.view.XMin, rec.YMax = ws.view.YMax, rec.YMin = ws.view.YMin;
        WriteOrientationFile((dir / "large.orm").string(), rec);
        std::filesystem::path psp = dir / "large.psp";
        FILE* f = std::fopen(psp.string().c_str(), "wb");
        if (f) std::fclose(f);
        shown = Make(true);
        whole = Make(false);
        // Four times the fitted scale, about the window's centre; the same view for both.
        shown->ZoomStep(4);
        whole->ZoomStep(4);
    }
    ~MapWindows() {
        shown.reset();
        whole.reset();
        std::filesystem::remove_all(dir);
    }
};

MapWindows& Windows() {
    static MapWindows w;
    return w;
}

// The window's frame drawn anew for the view: what every change of view cost before a pan
// could move the kept frame.
void BM_WindowFrameRedraw(benchmark::State& state) {
    TForm1& w = *Windows().shown;
    for (auto _ : state) w.Redraw();
    state.counters["frame_px"] = w.Picture().width() * static_cast<double>(w.Picture().height());
}

// The whole picture of the same view (the bounds at the same scale) drawn anew: what a
// picture of the whole map at this scale costs to redraw.
void BM_WholePictureRedraw(benchmark::State& state) {
    TForm1& w = *Windows().whole;
    state.counters["same_scale"] = w.ws().view.ViewScale == Windows().shown->ws().view.ViewScale;
    for (auto _ : state) w.Redraw();
    state.counters["frame_px"] = w.Picture().width() * static_cast<double>(w.Picture().height());
}

// A pan by 100 pixels, right and back on alternate iterations: the kept frame moved and the
// uncovered strip drawn.
void BM_Pan100KeptFrame(benchmark::State& state) {
    TForm1& w = *Windows().shown;
    w.PanTo(1000, 800);
    w.Redraw();
    const int before = w.FrameRedraws();
    int sign = 1;
    for (auto _ : state) {
        w.PanBy(100 * sign, 0);
        sign = -sign;
    }
    state.counters["full_redraws_per_pan"] =
        benchmark::Counter(w.FrameRedraws() - before, benchmark::Counter::kAvgIterations);
}

// One wheel step in and one out about a point: the redraws each step makes.
void BM_WheelStep(benchmark::State& state) {
    TForm1& w = *Windows().shown;
    const int before = w.FrameRedraws();
    int sign = 1;
    for (auto _ : state) {
        w.ZoomStep(sign, QPoint(700, 400));
        sign = -sign;
    }
    state.counters["redraws_per_step"] =
        benchmark::Counter(w.FrameRedraws() - before, benchmark::Counter::kAvgIterations);
}

// Vector mode at 64 times the fitted scale: the window-sized pictures held, and a redraw
// of the frame there.
void BM_At64Times(benchmark::State& state) {
    TForm1& w = *Windows().shown;
    w.ViewFitClick();
    w.ZoomStep(12, QPoint(800, 450));
    const double frameBytes = w.Picture().sizeInBytes();
    for (auto _ : state) w.Redraw();
    state.counters["window_images"] = static_cast<double>(w.HeldPictureBytes()) / frameBytes;
    state.counters["held_MB"] = static_cast<double>(w.HeldPictureBytes()) / (1 << 20);
    state.counters["whole_picture_px"] =
        static_cast<double>(w.ViewExtent().width()) * w.ViewExtent().height();
    w.ViewFitClick();
    w.ZoomStep(4);
}

BENCHMARK(BM_WindowFrameRedraw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WholePictureRedraw)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Pan100KeptFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_WheelStep)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_At64Times)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
