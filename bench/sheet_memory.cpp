// The memory the main window holds for a large scanned sheet, and the time of a redraw over
// it: a 48-million-pixel scan (8000 x 6000) in each kind a sheet comes in (grey, a few
// colours, full colour with and without noise, as JPEG and PNG), loaded with the raster
// command and redrawn once. The counters give the resident memory at the peak of loading and
// redrawing, and what stays held after, both beyond what the process held before the load,
// in MB.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/MainWindow.h"
#include "bench/QuietWindowDialogs.h"

namespace travik {
namespace {

constexpr int kWidth = 8000, kHeight = 6000;

// VmHWM (the peak) or VmRSS (now) of this process, in kB.
long long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::stoll(line.substr(n + 1));
    return -1;
}

// The peak starts again from what is resident now.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out.flush());
}

struct Sheets {
    std::filesystem::path dir;
    std::string grey, few, colour, flat, noisy;

    Sheets() {
        dir = std::filesystem::temp_directory_path() /
              ("travik-sheet-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        grey = (dir / "grey.jpg").string();
        few = (dir / "few.png").string();
        colour = (dir / "colour.jpg").string();
        flat = (dir / "flat.png").string();
        noisy = (dir / "noisy.png").string();
        // Paper with a little noise, and lines of a few inks across it: a scan in miniature.
        // The flat one is the same drawing without the noise, its lines smoothed (a raster
        // exported from a drawing rather than scanned): far more than 256 colours, but long
        // runs of the same one.
        QImage img(kWidth, kHeight, QImage::Format_RGB32);
        QImage flatImg(kWidth, kHeight, QImage::Format_RGB32);
        flatImg.fill(qRgb(238, 230, 208));
        std::uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int n = static_cast<int>(seed >> 29);  // 0..7
                row[x] = qRgb(238 - n, 230 - n, 208 - n);
            }
        }
        for (QImage* target : {&img, &flatImg}) {
            QPainter p(target);
            p.setRenderHint(QPainter::Antialiasing, target == &flatImg);
            const QColor inks[] = {QColor(30, 30, 30), QColor(40, 90, 170), QColor(150, 80, 40),
                                   QColor(40, 140, 60)};
            for (int i = 0; i < 400; ++i) {
                p.setPen(QPen(inks[i % 4], 1 + i % 3));
                p.drawLine((i * 97) % kWidth, 0, (i * 389) % kWidth, kHeight - 1);
                p.drawLine(0, (i * 61) % kHeight, kWidth - 1, (i * 233) % kHeight);
            }
        }
        flatImg.save(QString::fromStdString(flat), "PNG");
        // The noisy one as a scanner's sensor gives it, each channel's noise of its own,
        // saved without loss.
        {
            QImage noisyImg = flatImg.copy();
            std::uint32_t s = 777;
            for (int y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<QRgb*>(noisyImg.scanLine(y));
                for (int x = 0; x < kWidth; ++x) {
                    s = s * 1664525u + 1013904223u;
                    const int r = qRed(row[x]) - static_cast<int>(s >> 29);
                    const int g = qGreen(row[x]) - static_cast<int>((s >> 26) & 7);
                    const int b = qBlue(row[x]) - static_cast<int>((s >> 23) & 7);
                    row[x] = qRgb(std::max(r, 0), std::max(g, 0), std::max(b, 0));
                }
            }
            noisyImg.save(QString::fromStdString(noisy), "PNG");
        }
        img.save(QString::fromStdString(colour), "JPEG", 90);
        img.convertToFormat(QImage::Format_Grayscale8).save(QString::fromStdString(grey), "JPEG", 90);
        img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither)
            .save(QString::fromStdString(few), "PNG");
    }
    ~Sheets() { std::filesystem::remove_all(dir); }
};

Sheets& Files() {
    static Sheets s;
    return s;
}

std::string StateDir() {
    static const std::string dir = [] {
        const auto d = std::filesystem::temp_directory_path() /
                       ("travik-sheet-bench-state-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

std::unique_ptr<TForm1> MakeWindow(bench::QuietWindowDialogs& ui) {
    TForm1Options options;
    options.DialogPort = &ui;
    options.ScreenWidth = 1600;
    options.ProgramDir = TRAVIK_DATA_DIR;
    options.StateDir = StateDir();
    return std::make_unique<TForm1>(options);
}

const std::string& PathOf(int kind) {
    return kind == 0   ? Files().grey
           : kind == 1 ? Files().few
           : kind == 2 ? Files().colour
           : kind == 3 ? Files().flat
                       : Files().noisy;
}

void BM_LoadAndRedraw(benchmark::State& state) {
    const std::string& path = PathOf(static_cast<int>(state.range(0)));
    bench::QuietWindowDialogs ui;
    double peak = 0, held = 0;
    for (auto _ : state) {
        auto window = MakeWindow(ui);
        // What the iteration before freed goes back to the system first: otherwise the
        // allocator hands it out again, and the memory this load holds would not show.
        malloc_trim(0);
        if (!ResetPeak()) state.SkipWithError("the peak memory cannot be reset");
        const long long base = StatusKb("VmRSS:");
        window->LoadRaster(path);
        window->Redraw();
        peak = static_cast<double>(StatusKb("VmHWM:") - base) / 1024;
        held = static_cast<double>(StatusKb("VmRSS:") - base) / 1024;
        if (window->Picture().size() != QSize(kWidth, kHeight)) state.SkipWithError("not loaded");
        window.reset();
    }
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
    state.counters["messages"] = static_cast<double>(ui.messages);
}

void BM_Redraw(benchmark::State& state) {
    bench::QuietWindowDialogs ui;
    auto window = MakeWindow(ui);
    window->LoadRaster(PathOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        window->Redraw();
        benchmark::DoNotOptimize(window->Picture().constBits());
    }
}

// 0 grey, 1 a few colours, 2 full colour with noise (JPEG), 3 full colour without (PNG),
// 4 full colour with noise in each channel (PNG).
BENCHMARK(BM_LoadAndRedraw)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->MinTime(2);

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
