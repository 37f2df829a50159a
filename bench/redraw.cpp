// The full redraw of a large map (100 000 objects, 2 000 000 vertices) onto a picture
// 1920 pixels wide, in both scale ranges, beside a baseline that puts the same pixel
// polylines into the same picture with bare QPainter calls; and the redraw of a map of thin
// solid lines only beside a plain integer line drawer, the floor for such a map. The
// second argument is the number of row bands drawn at once (1: one canvas, no threads).
// The CPU column is the whole process's: every band's thread counted.
#include "symbology/Redraw.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "model/View.h"
#include "platform/Parallel.h"
#include "platform/qt/CanvasBands.h"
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

// The redraw as the program makes it: one canvas, or the picture's bands at once.
void RedrawInto(QImage& picture, Workspace& ws, const RedrawOptions& opt, int bands) {
    QtCanvas canvas(picture, kScreenWidth);
    if (bands <= 1) {
        Redraw(canvas, ws, opt);
        return;
    }
    QtCanvasBands parts(picture, kScreenWidth, bands);
    Redraw(canvas, parts.Canvases(), ws, opt);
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
        RedrawInto(picture, m.ws, opt, static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(m.vertices), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Redraw)
    ->Args({5, 1})
    ->Args({10, 1})
    ->Args({5, 15})
    ->Args({10, 15})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// 100 000 thin solid lines of 20 vertices each, wandering over a sheet that fills a picture
// of 1920 by 1440 pixels at one metre a pixel.
constexpr int kThinLines = 100000, kThinVertices = 20, kThinHeight = 1440;

struct ThinMap {
    Workspace ws;
    PictureSize size;

    ThinMap() {
        SeededRandom rng(19);
        ViewState& v = ws.view;
        v.XMin = 6000000, v.XMax = v.XMin + kThinHeight;
        v.YMin = 7500000, v.YMax = v.YMin + kScreenWidth;
        v.RasterMode = false;
        FitViewScale(v, kScreenWidth);
        size = ViewPictureSize(v);
        for (int i = 0; i < kThinLines; ++i) {
            auto obj = std::make_unique<TObj>();
            obj->Kind = KindLine;
            obj->SemCode = 100;  // a plain line in range 10
            obj->PenColor = static_cast<TColor>(rng.next() & 0xFFFFFF);
            obj->PenWidth = 1;
            double x = rng.uniform(v.XMin, v.XMax), y = rng.uniform(v.YMin, v.YMax);
            for (int k = 0; k < kThinVertices; ++k) {
                obj->Vertices.push_back({x, y});
                x = std::clamp(x + rng.uniform(-30, 30), v.XMin, v.XMax - 1);
                y = std::clamp(y + rng.uniform(-30, 30), v.YMin, v.YMax - 1);
            }
            ws.map.ObjectList.push_back(std::move(obj));
        }
        ws.ScaleRange = 10;
        ws.display.CharsVisible = false;
    }
};

ThinMap& Thin() {
    static ThinMap m;
    return m;
}

void BM_RedrawThin(benchmark::State& state) {
    App();
    ThinMap& m = Thin();
    QImage picture(m.size.Width, m.size.Height, QImage::Format_RGB32);
    RedrawOptions opt;
    opt.PictureWidth = m.size.Width;
    opt.PictureHeight = m.size.Height;
    opt.ShowNames = false;
    for (auto _ : state) {
        RedrawInto(picture, m.ws, opt, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_RedrawThin)
    ->Arg(1)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The floor: each line's vertices to whole pixels and the textbook integer line drawer
// with a bounds test per pixel, in plain C; in bands, each band drawing every line and
// keeping the pixels of its own rows.
void PlainLine(std::uint32_t* bits, int w, int top, int bottom, int x0, int y0, int x1, int y1,
               std::uint32_t c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        if (x0 >= 0 && x0 < w && y0 >= top && y0 < bottom)
            bits[static_cast<std::ptrdiff_t>(y0) * w + x0] = c;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void BM_PlainLinesThin(benchmark::State& state) {
    ThinMap& m = Thin();
    const int w = m.size.Width, h = m.size.Height;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(w) * h);
    const int bands = static_cast<int>(state.range(0));
    const int per = (h + bands - 1) / bands;
    const double scale = static_cast<double>(m.ws.view.ViewScale);
    const double xMax = m.ws.view.XMax, yMin = m.ws.view.YMin;
    for (auto _ : state) {
        std::fill(bits.begin(), bits.end(), 0xFFFFFFFFu);
        RunAtOnce(bands, [&](int band) {
            const int top = band * per, bottom = std::min(h, top + per);
            std::vector<int> px;
            for (const auto& obj : m.ws.map.ObjectList) {
                px.resize(obj->Vertices.size() * 2);
                for (std::size_t i = 0; i < obj->Vertices.size(); ++i) {
                    px[2 * i] = static_cast<int>(std::lrint((obj->Vertices[i].Y - yMin) * scale));
                    px[2 * i + 1] =
                        static_cast<int>(std::lrint((xMax - obj->Vertices[i].X) * scale));
                }
                const std::uint32_t c = 0xFF000000u | obj->PenColor;
                for (std::size_t i = 2; i < px.size(); i += 2)
                    PlainLine(bits.data(), w, top, bottom, px[i - 2], px[i - 1], px[i], px[i + 1],
                              c);
            }
        });
        benchmark::DoNotOptimize(bits.data());
    }
}
BENCHMARK(BM_PlainLinesThin)
    ->Arg(1)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Writing the thin map's picture as PNG the way travik-cli render does: at Qt's default
// (zlib's level 6, quality -1) against level 1 (quality 89), the level render now uses.
void BM_WritePng(benchmark::State& state) {
    App();
    ThinMap& m = Thin();
    QImage picture(m.size.Width, m.size.Height, QImage::Format_RGB32);
    RedrawOptions opt;
    opt.PictureWidth = m.size.Width;
    opt.PictureHeight = m.size.Height;
    opt.ShowNames = false;
    RedrawInto(picture, m.ws, opt, 1);
    const QString path = QDir::temp().filePath(QStringLiteral("travik-bench-%1.png")
                                                   .arg(QCoreApplication::applicationPid()));
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!picture.save(path, "PNG", static_cast<int>(state.range(0)))) state.SkipWithError("save");
        bytes = QFileInfo(path).size();
    }
    QFile::remove(path);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WritePng)->Arg(-1)->Arg(89)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_QPainterPolylines)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
