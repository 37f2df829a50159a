// A find press that hits nothing on a large map (100 000 objects, 2 000 000 vertices): on a
// map without an index every vertex of every object is looked at (the reference); with the
// index built when a map is opened, only the objects whose box comes near the press. Also
// what keeping the index costs: building it, and an edit followed by a press. And the
// vertex-only search of the picket tools, missing and hitting, over maps of three sizes.
// "allocs" is the heap allocations per press.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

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

// The picket find (FindVertexAt) over maps of 10 000, 30 000 and 100 000 objects, 20
// vertices each, with the map's index and with it set aside (the walk over every vertex of
// the map). Args: objects in thousands, index.
Workspace& SweepMap(std::int64_t thousands) {
    static std::map<std::int64_t, std::unique_ptr<Workspace>> maps;
    auto& ws = maps[thousands];
    if (!ws) {
        ws = std::make_unique<Workspace>();
        if (thousands * 1000 == bench::kLargeObjects) {
            bench::GenerateLargeMap(*ws);
        } else {
            SyntheticMapOptions o;
            o.Objects = static_cast<int>(thousands * 1000);
            o.Vertices = 20 * thousands * 1000;
            o.Seed = 42;
            GenerateSyntheticMap(*ws, o);
        }
        BuildObjectIndex(ws->map);
    }
    return *ws;
}

// Sets the map's index aside for the run of a benchmark without it, and puts it back.
class IndexAside {
public:
    IndexAside(Workspace& ws, bool aside) : ws_(ws) {
        if (aside) index_ = std::move(ws.map.FindIndex.Index);
    }
    ~IndexAside() {
        if (index_) ws_.map.FindIndex.Index = std::move(index_);
    }

private:
    Workspace& ws_;
    std::unique_ptr<ObjectIndex> index_;
};

void BM_FindVertexAtMiss(benchmark::State& state) {
    Workspace& ws = SweepMap(state.range(0));
    const TGn miss = PrepareMiss(ws, 1920, 64);
    const IndexAside aside(ws, state.range(1) == 0);
    TGn warm = miss;
    if (FindVertexAt(ws, warm)) state.SkipWithError("the press is not a miss");
    const long long before = g_allocations.load();
    for (auto _ : state) {
        TGn click = miss;
        benchmark::DoNotOptimize(FindVertexAt(ws, click));
    }
    state.counters["allocs"] = AllocationsPerIteration(state, before);
}
BENCHMARK(BM_FindVertexAtMiss)
    ->ArgNames({"kobjects", "index"})
    ->ArgsProduct({{10, 30, 100}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Presses on vertices of objects taken at random over the whole list, in turn: the walk
// stops at the first object in reach, half way down the list on average.
void BM_FindVertexAtHit(benchmark::State& state) {
    Workspace& ws = SweepMap(state.range(0));
    FitViewScale(ws.view, 1920);
    ws.view.ViewScale *= 64;
    SeededRandom r(9);
    std::vector<TGn> presses;
    const auto& list = ws.map.ObjectList;
    while (presses.size() < 256) {
        const TObj& obj = *list[static_cast<size_t>(r.below(static_cast<int>(list.size())))];
        if (obj.Vertices.empty()) continue;
        presses.push_back(WorldToScreen(ws.view, obj.Vertices[static_cast<size_t>(
                                                     r.below(static_cast<int>(obj.Vertices.size())))]));
    }
    const IndexAside aside(ws, state.range(1) == 0);
    for (const TGn& p : presses) {
        TGn click = p;
        if (!FindVertexAt(ws, click)) state.SkipWithError("a press on a vertex found nothing");
    }
    const long long before = g_allocations.load();
    size_t k = 0;
    for (auto _ : state) {
        TGn click = presses[k++ % presses.size()];
        benchmark::DoNotOptimize(FindVertexAt(ws, click));
    }
    state.counters["allocs"] = AllocationsPerIteration(state, before);
}
BENCHMARK(BM_FindVertexAtHit)
    ->ArgNames({"kobjects", "index"})
    ->ArgsProduct({{10, 30, 100}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A vertex moved as one step, then a picket press that misses: the index takes the moved
// object again first. On the 100 000-object maps of the segment find. Args: index.
void BM_EditThenFindVertexMiss(benchmark::State& state) {
    Workspace& ws = state.range(0) != 0 ? Indexed().ws : Map().ws;
    const TGn miss = PrepareMiss(ws, 1920, 64);
    SeededRandom r(5);
    auto& list = ws.map.ObjectList;
    for (auto _ : state) {
        TObj* obj = list[static_cast<size_t>(r.below(static_cast<int>(list.size())))].get();
        {
            EditStepScope step(ws.map, "Переместить точку");
            TouchObject(ws.map, *obj);
            obj->Vertices.front().X += r.chance(0.5) ? 0.5 : -0.5;
        }
        TGn click = miss;
        benchmark::DoNotOptimize(FindVertexAt(ws, click));
    }
    MapDocument(ws.map).ForgetSteps();
}
BENCHMARK(BM_EditThenFindVertexMiss)->ArgNames({"index"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
