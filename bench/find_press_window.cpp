// The find press in the real main window, as the operator feels it: from the press on an
// object of the demo map over its scan to the picture shown again with the object found in
// its first blink colour. Beside it, the parts: the search alone (the index), the window's
// press without the picture shown, and the repaint of the shown part alone. The press
// paints the first blink itself; the timer's ticks (500 ms) only go on with it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>

#include "app/MainWindow.h"
#include "app/PictureView.h"
#include "bench/QuietWindowDialogs.h"
#include "model/HitTest.h"
#include "model/View.h"

namespace travik {
namespace {

// The demo map opened over its scan in a shown window, the find tool on, and a pixel on
// the first line object that is inside the shown part of the picture.
struct DemoWindow {
    bench::QuietWindowDialogs ui;
    std::unique_ptr<TForm1> window;
    TGn onObject{}, onOther{};

    DemoWindow() {
        const std::string demo = std::string(TRAVIK_DATA_DIR) + "/demo";
        TForm1Options options;
        options.DialogPort = &ui;
        options.ScreenWidth = 1600;
        options.ProgramDir = TRAVIK_DATA_DIR;
        options.StateDir = (std::filesystem::temp_directory_path() / "travik-bench-find-state").string();
        window = std::make_unique<TForm1>(options);
        window->resize(1600, 1000);
        window->show();
        window->LoadRaster(demo + "/demo-scan.jpg");
        window->OpenMapCommand(demo + "/demo.bim");
        QApplication::processEvents();
        Workspace& ws = window->ws();
        const QRect shown(window->ScrollBox1->horizontalScrollBar()->value(),
                          window->ScrollBox1->verticalScrollBar()->value(),
                          window->ScrollBox1->viewport()->width(), window->ScrollBox1->viewport()->height());
        for (const auto& obj : ws.map.ObjectList) {
            if (obj->Kind != KindLine || obj->VertexCount() < 2) continue;
            const TGn p = WorldToScreen(ws, obj->Vertices[0]);
            if (!shown.contains(p.x, p.y)) continue;
            TGn probe = p;
            const ObjectHit hit = FindObjectAt(ws, probe);
            if (!hit || hit.Object != obj.get()) continue;
            if (onObject == TGn{}) {
                onObject = p;
            } else {
                onOther = p;
                break;
            }
        }
        if (!window->Action("FindButton")->isChecked()) window->Action("FindButton")->trigger();
    }
};

DemoWindow& Demo() {
    static DemoWindow d;
    return d;
}

// The search alone: the object under the pixel, through the index opening the map built.
void BM_SearchOnly(benchmark::State& state) {
    Workspace& ws = Demo().window->ws();
    for (auto _ : state) {
        TGn at = Demo().onObject;
        benchmark::DoNotOptimize(FindObjectAt(ws, at));
    }
}

// The window's press (editor and status bars), the picture not yet shown again.
void BM_WindowPress(benchmark::State& state) {
    TForm1& w = *Demo().window;
    const TGn p = Demo().onObject;
    for (auto _ : state) {
        w.ImageMouseDown(Qt::LeftButton, p.x, p.y);
        w.ImageMouseUp(Qt::LeftButton, p.x, p.y);
    }
    state.counters["found"] = w.ws().map.CurrentObject != nullptr;
}

// The picture shown again after a press (the paint of the shown part).
void BM_RepaintOnly(benchmark::State& state) {
    TForm1& w = *Demo().window;
    for (auto _ : state) w.Image->repaint();
}

// The whole answer, for two objects in turn (each press finds another one, which starts
// its blink): the press, and the picture shown again in the first blink colour.
void BM_PressToFirstBlink(benchmark::State& state) {
    TForm1& w = *Demo().window;
    const TGn a = Demo().onObject, b = Demo().onOther;
    for (auto _ : state) {
        for (const TGn p : {a, b}) {
            w.ImageMouseDown(Qt::LeftButton, p.x, p.y);
            w.ImageMouseUp(Qt::LeftButton, p.x, p.y);
            w.Image->repaint();
        }
    }
    state.counters["per_press"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blinking"] = w.ws().display.BlinkOn;
}

BENCHMARK(BM_SearchOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowPress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressToFirstBlink)->Unit(benchmark::kMillisecond);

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
