// Tracing a drawn line on a full-size scan: a 2 000-pixel stretch of a winding dark line on
// a 10 000 x 7 000 scan with paper noise, and a press on another line of the same colour that
// the first never meets (both corridors searched, then the straight segment).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Trace.h"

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

void BM_TraceStretch(benchmark::State& state) {
    const auto& px = Scan();
    const ScanPixels scan{px.data(), kWidth, kWidth, kHeight};
    // About 2 000 pixels of line between the presses.
    const ScanPoint from{4000, static_cast<int>(std::lround(River(4000)))};
    const ScanPoint to{5600, static_cast<int>(std::lround(River(5600)))};
    size_t vertices = 0;
    for (auto _ : state) {
        const travik::TraceResult r = travik::TraceLine(scan, from, to);
        if (!r.Found) state.SkipWithError("the line was not found");
        vertices = r.Path.size();
        benchmark::DoNotOptimize(r.Path.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_TraceStretch)->Unit(benchmark::kMillisecond);

void BM_TraceNoLine(benchmark::State& state) {
    const auto& px = Scan();
    const ScanPixels scan{px.data(), kWidth, kWidth, kHeight};
    for (auto _ : state) {
        // From the river to the other line: both presses on ink, no line joins them.
        const ScanPoint from{4000, static_cast<int>(std::lround(River(4000)))};
        const travik::TraceResult r = travik::TraceLine(scan, from, {2600, 1460});
        if (r.Found) state.SkipWithError("a line was found where there is none");
        benchmark::DoNotOptimize(r.Found);
    }
}
BENCHMARK(BM_TraceNoLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
