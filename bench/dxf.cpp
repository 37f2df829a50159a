// The DXF export of the generated large map (100 000 objects, 2 000 000 vertices) at 1:2000
// on the bundled layer set, against one plain write of the same bytes, and against GDAL's
// ogr2ogr writing a DXF of the same lines from a GeoPackage. Figures are bytes of the
// drawing per second (the ogr2ogr drawing has its own size, given as its counter). The
// drawing in ground coordinates is timed beside them, with the most memory each export
// holds at once against the memory of the decoded map.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/BenchSupport.h"
#include "bench/PeakMemory.h"
#include "dxf/DxfGround.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfObjects.h"
#include "platform/FileReplace.h"
#include "symbology/LayerLists.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

constexpr int kScale = 2000;

struct LargeDrawing {
    Workspace ws;
    DxfLayerListT layers;
    std::string dxf;
    fs::path dir;
    long long mapBytes = 0;  // the decoded map: its objects and their vertices

    LargeDrawing() {
        const long long before = bench::g_heldBytes.load();
        bench::GenerateLargeMap(ws);
        mapBytes = bench::g_heldBytes.load() - before;
        dir = fs::temp_directory_path() / ("travik-bench-dxf-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ws.map.MapFileName = (dir / "large.bim").string();
        layers = BuildDxfLayerList(TRAVIK_DATA_DIR,
                                   ReadLayerList(std::string(TRAVIK_DATA_DIR) + "/" + kDxfLayerList));
        DxfExportOptions o;
        o.ExportScale = kScale;
        std::ifstream in(std::string(TRAVIK_DATA_DIR) + "/" + kShapeSourceName, std::ios::binary);
        const ShapeNames shapes(std::string((std::istreambuf_iterator<char>(in)), {}));
        dxf = BuildDxf(ws.map, ws.view, layers, shapes, o);
    }
    ~LargeDrawing() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The exported objects' lines in DXF units as GeoJSON, then as a GeoPackage.
    std::string GeoPackage() {
        const fs::path gpkg = dir / "lines.gpkg";
        if (fs::exists(gpkg)) return gpkg.string();
        const fs::path json = dir / "lines.geojson";
        std::FILE* f = std::fopen(json.c_str(), "w");
        std::fputs("{\"type\":\"FeatureCollection\",\"features\":[\n", f);
        const DxfTransform t{ws.view.XMin, ws.view.YMin, kScale};
        bool first = true;
        for (const auto& obj : ws.map.ObjectList) {
            if (obj->Vertices.size() < 2 || !ALayer(layers, obj->SemCode)) continue;
            std::fputs(first ? "" : ",\n", f);
            first = false;
            std::fputs("{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":"
                       "\"LineString\",\"coordinates\":[",
                       f);
            for (std::size_t i = 0; i < obj->Vertices.size(); ++i) {
                const TGn p = t(obj->Vertices[i]);
                std::fprintf(f, "%s[%d,%d]", i ? "," : "", p.x, p.y);
            }
            std::fputs("]}}", f);
        }
        std::fputs("\n]}\n", f);
        std::fclose(f);
        const std::string cmd = "ogr2ogr -f GPKG '" + gpkg.string() + "' '" + json.string() + "'";
        if (std::system(cmd.c_str()) != 0) return {};
        return gpkg.string();
    }
};

LargeDrawing& Drawing() {
    static LargeDrawing d;
    return d;
}

void Report(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Drawing().dxf.size()));
    state.counters["file_MB"] = static_cast<double>(Drawing().dxf.size()) / 1e6;
}

// The whole export: the shape source read, the drawing built and written beside the map.
void BM_ExportDxfFile(benchmark::State& state) {
    LargeDrawing& d = Drawing();
    const std::string out = (d.dir / "export.dxf").string();
    DxfExportOptions o;
    o.ExportScale = kScale;
    for (auto _ : state) ExportDxfFile(d.ws.map, d.ws.view, d.layers, TRAVIK_DATA_DIR, out, o);
    Report(state);
}

// The most memory the export held beyond what was held before it, against the map's.
void ReportPeak(benchmark::State& state, long long peak) {
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["map_MB"] = static_cast<double>(Drawing().mapBytes) / 1e6;
}

// The legacy export's peak, for the same reference.
void BM_ExportDxfFilePeak(benchmark::State& state) {
    LargeDrawing& d = Drawing();
    const std::string out = (d.dir / "export.dxf").string();
    DxfExportOptions o;
    o.ExportScale = kScale;
    long long peak = 0;
    for (auto _ : state) {
        const long long base = bench::g_heldBytes.load();
        bench::ResetPeak();
        ExportDxfFile(d.ws.map, d.ws.view, d.layers, TRAVIK_DATA_DIR, out, o);
        peak = std::max(peak, bench::PeakAbove(base));
    }
    Report(state);
    ReportPeak(state, peak);
}

// The drawing in ground coordinates written beside the map with its system, as the window
// and travik-cli dxf --ground write it: written as the map is walked.
void BM_ExportGroundDxfFile(benchmark::State& state) {
    LargeDrawing& d = Drawing();
    const std::string out = (d.dir / "ground.dxf").string();
    DxfGroundOptions o;
    o.ExportScale = kScale;
    long long peak = 0;
    for (auto _ : state) {
        const long long base = bench::g_heldBytes.load();
        bench::ResetPeak();
        ExportGroundDxfFile(d.ws.map, d.layers, out, "PROJCS[\"x\"]", o);
        peak = std::max(peak, bench::PeakAbove(base));
    }
    const auto size = static_cast<double>(fs::file_size(out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["file_MB"] = size / 1e6;
    ReportPeak(state, peak);
}

// The drawing built in memory, without the write.
void BM_BuildDxf(benchmark::State& state) {
    LargeDrawing& d = Drawing();
    std::ifstream in(std::string(TRAVIK_DATA_DIR) + "/" + kShapeSourceName, std::ios::binary);
    const ShapeNames shapes(std::string((std::istreambuf_iterator<char>(in)), {}));
    DxfExportOptions o;
    o.ExportScale = kScale;
    for (auto _ : state) benchmark::DoNotOptimize(BuildDxf(d.ws.map, d.ws.view, d.layers, shapes, o));
    Report(state);
}

// The reference: the same bytes written the same way (temporary file, sync, rename).
void BM_PlainWriteSameBytes(benchmark::State& state) {
    LargeDrawing& d = Drawing();
    const std::string out = (d.dir / "plain.dxf").string();
    for (auto _ : state) ReplaceFile(out, d.dxf, false);
    Report(state);
}

// GDAL writing a DXF of the same lines (no signs, shapes or texts) from a GeoPackage.
void BM_Ogr2OgrDxfFromGeoPackage(benchmark::State& state) {
    LargeDrawing& d = Drawing();
    const std::string gpkg = d.GeoPackage();
    if (gpkg.empty()) {
        state.SkipWithError("ogr2ogr could not write the GeoPackage");
        return;
    }
    const fs::path out = d.dir / "ogr.dxf";
    const std::string cmd = "ogr2ogr -f DXF '" + out.string() + "' '" + gpkg + "'";
    for (auto _ : state) {
        fs::remove(out);
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("ogr2ogr failed");
            return;
        }
    }
    state.counters["ogr_file_MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
    Report(state);
}

BENCHMARK(BM_ExportDxfFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportDxfFilePeak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ExportGroundDxfFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildDxf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ogr2OgrDxfFromGeoPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace travik

BENCHMARK_MAIN();
