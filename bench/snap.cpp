// Snapping on the large map (100 000 objects, 2 000 000 vertices): the target of one mouse
// move through the map's index, at the fitted view and zoomed in 64 times, and the same
// without the index (the walk over the whole list). The reference is the find press that
// hits nothing through the index, measured in the same run.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "editor/Snap.h"
#include "model/ObjectIndex.h"

namespace travik {
namespace {

Workspace& Map(bool indexed) {
    static Workspace plain, withIndex;
    static bool made = false;
    if (!made) {
        bench::GenerateLargeMap(plain);
        bench::GenerateLargeMap(withIndex);
        BuildObjectIndex(withIndex.map);
        made = true;
    }
    return indexed ? withIndex : plain;
}

// The pointer moves along a row of pixels over the middle of the sheet, one pixel a move.
void BM_SnapMove(benchmark::State& state) {
    Workspace& ws = Map(state.range(1) != 0);
    bench::PrepareMiss(ws, 1920, static_cast<double>(state.range(0)));  // fits and zooms the view
    const PictureSize size = ViewPictureSize(ws.view);
    const TGn start{size.Width / 2 - 200, size.Height / 2};
    int step = 0;
    size_t hits = 0, moves = 0;
    for (auto _ : state) {
        const TGn mouse{start.x + step % 400, start.y};
        ++step;
        const SnapTarget t = FindSnapTarget(ws, mouse, kDefaultSnapTolerance, nullptr);
        hits += t ? 1 : 0;
        ++moves;
        benchmark::DoNotOptimize(t);
    }
    state.counters["snapped"] = static_cast<double>(hits) / static_cast<double>(moves);
}
// Args: zoom, index (0: the walk, 1: the map's index).
BENCHMARK(BM_SnapMove)
    ->ArgNames({"zoom", "index"})
    ->Args({1, 1})
    ->Args({64, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_ReferenceFindMiss(benchmark::State& state) {
    Workspace& ws = Map(true);
    const TGn miss = bench::PrepareMiss(ws, 1920, static_cast<double>(state.range(0)));
    for (auto _ : state) {
        TGn click = miss;
        benchmark::DoNotOptimize(FindObjectAt(ws, click));
    }
}
BENCHMARK(BM_ReferenceFindMiss)->ArgName("zoom")->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
