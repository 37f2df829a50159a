// Tracing a drawn line on a full-size scan: a 2 000-pixel stretch of a winding dark line on
// a 10 000 x 7 000 scan with paper noise, and a press on another line of the same colour that
// the first never meets (both corridors searched, then the straight segment). Each over the
// scan's 32-bit pixels, and over the same scan saved as a colour JPEG and loaded as the window
// loads a sheet: its rows then come from the sheet's compact copy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <deque>
#include <memory>
#include <vector>

#include "platform/Trace.h"
#include "platform/qt/RasterPicture.h"
#include "platform/qt/SheetRaster.h"

namespace {

using travik::ScanPixels;
using travik::ScanPoint;

constexpr int kWidth = 10000, kHeight = 7000;

double River(double u) { return 3500 + 120 * std::sin(u / 90) + 40 * std::sin(u / 23); }

const std::vector<std::uint32_t>& Scan() {
    static const std::vector<std::uint32_t> px = [] {
        std::vector<std::uint32_t> p(static_cast<size_t>(kWidth) * kHeight);
        std::uint32_t seed = 99;
        for (auto& c : p) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t n = (seed >> 24) % 17;
            c = 0xFF000000u | ((232 + n) << 16) | ((224 + n) << 8) | (200 + n);
        }
        for (double u = 3000; u <= 7000; u += 0.25) {
            const int v = static_cast<int>(std::lround(River(u)));
            for (int dv = -1; dv <= 1; ++dv)
                p[static_cast<size_t>(v + dv) * kWidth + static_cast<int>(u)] = 0xFF1846A0u;
        }
        // A second line of the same colour that never meets the first.
        for (double u = 1000; u <= 2600; u += 0.25) {
            const int v = 1200 + static_cast<int>(std::lround(u * 0.1));
            for (int dv = -1; dv <= 1; ++dv)
                p[static_cast<size_t>(v + dv) * kWidth + static_cast<int>(u)] = 0xFF1846A0u;
        }
        return p;
    }();
    return px;
}

// The scan as a colour JPEG (quality 90, its chroma halved both ways), loaded as a sheet.
const travik::SheetRaster& JpegSheet() {
    static const std::unique_ptr<travik::SheetRaster> sheet = [] {
        auto& px = const_cast<std::vector<std::uint32_t>&>(Scan());
        const QImage image(reinterpret_cast<uchar*>(px.data()), kWidth, kHeight, kWidth * 4,
                           QImage::Format_RGB32);
        const auto path = std::filesystem::temp_directory_path() /
                          ("travik-trace-bench-" + std::to_string(::getpid()) + ".jpg");
        image.save(QString::fromStdString(path.string()), "JPEG", 90);
        travik::JpegBands bands =
            travik::CutJpegIntoBands(path.string(), travik::SheetRaster::kJpegBandRows);
        auto made = std::make_unique<travik::SheetRaster>(travik::LoadRasterPicture(path.string()),
                                                          std::move(bands));
        std::filesystem::remove(path);
        return made;
    }();
    return *sheet;
}

// 0: the scan's own pixels; 1: the sheet loaded from the JPEG.
ScanPixels ScanOf(int kind) {
    if (kind == 1) return JpegSheet().Scan();
    const auto& px = Scan();
    return ScanPixels{px.data(), kWidth, kWidth, kHeight};
}

// The second argument: 0 follows the line first, 1 searches the whole corridor (the same path).
void BM_TraceStretch(benchmark::State& state) {
    const ScanPixels scan = ScanOf(static_cast<int>(state.range(0)));
    const travik::TraceSearch search =
        state.range(1) ? travik::TraceSearch::WholeCorridor : travik::TraceSearch::FollowLineFirst;
    // About 2 000 pixels of line between the presses.
    const ScanPoint from{4000, static_cast<int>(std::lround(River(4000)))};
    const ScanPoint to{5600, static_cast<int>(std::lround(River(5600)))};
    size_t vertices = 0;
    for (auto _ : state) {
        const travik::TraceResult r = travik::TraceLine(scan, from, to, search);
        if (!r.Found) state.SkipWithError("the line was not found");
        vertices = r.Path.size();
        benchmark::DoNotOptimize(r.Path.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    if (state.range(0) == 1) state.counters["sheet_MB"] = static_cast<double>(JpegSheet().Bytes()) / (1 << 20);
}
BENCHMARK(BM_TraceStretch)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The reference: a breadth-first walk from the first press over the pixels of the line's
// colour (eight neighbours, within the presses' box widened as the first corridor is) until
// it reaches the second press. It is what following the line costs at the least: each of the
// line's pixels is met once and its neighbours looked at once.
void BM_WalkTheLinesPixels(benchmark::State& state) {
    const ScanPixels scan = ScanOf(static_cast<int>(state.range(0)));
    const ScanPoint from{4000, static_cast<int>(std::lround(River(4000)))};
    const ScanPoint to{5600, static_cast<int>(std::lround(River(5600)))};
    const std::uint32_t ink = scan.at(from.u, from.v);
    auto near = [ink](std::uint32_t p) {
        const int dr = static_cast<int>((p >> 16) & 255) - static_cast<int>((ink >> 16) & 255);
        const int dg = static_cast<int>((p >> 8) & 255) - static_cast<int>((ink >> 8) & 255);
        const int db = static_cast<int>(p & 255) - static_cast<int>(ink & 255);
        return dr * dr + dg * dg + db * db < 60 * 60;
    };
    const int pad = 400;
    const int u0 = from.u - pad, v0 = std::min(from.v, to.v) - pad;
    const int bw = to.u - from.u + 2 * pad + 1, bh = std::abs(to.v - from.v) + 2 * pad + 1;
    size_t walked = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> seen(static_cast<size_t>(bw) * bh, 0);
        std::deque<ScanPoint> queue{from};
        seen[static_cast<size_t>(from.v - v0) * bw + (from.u - u0)] = 1;
        walked = 0;
        bool reached = false;
        while (!queue.empty() && !reached) {
            const ScanPoint p = queue.front();
            queue.pop_front();
            ++walked;
            for (int dv = -1; dv <= 1; ++dv)
                for (int du = -1; du <= 1; ++du) {
                    const int u = p.u + du, v = p.v + dv;
                    if (u < u0 || v < v0 || u >= u0 + bw || v >= v0 + bh) continue;
                    std::uint8_t& s = seen[static_cast<size_t>(v - v0) * bw + (u - u0)];
                    if (s || !near(scan.at(u, v))) continue;
                    s = 1;
                    if (ScanPoint{u, v} == to) reached = true;
                    queue.push_back({u, v});
                }
        }
        if (!reached) state.SkipWithError("the walk did not reach the second press");
        benchmark::DoNotOptimize(walked);
    }
    state.counters["pixels"] = static_cast<double>(walked);
}
BENCHMARK(BM_WalkTheLinesPixels)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_TraceNoLine(benchmark::State& state) {
    const ScanPixels scan = ScanOf(static_cast<int>(state.range(0)));
    const travik::TraceSearch search =
        state.range(1) ? travik::TraceSearch::WholeCorridor : travik::TraceSearch::FollowLineFirst;
    for (auto _ : state) {
        // From the river to the other line: both presses on ink, no line joins them.
        const ScanPoint from{4000, static_cast<int>(std::lround(River(4000)))};
        const travik::TraceResult r = travik::TraceLine(scan, from, {2600, 1460}, search);
        if (r.Found) state.SkipWithError("a line was found where there is none");
        benchmark::DoNotOptimize(r.Found);
    }
}
BENCHMARK(BM_TraceNoLine)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
