// The scan shown at any zoom over a sheet of 369 million pixels: the demo scan tiled 4 x 3
// (each tile of a row turned another way, so that no row repeats within a band and the
// compact form gains nothing from the tiling), written once as a colour JPEG in a temporary
// folder.
//
//   bench_scan_layer                 the benchmarks: opening the sheet to its first frame in
//                                    a process of its own (time, peak and resident memory),
//                                    djpeg on the same file for reference, frames of
//                                    1600 x 1000 at zoom 1, 1/4 and 1/16, and today's putting
//                                    back of the whole demo sheet for a redraw
//   bench_scan_layer --make FILE     only write the tiled sheet
//   bench_scan_layer --open FILE     open FILE, paint the whole sheet into a frame, print
//                                    "milliseconds peak-kB resident-kB held-MB
//                                    thread-cpu-ms process-cpu-ms" and exit
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Jpeg.h"
#include "platform/JpegEncode.h"
#include "platform/qt/RasterPicture.h"
#include "platform/qt/ScanLayer.h"
#include "platform/qt/SheetRaster.h"

extern char** environ;

namespace {

using namespace travik;

constexpr int kFrameWidth = 1600, kFrameHeight = 1000;

std::string g_demo = std::string(TRAVIK_DATA_DIR) + "/demo/demo-scan.jpg";
std::string g_sheet;
std::string g_self;

void MakeSheet(const std::string& path) {
    const JpegInfo info = ReadJpegInfo(g_demo);
    const int w = info.width, h = info.height;
    std::vector<std::uint8_t> demo(static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h));
    DecodeJpeg(g_demo, demo.data(), static_cast<std::size_t>(w) * 3, w, h, PixelLayout::Rgb888);
    WriteJpegFile(path, 4 * w, 3 * h, {.quality = 90}, [&](int y, std::uint8_t* row) {
        for (int tile = 0; tile < 4; ++tile) {
            // As it is, mirrored, upside down, and both.
            const bool mirrored = tile % 2 == 1, flipped = tile >= 2;
            const int sy = flipped ? h - 1 - y % h : y % h;
            const std::uint8_t* in = demo.data() + static_cast<std::size_t>(sy) * w * 3;
            std::uint8_t* out = row + static_cast<std::size_t>(tile) * w * 3;
            for (int x = 0; x < w; ++x) {
                const int sx = mirrored ? w - 1 - x : x;
                std::memcpy(out + 3 * x, in + 3 * sx, 3);
            }
        }
    });
}

long long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::stoll(line.substr(n + 1));
    return -1;
}

double CpuMs(const rusage& u) {
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The zoom that shows the whole sheet in the frame.
double FitZoom(QSize sheet) {
    return std::min(double(kFrameWidth) / sheet.width(), double(kFrameHeight) / sheet.height());
}

int Open(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    const SheetRaster sheet = LoadRasterSheet(path);
    const ScanLayer layer(sheet);
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    layer.Paint(frame, 0, 0, FitZoom(sheet.Size()));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    timespec thread{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("%.1f %lld %lld %.1f %.1f %.1f\n", ms, StatusKb("VmHWM:"), StatusKb("VmRSS:"),
                double(sheet.Bytes() + layer.HeldBytes()) / (1 << 20), thread.tv_sec * 1e3 + thread.tv_nsec / 1e6,
                CpuMs(self));
    return 0;
}

// Runs a program to its end; its standard output, or nothing when it failed. `cpuMs`, when
// given, gets the processor time it took.
std::string Run(const std::vector<std::string>& args, const char* out, double* cpuMs = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return {};
    int status = 0;
    rusage used{};
    wait4(pid, &status, 0, &used);
    if (cpuMs) *cpuMs = CpuMs(used);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::ifstream in(out);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Opening to the first frame in a fresh process, so that its peak and resident memory are
// the sheet's alone.
void BM_OpenToFirstFrame(benchmark::State& state) {
    const std::string out = g_sheet + ".open.txt";
    double peak = 0, resident = 0, held = 0, threadCpu = 0, cpu = 0;
    for (auto _ : state) {
        const std::string said = Run({g_self, "--open", g_sheet}, out.c_str());
        double ms = 0, peakKb = 0, rssKb = 0;
        if (std::sscanf(said.c_str(), "%lf %lf %lf %lf %lf %lf", &ms, &peakKb, &rssKb, &held, &threadCpu, &cpu) != 6) {
            state.SkipWithError("the open failed");
            return;
        }
        state.SetIterationTime(ms / 1000);
        peak = std::max(peak, peakKb / 1024);
        resident = std::max(resident, rssKb / 1024);
    }
    state.counters["peak_MB"] = peak;
    state.counters["resident_MB"] = resident;
    state.counters["held_MB"] = held;
    // Processor time of the thread that reads the file, and of the whole process (last run).
    state.counters["reader_cpu_ms"] = threadCpu;
    state.counters["cpu_ms"] = cpu;
}

// Reference: libjpeg-turbo's own decoder program on the same file, to nowhere.
void BM_Djpeg(benchmark::State& state) {
    if (access("/usr/bin/djpeg", X_OK) != 0) {
        state.SkipWithError("/usr/bin/djpeg is not installed");
        return;
    }
    double cpu = 0;
    for (auto _ : state)
        if (Run({"/usr/bin/djpeg", "-outfile", "/dev/null", g_sheet}, "/dev/null", &cpu).size() != 0) {
            state.SkipWithError("djpeg said something");
            return;
        }
    state.counters["cpu_ms"] = cpu;
}

struct Loaded {
    SheetRaster sheet;
    std::unique_ptr<ScanLayer> layer;
};
Loaded& Sheet() {
    static Loaded loaded = [] {
        Loaded l;
        l.sheet = LoadRasterSheet(g_sheet);
        l.layer = std::make_unique<ScanLayer>(l.sheet);
        return l;
    }();
    return loaded;
}

// A frame of the window's size at 1/2^range(0) about the sheet's middle; range(1): 1 with
// the pieces it shows kept from the frame before (a repaint), 0 with none (each frame's
// pieces taken apart anew, as a pan to an unseen part).
void BM_Frame(benchmark::State& state) {
    Loaded& l = Sheet();
    const double zoom = 1.0 / (1 << state.range(0));
    const bool kept = state.range(1) != 0;
    const QSize size = l.sheet.Size();
    const double u = size.width() / 2.0 - kFrameWidth / 2.0 / zoom, v = size.height() / 2.0 - kFrameHeight / 2.0 / zoom;
    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    l.layer->DropCache();
    l.layer->Paint(frame, u, v, zoom);
    for (auto _ : state) {
        if (!kept) {
            state.PauseTiming();
            l.layer->DropCache();
            state.ResumeTiming();
        }
        l.layer->Paint(frame, u, v, zoom);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["held_MB"] = double(l.layer->HeldBytes()) / (1 << 20);
}

// Reference: what every redraw over a scan does today, the whole demo sheet (31 million
// pixels) put back into its full-size 32-bit picture.
void BM_PutBackDemoSheet(benchmark::State& state) {
    const QImage loaded = LoadRasterPicture(g_demo);
    const SheetRaster sheet(loaded, CutJpegIntoBands(g_demo, SheetRaster::kJpegBandRows));
    QImage picture(loaded.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        sheet.PutBack(picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Frame)
    ->ArgsProduct({{0, 2, 4}, {0, 1}})
    ->ArgNames({"zoom_log2", "kept"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PutBackDemoSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
        MakeSheet(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--open") == 0) return Open(argv[2]);

    namespace fs = std::filesystem;
    g_self = fs::read_symlink("/proc/self/exe").string();
    std::string pattern = (fs::temp_directory_path() / "travik-bench-scan-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    g_sheet = (fs::path(pattern) / "sheet.jpg").string();
    MakeSheet(g_sheet);
    const JpegInfo info = ReadJpegInfo(g_sheet);
    std::printf("sheet: %d x %d (%.0f million pixels), %ju bytes\n", info.width, info.height,
                double(info.width) * info.height / 1e6, static_cast<std::uintmax_t>(fs::file_size(g_sheet)));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(pattern);
    return 0;
}
