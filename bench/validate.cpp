// The map check of the large map (100 000 objects, 2 000 000 vertices); the reference is
// one pass over every vertex that adds up the lengths of the objects (what any check over
// the whole map costs at least).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchSupport.h"
#include "model/Validate.h"

namespace travik {
namespace {

Workspace& LargeMap() {
    static Workspace ws;
    static bool made = false;
    if (!made) {
        bench::GenerateLargeMap(ws);
        made = true;
    }
    return ws;
}

void BM_ValidateMap(benchmark::State& state) {
    Workspace& ws = LargeMap();
    ValidateOptions options;
    options.Tolerance = kDefaultValidateTolerance;
    options.Bounds = MapBoundsOf(ws.view);
    size_t problems = 0;
    for (auto _ : state) {
        problems = ValidateMap(ws.map, options).size();
        benchmark::DoNotOptimize(problems);
    }
    state.counters["problems"] = static_cast<double>(problems);
    state.counters["objects"] = static_cast<double>(ws.map.ObjectList.size());
}
BENCHMARK(BM_ValidateMap)->Unit(benchmark::kMillisecond);

void BM_ReferenceLengthPass(benchmark::State& state) {
    Workspace& ws = LargeMap();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& o : ws.map.ObjectList)
            for (size_t i = 0; i + 1 < o->Vertices.size(); ++i)
                sum += std::hypot(o->Vertices[i + 1].X - o->Vertices[i].X,
                                  o->Vertices[i + 1].Y - o->Vertices[i].Y);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReferenceLengthPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
