// A find press that hits nothing on a large map (100 000 objects, 2 000 000 vertices): every
// vertex of every object is converted to a pixel and tested. Also the vertex-only search
// of the picket tools. The "allocs" counter is the number of heap allocations per press.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "geodesy/RasterTransform.h"
#include "model/HitTest.h"
#include "model/View.h"
#include "tools/SyntheticMap.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions. GCC's mismatch warning does
// not see that new and delete here are one pair over malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace travik {
namespace {

struct LargeMap {
    Workspace ws;
    LargeMap() {
        SyntheticMapOptions o;
        o.Objects = 100000;
        o.Vertices = 2000000;
        o.Seed = 42;
        GenerateSyntheticMap(ws, o);
    }
};

LargeMap& Map() {
    static LargeMap m;
    return m;
}

// Fits the view to a screen `width` pixels wide, magnified `zoom` times, and returns a
// pixel under which no object lies: inside the sheet when there is one (the synthetic sheet
// is dense: at the fitted scale every pixel is within reach of some line), else well
// beside the sheet. Either way the press walks every vertex of the map.
TGn PrepareMiss(Workspace& ws, int width, double zoom) {
    FitViewScale(ws.view, width);
    ws.view.ViewScale *= zoom;
    ws.view.RasterMode = false;
    const PictureSize size = ViewPictureSize(ws.view);
    for (int step = 0; step < 2000; ++step) {
        const TGn c{size.Width / 2 + (step * 37) % (size.Width / 2),
                    size.Height / 2 + (step * 53) % (size.Height / 2)};
        TGn probe = c;
        if (!FindObjectAt(ws, probe)) return c;
    }
    const TGn beside{-size.Width / 2, size.Height / 2};
    TGn probe = beside;
    if (!FindObjectAt(ws, probe)) return beside;
    std::abort();  // no empty pixel at all: the figure would not be that of a miss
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
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
    state.counters["vertices"] = 2000000;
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
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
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
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FindVertexAtMiss)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
