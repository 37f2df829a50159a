// GIS export of the large generated map: GeoPackage through the export, against ogr2ogr
// copying the same features (the export's own GeoJSON files) into a GeoPackage, in the
// same run. Both write one transaction a layer and the same spatial index.
#include <gdal_priv.h>
#include <gdal_utils.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "gis/GisExport.h"
#include "gis/MapCrs.h"
#include "symbology/Classifier.h"

namespace travik::bench {
namespace {

namespace fs = std::filesystem;

struct Fixture {
    Workspace ws;
    Classifier classifier;
    int epsg = 0;
    fs::path dir;
    std::vector<std::string> geojson;  // the same features, one file a layer

    Fixture() {
        GenerateLargeMap(ws);
        classifier = LoadClassifier(std::string(TRAVIK_DATA_DIR) + "/sem5n.smn");
        epsg = MapCrsOf(ws.map, ws.view).Epsg;
        dir = fs::temp_directory_path() / ("travik-bench-gis-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        geojson = ExportGis(ws.map, classifier, {(dir / "src.geojson").string(), "", epsg}).Files;
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_ExportGeoPackage(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string out = (f.dir / "export.gpkg").string();
    int features = 0;
    for (auto _ : state) {
        const GisExportResult r = ExportGis(f.ws.map, f.classifier, {out, "GPKG", f.epsg});
        features = r.Counts[0] + r.Counts[1] + r.Counts[2] + r.Counts[3];
    }
    state.counters["features"] = features;
    state.counters["MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
}
BENCHMARK(BM_ExportGeoPackage)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same export as the window and the command line run it: in a process of its own.
void BM_ExportGeoPackageInChild(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string out = (f.dir / "child.gpkg").string();
    int features = 0;
    for (auto _ : state) {
        const GisExportResult r = ExportGisInChild(f.ws.map, f.classifier, {out, "GPKG", f.epsg});
        features = r.Counts[0] + r.Counts[1] + r.Counts[2] + r.Counts[3];
    }
    state.counters["features"] = features;
    state.counters["MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
}
BENCHMARK(BM_ExportGeoPackageInChild)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

// ogr2ogr's own code (GDALVectorTranslate), each GeoJSON file a layer of one GeoPackage.
void BM_Ogr2ogrGeoJsonToGeoPackage(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string out = (f.dir / "ogr2ogr.gpkg").string();
    for (auto _ : state) {
        fs::remove(out);
        for (size_t i = 0; i < f.geojson.size(); ++i) {
            GDALDatasetH src =
                GDALOpenEx(f.geojson[i].c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
            if (!src) state.SkipWithError("no GeoJSON source");
            const char* first[] = {"-f", "GPKG", "-gt", "unlimited", nullptr};
            const char* next[] = {"-update", "-gt", "unlimited", nullptr};
            GDALVectorTranslateOptions* opt =
                GDALVectorTranslateOptionsNew(const_cast<char**>(i == 0 ? first : next), nullptr);
            int error = 0;
            GDALDatasetH dst = GDALVectorTranslate(out.c_str(), nullptr, 1, &src, opt, &error);
            GDALVectorTranslateOptionsFree(opt);
            if (!dst || error) state.SkipWithError("ogr2ogr failed");
            GDALClose(dst);
            GDALClose(src);
        }
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(out)) / 1e6;
}
BENCHMARK(BM_Ogr2ogrGeoJsonToGeoPackage)->Unit(benchmark::kMillisecond)->MinTime(3);

// The ogr2ogr program itself, as a user runs it (four runs: one a layer).
void BM_Ogr2ogrProgram(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string out = (f.dir / "program.gpkg").string();
    for (auto _ : state) {
        fs::remove(out);
        for (size_t i = 0; i < f.geojson.size(); ++i) {
            const std::string cmd = std::string("ogr2ogr ") + (i == 0 ? "-f GPKG" : "-update") +
                                    " -gt unlimited '" + out + "' '" + f.geojson[i] + "'";
            if (std::system(cmd.c_str()) != 0) state.SkipWithError("ogr2ogr failed");
        }
    }
}
BENCHMARK(BM_Ogr2ogrProgram)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
}  // namespace travik::bench

BENCHMARK_MAIN();
