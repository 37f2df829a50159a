// Loading a large scanned sheet: a 10 000 x 7 000 JPEG at quality 90 with map-like texture,
// generated once in a temporary folder.
//
//   bench_jpeg                      run the benchmarks (LoadRasterPicture, the raw decoder in
//                                   both layouts, and djpeg -outfile /dev/null for reference)
//   bench_jpeg --make FILE          only write the sample sheet
//   bench_jpeg --load FILE          load FILE once with LoadRasterPicture and exit; run it
//                                   under /usr/bin/time -v to see the peak memory
//   bench_jpeg --decode888 FILE     the same through the RGB888 decoder into a plain buffer
#include "platform/Jpeg.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/JpegEncode.h"
#include "platform/qt/RasterPicture.h"
#include "platform/qt/SheetRaster.h"

// Builds a synthetic JPEG sheet from pure arithmetic and times several ways of decoding that one
// file. In a normal run main creates a private temporary folder, writes the sheet, leaves its path
// in a global, runs the registered benchmarks and then deletes the folder. The one-shot modes
// return before any of that and use only the path given on the command line. Each benchmark reads
// the shared path, so it must be set before they run.
extern char** environ;

namespace {

using namespace travik;

constexpr int kWidth = 10000;
constexpr int kHeight = 7000;

std::string g_sheet;

// Unsigned arithmetic wraps by definition and there is no seed, so the same pixel number gives the
// same noise on every run and the sheets stay comparable.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Paper tone with scanner noise, smooth relief shading, a grid of thin dark lines and
// blue "rivers": enough detail that the entropy decoder has real work to do.
void MakeSheet(const std::string& path) {
    WriteJpegFile(path, kWidth, kHeight, {.quality = 90}, [](int y, std::uint8_t* row) {
        for (int x = 0; x < kWidth; ++x) {
            // The factor 10007 exceeds the sheet width, so no two pixels share a number; the
            // largest, 6999 * 10007 + 9999 = 70048992, still fits in 32 bits.
            std::uint32_t h = Hash(static_cast<std::uint32_t>(y) * 10007u + x);
            // Ranges from -16 to 15.
            int noise = static_cast<int>(h & 31) - 16;
            double relief = 30.0 * std::sin(x * 0.004) * std::cos(y * 0.003);
            int r = 235 + noise + static_cast<int>(relief);
            int g = 225 + noise + static_cast<int>(relief * 0.8);
            int b = 200 + noise;
            // Masking folds negative noise into 0 to 15 (-1 becomes 15), so the lines stay between
            // 40 and 55.
            if (x % 400 < 2 || y % 400 < 2) r = g = b = 40 + (noise & 15);
            double river = std::sin(x * 0.01 + std::sin(y * 0.002) * 3.0) * 60.0;
            // Each band of 700 rows holds one river, its centre swinging between rows 290 and 410
            // of the band. Being drawn last, it covers the grid lines.
            if (std::fabs(y % 700 - 350 - river) < 3.0) {
                r = 40;
                g = 90;
                b = 220 + noise / 2;
            }
            // Paper, noise and relief together can pass 255; without the clamp a value of 270
            // would wrap to 14, a dark speck.
            row[3 * x] = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
            row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
            row[3 * x + 2] = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
        }
    });
}

void BM_LoadRasterPicture(benchmark::State& state) {
    for (auto _ : state) {
        QImage image = LoadRasterPicture(g_sheet);
        benchmark::DoNotOptimize(image.constBits());
    }
    // The value is for one iteration; the flag multiplies it by the iteration count and divides by
    // the elapsed time, so 70 Mpx decoded in 0.5 s shows as 140.
    state.counters["Mpx/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void DecodeIntoFreshBuffer(benchmark::State& state, PixelLayout layout) {
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> pixels;
        // The buffer can only be sized once the header is known, hence the callback. Allocating
        // and freeing it fall inside the timed loop.
        DecodeJpeg(g_sheet, layout, [&](const JpegInfo& info) {
            std::size_t stride = static_cast<std::size_t>(info.width) * BytesPerPixel(layout);
            // Plain new leaves the bytes uninitialised; make_unique would zero them first and add
            // that to the time.
            pixels.reset(new std::uint8_t[stride * info.height]);
            return JpegTarget{pixels.get(), stride};
        });
        benchmark::DoNotOptimize(pixels.get());
    }
    state.counters["Mpx/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DecodeJpegRgb888(benchmark::State& state) {
    DecodeIntoFreshBuffer(state, PixelLayout::Rgb888);
}
void BM_DecodeJpegRgb32(benchmark::State& state) {
    DecodeIntoFreshBuffer(state, PixelLayout::Rgb32);
}

// Cutting the sheet into bands of its own coefficients (kept under the map instead of its
// pixels), and the proof that they decode to the picture loaded: every band decoded and
// compared, on the threads the window uses.
void BM_CutJpegIntoBands(benchmark::State& state) {
    double bytes = 0;
    for (auto _ : state) {
        JpegBands bands = CutJpegIntoBands(g_sheet, SheetRaster::kJpegBandRows);
        if (bands.empty()) state.SkipWithError("no bands");
        bytes = static_cast<double>(bands.Bytes());
    }
    state.counters["bytes/px"] = bytes / (double(kWidth) * kHeight);
    state.counters["file_bytes/px"] =
        static_cast<double>(std::filesystem::file_size(g_sheet)) / (double(kWidth) * kHeight);
}

void BM_SheetFromBands(benchmark::State& state) {
    const QImage loaded = LoadRasterPicture(g_sheet);
    int exact = 0;
    for (auto _ : state) {
        state.PauseTiming();
        JpegBands bands = CutJpegIntoBands(g_sheet, SheetRaster::kJpegBandRows);
        state.ResumeTiming();
        const SheetRaster sheet(loaded, std::move(bands));
        exact = sheet.JpegRows();
    }
    state.counters["jpeg_rows"] = exact;
}

// Reference: libjpeg-turbo's own decoder program on the same file.
void BM_Djpeg(benchmark::State& state) {
    if (access("/usr/bin/djpeg", X_OK) != 0) {
        state.SkipWithError("/usr/bin/djpeg is not installed");
        return;
    }
    for (auto _ : state) {
        const char* argv[] = {"djpeg", "-outfile", "/dev/null", g_sheet.c_str(), nullptr};
        pid_t pid;
        if (posix_spawn(&pid, "/usr/bin/djpeg", nullptr, nullptr, const_cast<char**>(argv),
                        environ) != 0) {
            state.SkipWithError("djpeg could not be started");
            return;
        }
        int status = 0;
        // Waiting makes the iteration last as long as the program does, and reaps the child.
        waitpid(pid, &status, 0);
        // The exit code is meaningful only after a normal exit, so that is tested first.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            return;
        }
    }
}

BENCHMARK(BM_CutJpegIntoBands)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_SheetFromBands)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_LoadRasterPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_DecodeJpegRgb888)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_DecodeJpegRgb32)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
        MakeSheet(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        QImage image = LoadRasterPicture(argv[2]);
        std::printf("%dx%d, %lld bytes of pixels\n", image.width(), image.height(),
                    static_cast<long long>(image.sizeInBytes()));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--decode888") == 0) {
        JpegInfo info = ReadJpegInfo(argv[2]);
        std::size_t size = static_cast<std::size_t>(info.width) * 3 * info.height;
        std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[size]);
        DecodeJpeg(argv[2], pixels.get(), static_cast<std::size_t>(info.width) * 3, info.width,
                   info.height, PixelLayout::Rgb888);
        std::printf("%dx%d, %zu bytes of pixels\n", info.width, info.height, size);
        return 0;
    }

    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "travik-bench-jpeg-XXXXXX").string();
    // Replaces the X characters in place, so from here on pattern holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    g_sheet = (fs::path(pattern) / "sheet.jpg").string();
    MakeSheet(g_sheet);
    std::printf("sample sheet: %d x %d, %ju bytes\n", kWidth, kHeight,
                static_cast<std::uintmax_t>(fs::file_size(g_sheet)));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(pattern);
    return 0;
}
