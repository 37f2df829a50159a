// Vectorizing the contours of a synthetic contour sheet at once: the 3 000 x 2 400 sheet of
// 55 contours (a road, a river and grid lines over them, labels, paper noise, blur) through
// a JPEG of quality 80, on every core and on one; and a sheet four times as large, for the
// time per 10 megapixels and the memory held beyond the scan. The figures of the lines found
// against the sheet's truth are reported as counters. bench/vectorize_grass.sh runs GRASS's
// r.thin and r.to.vect on the same sheet for comparison.
#include "vectorize/Vectorize.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "bench/PeakMemory.h"
#include "platform/Jpeg.h"
#include "tools/ContourSheet.h"

namespace {

using namespace travik;

struct Sheet {
    ContourSheet truth;
    std::vector<std::uint32_t> px;
    ScanPixels Scan() const {
        return {px.data(), static_cast<size_t>(truth.Width), truth.Width, truth.Height};
    }
};

const Sheet& SheetOf(int scale) {
    static std::unique_ptr<Sheet> sheets[3];
    std::unique_ptr<Sheet>& s = sheets[scale];
    if (!s) {
        s = std::make_unique<Sheet>();
        ContourSheetOptions o;
        o.Width = 3000 * scale;
        o.Height = 2400 * scale;
        o.Seed = 1;
        o.Levels = 40 * scale;
        s->truth = MakeContourSheet(o);
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("travik-bench-contours-" + std::to_string(::getpid()) + ".jpg"))
                                     .string();
        WriteContourSheetJpeg(s->truth, path, 80);
        s->truth.Pixels = {};
        s->px.resize(static_cast<size_t>(o.Width) * o.Height);
        DecodeJpeg(path, reinterpret_cast<std::uint8_t*>(s->px.data()),
                   static_cast<size_t>(o.Width) * 4, o.Width, o.Height, PixelLayout::Rgb32);
        std::filesystem::remove(path);
    }
    return *s;
}

void Run(benchmark::State& state, int scale, int threads) {
    const Sheet& sheet = SheetOf(scale);
    VectorizeOptions o;
    o.Colour = sheet.truth.Ink;
    o.Threads = threads;
    VectorizeResult r;
    const long long base = bench::g_heldBytes.load();
    bench::ResetPeak();
    for (auto _ : state) {
        r = VectorizeInk(sheet.Scan(), o);
        benchmark::DoNotOptimize(r.Lines.data());
    }
    const double peak = static_cast<double>(bench::PeakAbove(base)) / 1e6;
    const ContourScore s = ScoreContours(sheet.truth, r.Lines);
    const double mp = static_cast<double>(sheet.truth.Width) * sheet.truth.Height / 1e6;
    state.counters["megapixels"] = mp;
    state.counters["recall"] = s.Recall;
    state.counters["precision"] = s.Precision;
    state.counters["median_offset_px"] = s.MedianOffset;
    state.counters["pieces"] = s.Pieces;
    state.counters["contours"] = sheet.truth.Contours;
    state.counters["label_breaks"] = sheet.truth.LabelBreaks;
    state.counters["peak_MB_beyond_scan"] = peak;
    state.counters["threads"] =
        threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
}

void BM_VectorizeContours(benchmark::State& state) { Run(state, 1, 0); }
void BM_VectorizeContoursOneCore(benchmark::State& state) { Run(state, 1, 1); }
void BM_VectorizeContoursLarge(benchmark::State& state) { Run(state, 2, 0); }

BENCHMARK(BM_VectorizeContours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VectorizeContoursOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VectorizeContoursLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
