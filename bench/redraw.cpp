// The full redraw of a large map (100 000 objects, 2 000 000 vertices) onto a picture
// 1920 pixels wide, in both scale ranges, beside a baseline that puts the same pixel
// polylines into the same picture with bare QPainter calls.
#include "symbology/Redraw.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <vector>

#include "bench/BenchSupport.h"
#include "model/View.h"
#include "platform/qt/QtCanvas.h"

namespace travik {
namespace {

constexpr int kScreenWidth = 1920;

struct LargeMap {
    Workspace ws;
    PictureSize size;
    long long vertices = 0;

    LargeMap() {
        bench::GenerateLargeMap(ws);
        ws.view.RasterMode = false;
        FitViewScale(ws.view, kScreenWidth);
        size = ViewPictureSize(ws.view);
        for (const auto& obj : ws.map.ObjectList) vertices += obj->VertexCount();
    }
};

LargeMap& Map() {
    static LargeMap m;
    return m;
}

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench_redraw";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void BM_Redraw(benchmark::State& state) {
    App();
    LargeMap& m = Map();
    m.ws.ScaleRange = static_cast<std::uint8_t>(state.range(0));
    m.ws.display.CharsVisible = true;
    QImage picture(m.size.Width, m.size.Height, QImage::Format_RGB32);
    RedrawOptions opt;
    opt.PictureWidth = m.size.Width;
    opt.PictureHeight = m.size.Height;
    for (auto _ : state) {
        QtCanvas canvas(picture, kScreenWidth);
        Redraw(canvas, m.ws, opt);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(m.vertices), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Redraw)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a plain QPainter program would do: clear the picture, then each object's vertices
// through the view transform and one drawPolyline in its pen colour.
void BM_QPainterPolylines(benchmark::State& state) {
    App();
    LargeMap& m = Map();
    QImage picture(m.size.Width, m.size.Height, QImage::Format_RGB32);
    TNn pts;
    std::vector<QPoint> qpts;
    for (auto _ : state) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(picture.rect(), Qt::white);
        for (const auto& obj : m.ws.map.ObjectList) {
            VerticesToScreen(m.ws.view, obj->Vertices, pts);
            qpts.resize(pts.size());
            for (std::size_t i = 0; i < pts.size(); ++i) qpts[i] = QPoint(pts[i].x, pts[i].y);
            p.setPen(QPen(ToQColor(obj->PenColor), 0));
            p.drawPolyline(qpts.data(), static_cast<int>(qpts.size()));
        }
        p.end();
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(m.vertices), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_QPainterPolylines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
