// Edit steps on the large map (100 000 objects, 2 000 000 vertices): a step that changes one
// object made and undone, the same with the recovery journal taking it, the memory 1 000 such
// steps hold, and undoing the deletion of 10 000 objects. The reference figures are the
// bare changes without any step.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <unordered_set>

#include "bench/BenchSupport.h"
#include "model/EditJournal.h"
#include "model/MapDocument.h"
#include "model/Objects.h"

namespace travik {
namespace {

struct LargeMap {
    Workspace ws;
    LargeMap() {
        bench::GenerateLargeMap(ws);
        MapDocument(ws.map).ForgetSteps();
    }
};

LargeMap& Map() {
    static LargeMap m;
    return m;
}

// The object in the middle of the list, its second vertex nudged back and forth.
TObj& Middle(Workspace& ws) { return *ws.map.ObjectList[ws.map.ObjectList.size() / 2]; }

void BM_ChangeOneObjectBare(benchmark::State& state) {
    TObj& obj = Middle(Map().ws);
    double d = 0.5;
    for (auto _ : state) {
        obj.Vertices[1].X += d;
        d = -d;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ChangeOneObjectBare)->Unit(benchmark::kMicrosecond);

void StepAndUndo(benchmark::State& state, MapDocument& doc) {
    MapState& map = Map().ws.map;
    TObj& obj = Middle(Map().ws);
    for (auto _ : state) {
        {
            EditStepScope step(map, "Переместить точку");
            TouchObject(map, obj);
            obj.Vertices[1].X += 0.5;
        }
        doc.Undo();
    }
    doc.ForgetSteps();
}

void BM_OneObjectStepAndUndo(benchmark::State& state) {
    MapDocument doc(Map().ws.map);
    StepAndUndo(state, doc);
}
BENCHMARK(BM_OneObjectStepAndUndo)->Unit(benchmark::kMicrosecond);

// The step and its undo, each appended to the journal (two records an iteration).
void BM_OneObjectStepAndUndoJournalled(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "travik-bench-journal";
    MapState& map = Map().ws.map;
    MapDocument doc(map);
    map.MapFileName = (dir / "large.bim").string();
    doc.StartJournal((dir / "large.journal").string());
    StepAndUndo(state, doc);
    doc.StopJournal(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OneObjectStepAndUndoJournalled)->Unit(benchmark::kMicrosecond);

// The memory held by 1 000 steps that each move a vertex of one object (of 20 vertices on
// average): the document's own count and what the heap grew by.
void BM_ThousandOneObjectStepsMemory(benchmark::State& state) {
    MapState& map = Map().ws.map;
    MapDocument doc(map);
    const size_t n = map.ObjectList.size();
    for (auto _ : state) {
        state.PauseTiming();
        doc.ForgetSteps();
        const size_t heap = mallinfo2().uordblks;
        state.ResumeTiming();
        for (size_t i = 0; i < 1000; ++i) {
            TObj& obj = *map.ObjectList[(i * 97) % n];
            EditStepScope step(map, "Переместить точку");
            TouchObject(map, obj);
            obj.Vertices[0].Y += 1;
        }
        state.PauseTiming();
        state.counters["steps_MB"] = static_cast<double>(doc.MemoryBytes()) / 1e6;
        state.counters["heap_MB"] = static_cast<double>(mallinfo2().uordblks - heap) / 1e6;
        while (doc.Undo()) {
        }
        doc.ForgetSteps();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThousandOneObjectStepsMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Deleting 10 000 objects spread over the list in one step, then undoing it: the undo is
// timed, the deletion is the reference.
void DeleteTenThousand(MapState& map) {
    EditStepScope step(map, "Удалить объекты");
    std::vector<TObj*> picked;
    for (size_t i = 0; i < map.ObjectList.size(); i += 10) picked.push_back(map.ObjectList[i].get());
    // One pass over the list, as a group deletion does it.
    std::unordered_set<TObj*> gone(picked.begin(), picked.end());
    auto& list = map.ObjectList;
    auto keep = list.begin();
    for (auto& o : list) {
        if (gone.count(o.get()))
            ParkRemoved(map, std::move(o));
        else
            *keep++ = std::move(o);
    }
    list.erase(keep, list.end());
}

void BM_DeleteTenThousandObjects(benchmark::State& state) {
    MapState& map = Map().ws.map;
    MapDocument doc(map);
    for (auto _ : state) {
        DeleteTenThousand(map);
        state.PauseTiming();
        doc.Undo();
        doc.ForgetSteps();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteTenThousandObjects)->Unit(benchmark::kMillisecond);

void BM_UndoDeleteTenThousandObjects(benchmark::State& state) {
    MapState& map = Map().ws.map;
    MapDocument doc(map);
    for (auto _ : state) {
        state.PauseTiming();
        DeleteTenThousand(map);
        state.ResumeTiming();
        doc.Undo();
        state.PauseTiming();
        doc.ForgetSteps();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(map.ObjectList.size());
}
BENCHMARK(BM_UndoDeleteTenThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
