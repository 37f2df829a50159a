// travik-cli render of the generated 100 000-object map at 1920 pixels, the whole command
// (a process of its own, start-up included), against reading the same map files and
// drawing them the way the command does; and the PNG writing of that picture alone, by
// the writer render uses (every core, and one thread) against Qt's PNG writer at the same
// zlib level (the writer render used before), with the file sizes.
//
//   bench_render      run the benchmarks (travik-cli is looked for beside this program)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <filesystem>
#include <optional>
#include <string>

#include "bench/BenchSupport.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "model/View.h"
#include "platform/PngEncode.h"
#include "platform/qt/CanvasBands.h"
#include "platform/qt/QtCanvas.h"
#include "platform/Error.h"
#include "symbology/ClassifierSet.h"
#include "symbology/Pictures.h"
#include "symbology/ProgramDir.h"
#include "symbology/Redraw.h"

extern char** environ;

namespace travik {
namespace {

constexpr int kWidth = 1920;
constexpr int kLevel = 1;  // render's default

struct MapFiles {
    std::filesystem::path dir;
    std::string bim, png;

    MapFiles() {
        dir = std::filesystem::temp_directory_path() /
              ("travik-render-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        bim = (dir / "large.bim").string();
        png = (dir / "large.png").string();
        Workspace ws;
        bench::GenerateLargeMap(ws);
        WriteMapFile(ws.map, bim);
        ws.view.Orientation.XMax = ws.view.XMax;
        ws.view.Orientation.XMin = ws.view.XMin;
        ws.view.Orientation.YMax = ws.view.YMax;
        ws.view.Orientation.YMin = ws.view.YMin;
        WriteOrientationFile((dir / "large.orm").string(), ws.view.Orientation);
    }
    ~MapFiles() { std::filesystem::remove_all(dir); }
};

MapFiles& Files() {
    static MapFiles f;
    return f;
}

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench_render";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

const PictureFile* Pictures() {
    static const std::optional<PictureFile> p = [] {
        try {
            return std::optional<PictureFile>(PictureFile(PicturesFileFor(ProgramDataDir(), 5)));
        } catch (const TravikError&) {
            return std::optional<PictureFile>();
        }
    }();
    return p ? &*p : nullptr;
}

// What render does between its start and the PNG: read the map and its orientation, fit
// the view to the picture's width and draw it on every core.
QImage ReadAndDraw() {
    Workspace ws;
    ReadMapFile(ws.map, Files().bim);
    LoadOrientation(ws.view, Files().bim);
    ws.ScaleRange = 5;
    ws.display.CharsVisible = true;
    ws.view.RasterMode = false;
    FitViewScale(ws.view, kWidth);
    const PictureSize size = ViewPictureSize(ws.view);
    ws.view.ScaleDenominator = ScaleDenominator(ws.view, size.Height);
    QImage picture(size.Width, size.Height, QImage::Format_RGB32);
    QtCanvas canvas(picture, kWidth);
    QtCanvasBands bands(picture, kWidth);
    RedrawOptions opt;
    opt.PictureWidth = size.Width;
    opt.PictureHeight = size.Height;
    opt.NodeRadius = 2;
    opt.Pictures = Pictures();
    Redraw(canvas, bands.Canvases(), ws, opt);
    return picture;
}

void BM_ReadAndDraw(benchmark::State& state) {
    App();
    Files();
    for (auto _ : state) {
        QImage picture = ReadAndDraw();
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_ReadAndDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliRender(benchmark::State& state) {
    const std::string cli = ExecutableDir() + "/travik-cli";
    const std::string width = std::to_string(kWidth);
    const char* argv[] = {cli.c_str(), "render",        Files().bim.c_str(), "--out",
                          Files().png.c_str(), "--width", width.c_str(),       nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid, cli.c_str(), &actions, nullptr,
                                   const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("travik-cli render failed");
            break;
        }
    }
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(Files().png)) / 1e6;
}
BENCHMARK(BM_CliRender)->Unit(benchmark::kMillisecond)->UseRealTime();

const QImage& Drawn() {
    static const QImage picture = [] {
        App();
        return ReadAndDraw();
    }();
    return picture;
}

// The writer render uses; the argument is the number of threads (0: every core).
void BM_EncodePng(benchmark::State& state) {
    const QImage& p = Drawn();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string png = EncodePng({p.width(), p.height(), p.constBits(), p.bytesPerLine()},
                                          kLevel, static_cast<int>(state.range(0)));
        bytes = png.size();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_EncodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: Qt's PNG writer (libpng, one thread) at the same zlib level, the way render
// wrote its picture before; QImageWriter turns quality q into level (100 - q) * 9 / 91.
void BM_QtPngWriter(benchmark::State& state) {
    const QImage& p = Drawn();
    const int quality = 100 - (kLevel * 91 + 8) / 9;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!p.save(&buffer, "PNG", quality)) state.SkipWithError("save");
        bytes = png.size();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_QtPngWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
