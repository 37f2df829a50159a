// Reading and writing a large map file (100 000 objects, 2 000 000 vertices) against a plain
// read and a plain write of the same bytes. All figures are bytes of the ".bim" per second.
// The reads leave the freeing of the map they made out of the time, and report the most
// memory the read held ("peak_MB") beside the memory of the map it made ("map_MB").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "bench/BenchSupport.h"
#include "bench/PeakMemory.h"
#include "model/MapDocument.h"
#include "model/MapFile.h"
#include "model/ObjectIndex.h"
#include "platform/BinaryIO.h"
#include "platform/FileReplace.h"

namespace travik {
namespace {

struct LargeMap {
    Workspace ws;
    Bytes bytes;
    std::string path;

    LargeMap() {
        bench::GenerateLargeMap(ws);
        bytes = EncodeMapFile(ws.map);
        path = (std::filesystem::temp_directory_path() /
                ("travik-bench-" + std::to_string(::getpid()) + ".bim"))
                   .string();
        WriteMapFile(ws.map, path);
    }
    ~LargeMap() {
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".bak");
    }
};

LargeMap& Map() {
    static LargeMap m;
    return m;
}

void Report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Map().bytes.size()));
    state.counters["file_MB"] = static_cast<double>(Map().bytes.size()) / 1e6;
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(Map().path));
    Report(state);
}

// Runs `read` into a fresh map each iteration; the map is freed outside the time.
template <class Read>
void MeasureRead(benchmark::State& state, Read read) {
    long long peak = 0, map = 0;
    for (auto _ : state) {
        auto m = std::make_unique<MapState>();
        const long long base = bench::g_heldBytes.load();
        bench::ResetPeak();
        read(*m);
        benchmark::DoNotOptimize(m->ObjectList.data());
        peak = bench::PeakAbove(base);
        map = bench::g_heldBytes.load() - base;
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
    }
    Report(state);
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["map_MB"] = static_cast<double>(map) / 1e6;
    state.counters["peak/map"] = map > 0 ? static_cast<double>(peak) / static_cast<double>(map) : 0;
}

void BM_ReadMapFile(benchmark::State& state) {
    MeasureRead(state, [](MapState& m) { ReadMapFile(m, Map().path); });
}

// Opening the map as the window and the commands open it (the objects, the names beside
// them, the steps forgotten): against BM_ReadMapFile, what opening adds to the read.
void BM_OpenDocument(benchmark::State& state) {
    MeasureRead(state, [](MapState& m) {
        MapDocument doc(m);
        benchmark::DoNotOptimize(doc.Open(Map().path));
    });
}

// Opening with the find's index built at once, as opening did before the first search
// built it.
void BM_OpenDocumentWithIndex(benchmark::State& state) {
    MeasureRead(state, [](MapState& m) {
        MapDocument doc(m);
        benchmark::DoNotOptimize(doc.Open(Map().path));
        BuildObjectIndex(m);
    });
}

// The read as it was: the whole file into memory, then decoded.
void BM_ReadWholeThenDecode(benchmark::State& state) {
    MeasureRead(state, [](MapState& m) {
        const Bytes b = ReadWholeFile(Map().path);
        DecodeMapFile(b.data(), b.size(), Map().path, m);
    });
}

void BM_DecodeMapFile(benchmark::State& state) {
    const Bytes& b = Map().bytes;
    MeasureRead(state, [&](MapState& m) { DecodeMapFile(b.data(), b.size(), "bench.bim", m); });
}

void BM_EncodeMapFile(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(EncodeMapFile(Map().ws.map));
    Report(state);
}

// The same bytes written the way every save writes: temporary file, fsync, rename.
void BM_PlainWrite(benchmark::State& state) {
    const Bytes& b = Map().bytes;
    std::string_view text(reinterpret_cast<const char*>(b.data()), b.size());
    for (auto _ : state) ReplaceFile(Map().path, text);
    Report(state);
}

void BM_WriteMapFile(benchmark::State& state) {
    for (auto _ : state) WriteMapFile(Map().ws.map, Map().path);
    Report(state);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocumentWithIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWholeThenDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMapFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
