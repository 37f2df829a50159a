// Opening the generated 100 000-object map in the real main window ("Открыть": each object
// drawn as soon as it has been read) against reading the same file alone and drawing the
// same objects alone. The window's figure should stay within 1.5 times the sum of the two.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "app/MainWindow.h"
#include "bench/BenchSupport.h"
#include "bench/QuietWindowDialogs.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "model/View.h"
#include "platform/qt/QtCanvas.h"
#include "symbology/DrawObject.h"
#include "symbology/Pictures.h"

namespace travik {
namespace {

constexpr int kScreenWidth = 1600;

struct LargeMap {
    std::filesystem::path dir;
    std::string bim;
    Workspace ws;  // the generated map, with the view fitted as opening fits it
    std::string programDir;

    LargeMap() {
        dir = std::filesystem::temp_directory_path() /
              ("travik-open-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        bim = (dir / "large.bim").string();
        bench::GenerateLargeMap(ws);
        WriteMapFile(ws.map, bim);
        ws.view.Orientation.XMax = ws.view.XMax;
        ws.view.Orientation.XMin = ws.view.XMin;
        ws.view.Orientation.YMax = ws.view.YMax;
        ws.view.Orientation.YMin = ws.view.YMin;
        WriteOrientationFile((dir / "large.orm").string(), ws.view.Orientation);
        FitViewScale(ws.view, kScreenWidth);
        ws.display.CharsVisible = true;  // as opening a map turns them on
        programDir = TRAVIK_DATA_DIR;
    }
    ~LargeMap() { std::filesystem::remove_all(dir); }
};

LargeMap& Map() {
    static LargeMap m;
    return m;
}

PictureFile& Pictures() {
    static PictureFile p(Map().programDir + "/sem5n.ris");
    return p;
}

void BM_ReadOnly(benchmark::State& state) {
    for (auto _ : state) {
        MapState map;
        ReadMapFile(map, Map().bim);
        benchmark::DoNotOptimize(map.ObjectList.data());
    }
}

void BM_DrawOnly(benchmark::State& state) {
    Workspace& ws = Map().ws;
    PictureSize size = ViewPictureSize(ws.view);
    QImage picture(size.Width, size.Height, QImage::Format_RGB32);
    for (auto _ : state) {
        picture.fill(Qt::white);
        QtCanvas canvas(picture, kScreenWidth);
        DrawScratch scratch;
        for (auto& obj : ws.map.ObjectList) DrawObject(canvas, ws, *obj, &Pictures(), scratch);
    }
}

void BM_OpenInWindow(benchmark::State& state) {
    bench::QuietWindowDialogs ui;
    ui.mapPath = Map().bim;
    TForm1Options options;
    options.DialogPort = &ui;
    options.ScreenWidth = kScreenWidth;
    options.ProgramDir = Map().programDir;
    options.StateDir = Map().programDir + "/state";
    TForm1 window(options);
    for (auto _ : state) {
        window.OpenFileClick();
        benchmark::DoNotOptimize(window.ws().map.ObjectList.data());
    }
    state.counters["objects"] = static_cast<double>(window.ws().map.ObjectList.size());
}

BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DrawOnly)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_OpenInWindow)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace travik

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
