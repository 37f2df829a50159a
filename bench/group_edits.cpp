// The group commands on the large map (100 000 objects of every kind): the areas sent to the
// back and brought forward again, and a code replaced and put back, each as an edit step
// that is then undone. The reference figures are the same edits without any step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <unordered_map>

#include "bench/BenchSupport.h"
#include "model/GroupEdits.h"
#include "model/MapDocument.h"

namespace travik {
namespace {

Workspace& Map() {
    static Workspace* ws = [] {
        auto* w = new Workspace;
        bench::GenerateLargeMap(*w);
        MapDocument(w->map).ForgetSteps();
        return w;
    }();
    return *ws;
}

// The most common code of the map, so that the replacement touches many objects.
std::int32_t CommonCode(const MapState& map) {
    std::unordered_map<std::int32_t, int> count;
    for (const auto& o : map.ObjectList) ++count[o->SemCode];
    return std::max_element(count.begin(), count.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

void BM_ReorderByKindBare(benchmark::State& state) {
    MapState& map = Map().map;
    for (auto _ : state) {
        ReorderByKind(map, false);
        ReorderByKind(map, true);
    }
    state.counters["objects"] = static_cast<double>(map.ObjectList.size());
}
BENCHMARK(BM_ReorderByKindBare)->Unit(benchmark::kMillisecond);

// Both reorderings as steps, then both undone.
void BM_ReorderByKindStepsAndUndo(benchmark::State& state) {
    MapState& map = Map().map;
    MapDocument doc(map);
    for (auto _ : state) {
        for (bool first : {false, true}) {
            EditStepScope step(map, "Площадные");
            ReorderByKind(map, first);
        }
        doc.Undo();
        doc.Undo();
    }
    doc.ForgetSteps();
}
BENCHMARK(BM_ReorderByKindStepsAndUndo)->Unit(benchmark::kMillisecond);

void BM_ReplaceCodeBare(benchmark::State& state) {
    MapState& map = Map().map;
    const std::int32_t code = CommonCode(map);
    int changed = 0;
    for (auto _ : state) {
        changed = ReplaceSemCode(map, code, -7);
        ReplaceSemCode(map, -7, code);
    }
    state.counters["changed"] = changed;
}
BENCHMARK(BM_ReplaceCodeBare)->Unit(benchmark::kMillisecond);

// The replacement as a step, then undone.
void BM_ReplaceCodeStepAndUndo(benchmark::State& state) {
    MapState& map = Map().map;
    MapDocument doc(map);
    const std::int32_t code = CommonCode(map);
    for (auto _ : state) {
        {
            EditStepScope step(map, "Сменить семантику у группы объектов");
            ReplaceSemCode(map, code, -7);
        }
        doc.Undo();
    }
    doc.ForgetSteps();
}
BENCHMARK(BM_ReplaceCodeStepAndUndo)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
