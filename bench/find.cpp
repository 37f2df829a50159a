// A find press that hits nothing on a large map (100 000 objects, 2 000 000 vertices): on a
// map without an index every vertex of every object is looked at (the reference); with the
// index built when a map is opened, only the objects whose box comes near the press. Also
// what keeping the index costs: building it, and an edit followed by a press. And the
// vertex-only search of the picket tools. "allocs" is the heap allocations per press.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/CountingAllocator.h"
#include "geodesy/RasterTransform.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/ObjectIndex.h"
#include "model/Objects.h"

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

// The same map with its index, as opening it leaves it.
struct IndexedMap {
    Workspace ws;
    IndexedMap() {
        bench::GenerateLargeMap(ws);
        BuildObjectIndex(ws.map);
    }
};

IndexedMap& Indexed() {
    static IndexedMap m;
    return m;
}

Workspace& MapOf(const benchmark::State& state) {
    return state.range(1) != 0 ? Indexed().ws : Map().ws;
}

void BM_FindObjectAtMiss(benchmark::State& state) {
    Workspace& ws = MapOf(state);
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
// Args: zoom, index (0: the walk over the whole list, 1: with the map's index).
BENCHMARK(BM_FindObjectAtMiss)
    ->ArgNames({"zoom", "index"})
    ->ArgsProduct({{1, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same press over an oriented raster, where every vertex goes through the orientation.
void BM_FindObjectAtMissOverRaster(benchmark::State& state) {
    Workspace& ws = MapOf(state);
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
BENCHMARK(BM_FindObjectAtMissOverRaster)
    ->ArgNames({"", "index"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond);

// Building the index of the whole map, as opening it does.
void BM_BuildObjectIndex(benchmark::State& state) {
    Workspace& ws = Map().ws;
    for (auto _ : state) {
        ObjectIndex index(ws.map.ObjectList);
        benchmark::DoNotOptimize(index.CellCount());
    }
    const ObjectIndex index(ws.map.ObjectList);
    state.counters["cells"] = static_cast<double>(index.CellCount());
    state.counters["entries"] = static_cast<double>(index.CellEntries());
    state.counters["index_MB"] = static_cast<double>(index.MemoryBytes()) / 1e6;
    size_t vertices = 0;
    for (const auto& o : ws.map.ObjectList) vertices += o->Vertices.capacity() * sizeof(TXY);
    state.counters["vertices_MB"] = static_cast<double>(vertices) / 1e6;
}
BENCHMARK(BM_BuildObjectIndex)->Unit(benchmark::kMillisecond);

// An edit as one step of the document, then a press that misses: the index takes the
// edited object's box again (one vertex moved) or the list's change (an object deleted in
// the middle of the list, and its undo). Args: edit (0 move a vertex, 1 delete and undo),
// index.
void BM_EditThenFindMiss(benchmark::State& state) {
    Workspace& ws = MapOf(state);
    const TGn miss = PrepareMiss(ws, 1920, 64);
    MapDocument doc(ws.map);
    const bool remove = state.range(0) != 0;
    SeededRandom r(5);
    auto& list = ws.map.ObjectList;
    for (auto _ : state) {
        TObj* obj = list[static_cast<size_t>(r.below(static_cast<int>(list.size())))].get();
        ws.map.CurrentObject = obj;
        if (remove) {
            {
                EditStepScope step(ws.map, "Удалить объект");
                RemoveObject(ws.map);
            }
            TGn click = miss;
            benchmark::DoNotOptimize(FindObjectAt(ws, click));
            doc.Undo();
        } else {
            EditStepScope step(ws.map, "Переместить точку");
            TouchObject(ws.map, *obj);
            obj->Vertices.front().X += r.chance(0.5) ? 0.5 : -0.5;
        }
        TGn click = miss;
        benchmark::DoNotOptimize(FindObjectAt(ws, click));
    }
    doc.ForgetSteps();
}
BENCHMARK(BM_EditThenFindMiss)
    ->ArgNames({"delete", "index"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
