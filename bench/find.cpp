// A find press that hits nothing on a large map (100 000 objects, 2 000 000 vertices): every
// vertex of every object is converted to a pixel and tested. Also the vertex-only search
// of the picket tools. The "allocs" counter is the number of heap allocations per press.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "geodesy/RasterTransform.h"

namespace travik {
namespace {

using bench::AllocationsPerIteration;
using bench::g_allocations;
using bench::PrepareMiss;

struct LargeMap {
    Workspace ws;
    LargeMap() { bench::GenerateLargeMap(ws); }
};

LargeMap& Map() {
    static LargeMap m;
    return m;
}

void BM_FindObjectAtMiss(benchmark::State& state) {
    Workspace& ws = Map().ws;
    const TGn miss = PrepareMiss(ws, 1920, static_cast<double>(state.range(0)));
    TGn warm = miss;
    FindObjectAt(ws, warm);  // PointList reaches the largest object's size
    const long long before = g_allocations.load();
    for (auto _ : state) {
        TGn click = miss;
        benchmark::DoNotOptimize(FindObjectAt(ws, click));
    }
    state.counters["allocs"] = AllocationsPerIteration(state, before);
    state.counters["vertices"] = bench::kLargeVertices;
}
BENCHMARK(BM_FindObjectAtMiss)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);

// The same press over an oriented raster, where every vertex goes through the orientation.
void BM_FindObjectAtMissOverRaster(benchmark::State& state) {
    Workspace& ws = Map().ws;
    ws.view.RasterMode = true;
    // A scan at 2 m per pixel, slightly turned, centred on the sheet.
    OrientationRecord& o = ws.view.Orientation;
    o.PixelSize = 2;
    o.MeanX = (ws.view.XMax + ws.view.XMin) / 2;
    o.MeanY = (ws.view.YMax + ws.view.YMin) / 2;
    o.MeanU = (o.MeanY - ws.view.YMin) / o.PixelSize;
    o.MeanV = -(ws.view.XMax - o.MeanX) / o.PixelSize;
    o.CorrA = 0.0002;
    o.CorrB = -0.004;
    o.StretchX = 1.0003;
    o.StretchY = 0.9998;
    TGn miss{-5000, -5000};
    {
        const RasterPixel centre = GroundToRaster(o, o.MeanX, o.MeanY);
        for (int step = 0; step < 2000; ++step) {
            const TGn c{centre.Column + (step * 37) % 900, centre.Row + (step * 53) % 1100};
            TGn probe = c;
            if (!FindObjectAt(ws, probe)) {
                miss = c;
                break;
            }
        }
    }
    const long long before = g_allocations.load();
    for (auto _ : state) {
        TGn click = miss;
        benchmark::DoNotOptimize(FindObjectAt(ws, click));
    }
    ws.view.RasterMode = false;
    state.counters["allocs"] = AllocationsPerIteration(state, before);
    state.counters["inside"] = miss.x >= 0;  // 1: the press is on the scan
}
BENCHMARK(BM_FindObjectAtMissOverRaster)->Unit(benchmark::kMillisecond);

void BM_FindVertexAtMiss(benchmark::State& state) {
    Workspace& ws = Map().ws;
    const TGn miss = PrepareMiss(ws, 1920, 64);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        TGn click = miss;
        benchmark::DoNotOptimize(FindVertexAt(ws, click));
    }
    state.counters["allocs"] = AllocationsPerIteration(state, before);
}
BENCHMARK(BM_FindVertexAtMiss)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
