// travik-cli export and the ".prj" of travik-cli worldfile, run as a user runs them on the
// demo sheet, read back with GDAL and checked against travik-cli gk2geo.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "../MemoryLimit.h"
#include "../TempDir.h"
#include "geodesy/RasterTransform.h"
#include "gis/MapCrs.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/OrientationFile.h"
#include "model/Workspace.h"

namespace travik {
namespace {

namespace fs = std::filesystem;

// The status stays -1 when the program could not be started or did not exit normally, so such a
// run can never match an expected code of 0, 1 or 2.
struct CliResult {
    int status = -1;
    std::string out;
};

// The program with `args` (quoted for the shell already); stderr joins stdout.
CliResult Cli(const std::string& args) {
    // The shell that popen starts splits this line, so the program path is quoted here and each
    // caller quotes its own paths with Q.
    const std::string cmd =
        "'" + std::string(TRAVIK_DATA_DIR) + "/../travik-cli' " + args + " 2>&1";
    CliResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int st = pclose(p);
    // pclose returns a wait status, not the exit code, so the code has to be unpacked before it is
    // compared with 0, 1 or 2.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Single quotes keep spaces and shell characters in a path literal. The string itself must not
// contain a single quote, which would end the quoting early.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// A file that cannot be opened gives an empty string, so a comparison with non-empty expected text
// fails instead of throwing.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A GDAL dataset is released through GDALClose, which also flushes what was written to it.
struct DatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// Returns null when GDAL cannot open the path, so callers assert the result before using it.
// Registering the drivers again on a later call does no harm.
Dataset Open(const std::string& path, unsigned kind = GDAL_OF_VECTOR) {
    GDALAllRegister();
    return Dataset(GDALDataset::Open(path.c_str(), kind | GDAL_OF_READONLY));
}

const std::string kDemo = std::string(TRAVIK_DATA_DIR) + "/demo/demo.bim";

TEST(ExportCli, DemoSheetToGeoPackageAgreesWithGk2geo) {
    test::TempDir dir;
    const std::string out = dir.file("demo.gpkg");
    const CliResult r = Cli("export " + Q(kDemo) + " --out " + Q(out));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("система координат: EPSG:28407 (Pulkovo 1942 / Gauss-Kruger zone 7)"),
              std::string::npos)
        << r.out;

    MapState map;
    ReadMapFile(map, kDemo);
    ReadNamesFile(map, std::string(TRAVIK_DATA_DIR) + "/demo/demo.nzm");
    int counts[4] = {0, 0, 0, static_cast<int>(map.NameList.size())};
    for (const auto& o : map.ObjectList) ++counts[o->Kind == KindPoint ? 0 : o->IsArea() ? 2 : 1];
    const char* layers[] = {"points", "lines", "areas", "names"};
    for (int l = 0; l < 4; ++l)
        EXPECT_NE(r.out.find(std::string(layers[l]) + ": " + std::to_string(counts[l]) + "\n"),
                  std::string::npos)
            << r.out;

    Dataset ds = Open(out);
    ASSERT_TRUE(ds);
    for (int l = 0; l < 4; ++l) {
        OGRLayer* layer = ds->GetLayerByName(layers[l]);
        ASSERT_TRUE(layer) << layers[l];
        EXPECT_EQ(layer->GetFeatureCount(), counts[l]) << layers[l];
    }
    // The classifier names in Russian, from the bundled classifier beside the program.
    OGRLayer* lines = ds->GetLayerByName("lines");
    lines->SetAttributeFilter("code = 3100");
    OGRFeatureUniquePtr river(lines->GetNextFeature());
    ASSERT_TRUE(river);
    EXPECT_STREQ(river->GetFieldAsString("class_name"), "Гидрография...реки");
    EXPECT_STREQ(river->GetFieldAsString("text"), "р. Сосновка");

    // Points of the file, taken by PROJ from its own system to latitude and longitude, and
    // the same points of the map through gk2geo.
    OGRSpatialReference from(*lines->GetSpatialRef());
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReference geo;
    geo.importFromEPSG(4284);
    geo.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> ct(OGRCreateCoordinateTransformation(&from, &geo));
    ASSERT_TRUE(ct);
    const OGRLineString* ls = river->GetGeometryRef()->toLineString();
    ASSERT_GT(ls->getNumPoints(), 10);
    for (int i : {0, 5, ls->getNumPoints() - 1}) {
        const TXY& want = map.ObjectList[0]->Vertices.at(size_t(i));  // the river is first
        double x = ls->getX(i), y = ls->getY(i);
        EXPECT_NEAR(x, want.Y, 1e-3);
        EXPECT_NEAR(y, want.X, 1e-3);
        ASSERT_TRUE(ct->Transform(1, &x, &y));
        char args[80];
        std::snprintf(args, sizeof args, "gk2geo %.3f %.3f", want.X, want.Y);
        const CliResult g = Cli(args);
        ASSERT_EQ(g.status, 0) << g.out;
        double B = 0, L = 0;
        ASSERT_EQ(std::sscanf(g.out.c_str(), "B: %lf\nL: %lf", &B, &L), 2) << g.out;
        const double metresPerDegree = 6378245.0 * std::numbers::pi / 180;
        EXPECT_LT(std::abs(y - B) * metresPerDegree, 1e-3) << i;
        EXPECT_LT(std::abs(x - L) * metresPerDegree * std::cos(B * std::numbers::pi / 180), 1e-3)
            << i;
    }
}

TEST(ExportCli, FormatsSystemsAndFaults) {
    test::TempDir dir;
    // A map in a local system: eastings without a zone prefix.
    Workspace ws;
    auto o = std::make_unique<TObj>();
    o->Kind = KindLine;
    o->SemCode = 1650;
    o->Vertices = {{1000, 2000}, {1100, 2050}};
    ws.map.ObjectList.push_back(std::move(o));
    const std::string local = dir.file("local.bim");
    WriteMapFile(ws.map, local);
    WriteOrientationFile(dir.file("local.orm"), OrientationRecord{});

    struct Case {
        std::string args;
        int status;
        const char* expected;
    } cases[] = {
        {"export --help", 0, "Использование: travik-cli export"},
        {"export " + Q(kDemo), 2, "не указан параметр --out"},
        {"export " + Q(kDemo) + " --out " + Q(dir.file("a.xyz")), 2, "укажите его в --format"},
        {"export " + Q(kDemo) + " --out " + Q(dir.file("a.gpkg")) + " --format GTiff", 2,
         "не пишет векторный формат 'GTiff'"},
        {"export " + Q(kDemo) + " --out " + Q(dir.file("a.gpkg")) + " --crs EPSG:28401", 2,
         "нет системы координат 'EPSG:28401'"},
        {"export " + Q(kDemo) + " --out " + Q(dir.file("a.gpkg")) + " --range 7", 2,
         "--range '7': допустимо 5, 10"},
        {"export " + Q(dir.file("none.bim")) + " --out " + Q(dir.file("a.gpkg")), 1, "none.bim"},
        {"export " + Q(local) + " --out " + Q(dir.file("local.gpkg")), 0,
         "система координат: не записана (координаты Y карты без номера зоны); укажите её в "
         "--crs"},
        {"export " + Q(local) + " --out " + Q(dir.file("given.geojson")) + " --crs 28407", 1,
         "координаты карты лежат вне области системы EPSG:28407"},
        {"export " + Q(local) + " --out " + Q(dir.file("given.geojson")) +
             " --crs 28407 --assign-crs",
         0, "система координат: EPSG:28407 (Pulkovo 1942 / Gauss-Kruger zone 7), назначена, как указано"},
        {"export " + Q(kDemo) + " --out " + Q(dir.file("shp")) + " --format 'ESRI Shapefile'", 0,
         "shp_names.shp"},
    };
    for (const Case& c : cases) {
        const CliResult r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << "\n" << r.out;
    }
    EXPECT_FALSE(fs::exists(dir.file("a.gpkg")));

    // The system named on the command line is the one written.
    Dataset given = Open(dir.file("given_lines.geojson"));
    ASSERT_TRUE(given);
    const OGRSpatialReference* srs = given->GetLayer(0)->GetSpatialRef();
    ASSERT_TRUE(srs);
    EXPECT_STREQ(srs->GetAuthorityCode(nullptr), "28407");
    OGRFeatureUniquePtr f(given->GetLayer(0)->GetNextFeature());
    ASSERT_TRUE(f);
    const OGRLineString* ls = f->GetGeometryRef()->toLineString();
    EXPECT_DOUBLE_EQ(ls->getX(1), 2050);  // the easting as x
    EXPECT_DOUBLE_EQ(ls->getY(1), 1100);
    // The Shapefile layers keep Russian text: their .cpg says UTF-8.
    EXPECT_EQ(ReadAll(dir.file("shp_lines.cpg")), "UTF-8");
    Dataset shp = Open(dir.file("shp_lines.shp"));
    ASSERT_TRUE(shp);
    shp->GetLayer(0)->SetAttributeFilter("code = 3100");
    OGRFeatureUniquePtr river(shp->GetLayer(0)->GetNextFeature());
    ASSERT_TRUE(river);
    EXPECT_STREQ(river->GetFieldAsString("text"), "р. Сосновка");
}

// The scan's world file and ".prj" place it where the exported objects lie.
// Memory running out on the way (the export's memory capped through the environment) ends
// the export's own process, not the command: it says so and exits 1, the files an earlier
// export wrote stay as they were and nothing is left beside them.
// The demo sheet with one line of `vertices` vertices added, zigzagging over the sheet.
void WriteMapWithLongLine(const std::string& path, int vertices) {
    MapState map;
    ReadMapFile(map, kDemo);
    const TObj* line = nullptr;
    for (const auto& o : map.ObjectList)
        if (o->Kind == KindLine && !o->Vertices.empty()) {
            line = o.get();
            break;
        }
    ASSERT_TRUE(line);
    auto obj = std::make_unique<TObj>(*line);
    obj->Number = ++map.ObjectCounter;
    obj->StartNode = obj->EndNode = -1;
    const TXY a = line->Vertices.front();
    obj->Vertices.resize(static_cast<size_t>(vertices));
    for (int i = 0; i < vertices; ++i)
        obj->Vertices[static_cast<size_t>(i)] = {a.X + (i % 1000) * 0.5, a.Y + (i / 1000) * 0.01};
    map.ObjectList.push_back(std::move(obj));
    WriteMapFile(map, path);
}

TEST(ExportCli, AnExportThatRunsOutOfMemoryIsToldAndLeavesTheOldFiles) {
    if (!test::kCanLimitMemory)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process on an allocation "
                        "it cannot make instead of failing it";
    test::TempDir dir;
    const std::string out = dir.file("s.shp");
    // The old files: the demo sheet's, exported without a cap.
    ASSERT_EQ(Cli("export " + Q(kDemo) + " --out " + Q(out)).status, 0);
    std::map<std::string, std::string> before;
    for (const auto& e : fs::directory_iterator(dir.path)) before[e.path().string()] = ReadAll(e.path());
    // The export forked with no address space to spare over what the program holds. Any
    // export of a line must hold its vertices once more in GDAL's form (and the shapefile
    // writer's record once again): for 5 million vertices 80 MB at once, more than any free
    // piece the program can hold after opening the map, and more than a thread's heap can
    // ever grow to; so the export runs out however little else it takes.
    test::TempDir bigDir;
    const std::string map = bigDir.file("long.bim");
    ASSERT_NO_FATAL_FAILURE(WriteMapWithLongLine(map, 5000000));
    const std::string line = "TRAVIK_JOB_MEMORY_MB=0 '" + std::string(TRAVIK_DATA_DIR) +
                             "/../travik-cli' export " + Q(map) + " --out " + Q(out) + " 2>&1";
    FILE* p = popen(line.c_str(), "r");
    ASSERT_TRUE(p);
    std::string said;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) said.append(buf, n);
    const int st = pclose(p);
    ASSERT_TRUE(WIFEXITED(st)) << said;
    EXPECT_EQ(WEXITSTATUS(st), 1) << said;
    // Out of memory as the export's own code met it, or the child ended where a library
    // did not take it so well: either way said, and the command went on to say it.
    EXPECT_TRUE(said.find(out + ": недостаточно памяти для экспорта") != std::string::npos ||
                said.find(out + ": экспорт прерван (сигнал ") != std::string::npos)
        << said;
    std::map<std::string, std::string> after;
    for (const auto& e : fs::directory_iterator(dir.path)) after[e.path().string()] = ReadAll(e.path());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [path, bytes] : before) {
        ASSERT_TRUE(after.count(path)) << path;
        EXPECT_TRUE(after[path] == bytes) << path;
    }
}

TEST(ExportCli, WorldFileAndPrjPlaceTheScanUnderTheObjects) {
    test::TempDir dir;
    for (const char* ext : {".bim", ".orm", ".nzm"})
        fs::copy_file(std::string(TRAVIK_DATA_DIR) + "/demo/demo" + ext, dir.file("demo") + ext);
    // A small stand-in for the scan: the world file does not depend on its size.
    GDALAllRegister();
    {
        Dataset bmp(GetGDALDriverManager()->GetDriverByName("BMP")->Create(
            dir.file("demo.bmp").c_str(), 64, 48, 1, GDT_Byte, nullptr));
        ASSERT_TRUE(bmp);
        ASSERT_EQ(bmp->GetRasterBand(1)->Fill(255), CE_None);  // pixels, so that it reads back
    }
    fs::remove(dir.file("demo.bmp.aux.xml"));
    CliResult r = Cli("worldfile " + Q(dir.file("demo.bim")));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(dir.file("demo.prj")), std::string::npos) << r.out;
    EXPECT_EQ(ReadAll(dir.file("demo.prj")), EsriPrjText(28407));

    // GDAL places the scan by the world file; its pixels land on the orientation's ground.
    const OrientationRecord rec = ReadOrientationFile(dir.file("demo.orm"));
    Dataset scan = Open(dir.file("demo.bmp"), GDAL_OF_RASTER);
    ASSERT_TRUE(scan);
    double gt[6];
    ASSERT_EQ(scan->GetGeoTransform(gt), CE_None);
    for (auto [col, row] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{10, 40}}) {
        const GroundPoint g = RasterToGroundAt(rec, col, row);
        EXPECT_NEAR(gt[0] + (col + 0.5) * gt[1] + (row + 0.5) * gt[2], g.Y, 1e-6);
        EXPECT_NEAR(gt[3] + (col + 0.5) * gt[4] + (row + 0.5) * gt[5], g.X, 1e-6);
    }
    // The .prj names the same system the export writes for the objects.
    r = Cli("export " + Q(dir.file("demo.bim")) + " --out " + Q(dir.file("demo.gpkg")));
    ASSERT_EQ(r.status, 0) << r.out;
    Dataset objects = Open(dir.file("demo.gpkg"));
    ASSERT_TRUE(objects);
    OGRSpatialReference prj;
    ASSERT_EQ(prj.SetFromUserInput(dir.file("demo.prj").c_str()), OGRERR_NONE);
    std::unique_ptr<OGRSpatialReference, void (*)(OGRSpatialReference*)> match(
        prj.FindBestMatch(90, "EPSG"), [](OGRSpatialReference* s) { s->Release(); });
    ASSERT_TRUE(match);
    EXPECT_STREQ(match->GetAuthorityCode(nullptr),
                 objects->GetLayerByName("areas")->GetSpatialRef()->GetAuthorityCode(nullptr));
    EXPECT_STREQ(match->GetAuthorityCode(nullptr), "28407");

    // A system given on the command line; and none known: the world file alone.
    r = Cli("worldfile " + Q(dir.file("demo.bim")) + " --crs EPSG:28408");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(ReadAll(dir.file("demo.prj")), EsriPrjText(28408));
    OrientationRecord local = rec;
    local.YMin -= 7000000;
    local.YMax -= 7000000;
    WriteOrientationFile(dir.file("local.orm"), local);
    fs::copy_file(dir.file("demo.bmp"), dir.file("local.bmp"));
    r = Cli("worldfile " + Q(dir.file("local.orm")));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("local.bpw")));
    EXPECT_FALSE(fs::exists(dir.file("local.prj")));
    EXPECT_NE(r.out.find(".prj не записан: координаты Y карты без номера зоны"), std::string::npos)
        << r.out;
}

// GDAL (and QGIS through it) reads a scan's system from its side file, not from the .prj:
// the demo scan opens in Pulkovo 1942 zone 7 where its world file puts it, the side file
// keeps what else it held, and a raster of another size than the oriented one is warned of.
TEST(ExportCli, TheScanCarriesItsSystemInGdalsSideFile) {
    test::TempDir dir;
    for (const char* ext : {".bim", ".orm", ".nzm"})
        fs::copy_file(std::string(TRAVIK_DATA_DIR) + "/demo/demo" + ext, dir.file("demo") + ext);
    fs::copy_file(std::string(TRAVIK_DATA_DIR) + "/demo/demo-scan.jpg", dir.file("demo.jpg"));
    {
        std::ofstream(dir.file("demo.jpg.aux.xml"))
            << "<PAMDataset>\n  <Metadata>\n    <MDI key=\"SCANNED_BY\">оператор</MDI>\n"
               "  </Metadata>\n</PAMDataset>\n";
    }
    CliResult r = Cli("worldfile " + Q(dir.file("demo.bim")));
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* f : {"demo.jgw", "demo.prj", "demo.jpg.aux.xml"})
        EXPECT_NE(r.out.find(dir.file(f) + "\n"), std::string::npos) << f << "\n" << r.out;
    EXPECT_EQ(r.out.find("предупреждение"), std::string::npos) << r.out;

    GDALAllRegister();
    Dataset scan = Open(dir.file("demo.jpg"), GDAL_OF_RASTER);
    ASSERT_TRUE(scan);
    const OGRSpatialReference* srs = scan->GetSpatialRef();
    ASSERT_TRUE(srs);
    EXPECT_STREQ(srs->GetAuthorityCode(nullptr), "28407");
    // Easting first, as the world file has it.
    EXPECT_EQ(srs->GetDataAxisToSRSAxisMapping(), (std::vector<int>{2, 1}));
    EXPECT_STREQ(scan->GetMetadataItem("SCANNED_BY"), "оператор");
    double gt[6];
    ASSERT_EQ(scan->GetGeoTransform(gt), CE_None);
    const OrientationRecord rec = ReadOrientationFile(dir.file("demo.orm"));
    const int w = scan->GetRasterXSize(), h = scan->GetRasterYSize();
    for (auto [col, row] : {std::pair{0, 0}, std::pair{w - 1, h - 1}, std::pair{w / 3, h / 2}}) {
        const GroundPoint g = RasterToGroundAt(rec, col, row);
        EXPECT_NEAR(gt[0] + (col + 0.5) * gt[1] + (row + 0.5) * gt[2], g.Y, 1e-6);
        EXPECT_NEAR(gt[3] + (col + 0.5) * gt[4] + (row + 0.5) * gt[5], g.X, 1e-6);
    }
    scan.reset();

    // The same orientation written for a raster of another size: written, with a warning.
    {
        Dataset small(GetGDALDriverManager()->GetDriverByName("BMP")->Create(
            dir.file("demo.bmp").c_str(), w / 4, h / 4, 1, GDT_Byte, nullptr));
        ASSERT_TRUE(small);
        ASSERT_EQ(small->GetRasterBand(1)->Fill(255), CE_None);
    }
    fs::remove(dir.file("demo.bmp.aux.xml"));
    r = Cli("worldfile " + Q(dir.file("demo.bim")) + " --raster " + Q(dir.file("demo.bmp")));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("demo.bpw")));
    EXPECT_NE(r.out.find("предупреждение: Ориентирные точки лежат вне растра " +
                         dir.file("demo.bmp") + " (" + std::to_string(w / 4) + " x " +
                         std::to_string(h / 4) + " точек)"),
              std::string::npos)
        << r.out;
}

// A system given must be one the map's coordinates can be in: degrees for metres and
// another zone's system are refused unless assigned on purpose; nothing is written then.
TEST(ExportCli, ASystemTheMapCannotBeInIsRefusedUnlessAssigned) {
    test::TempDir dir;
    const std::string out = Q(dir.file("a.gpkg"));
    struct Case {
        std::string args;
        int status;
        std::string expected;
        int written;  // the system of the layers written, 0 for none written
    } cases[] = {
        {"--crs EPSG:4326", 1, "EPSG:4326: географическая система в градусах, а координаты карты в метрах", 0},
        {"--crs EPSG:28408", 1, "координаты карты лежат вне области системы EPSG:28408", 0},
        {"--crs EPSG:28467", 1, "вне области системы EPSG:28467", 0},
        {"--crs EPSG:28408 --assign-crs", 0, "EPSG:28408 (Pulkovo 1942 / Gauss-Kruger zone 8), назначена", 28408},
        {"--crs EPSG:28407", 0, "EPSG:28407 (Pulkovo 1942 / Gauss-Kruger zone 7), как указано", 28407},
        {"--assign-crs", 2, "--assign-crs требует --crs", 0},
        {"--to-crs EPSG:0", 2, "--to-crs: нет системы координат 'EPSG:0'", 0},
        {"--schema s", 2, "для базы данных", 0},
    };
    for (const Case& c : cases) {
        fs::remove(dir.file("a.gpkg"));
        const CliResult r = Cli("export " + Q(kDemo) + " --out " + out + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(fs::exists(dir.file("a.gpkg")), c.written != 0) << c.args;
        if (!c.written) continue;
        Dataset ds = Open(dir.file("a.gpkg"));
        ASSERT_TRUE(ds);
        EXPECT_EQ(std::string(ds->GetLayerByName("lines")->GetSpatialRef()->GetAuthorityCode(nullptr)),
                  std::to_string(c.written))
            << c.args;
    }
    // A map of no known system cannot be reprojected.
    Workspace ws;
    auto o = std::make_unique<TObj>();
    o->Kind = KindLine;
    o->Vertices = {{1000, 2000}, {1100, 2050}};
    ws.map.ObjectList.push_back(std::move(o));
    WriteMapFile(ws.map, dir.file("local.bim"));
    WriteOrientationFile(dir.file("local.orm"), OrientationRecord{});
    const CliResult r = Cli("export " + Q(dir.file("local.bim")) + " --out " + out + " --to-crs 4326");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("система координат карты не известна"), std::string::npos) << r.out;
}

// --to-crs EPSG:4326 to GeoJSON: RFC 7946 (no "crs", longitude first), every point where
// PROJ's own gdaltransform puts it, to a centimetre.
TEST(ExportCli, ReprojectedGeoJsonAgreesWithProj) {
    test::TempDir dir;
    CliResult r = Cli("export " + Q(kDemo) + " --out " + Q(dir.file("wgs.geojson")) +
                      " --to-crs EPSG:4326");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("пересчёт: в EPSG:4326 (WGS 84)"), std::string::npos) << r.out;
    const std::string text = ReadAll(dir.file("wgs_points.geojson"));
    EXPECT_EQ(text.find("\"crs\""), std::string::npos) << "RFC 7946 has no crs member";

    MapState map;
    ReadMapFile(map, kDemo);
    std::vector<TXY> given;  // the point objects' vertices, in the order written
    for (const auto& obj : map.ObjectList)
        if (obj->Kind == KindPoint)
            for (const TXY& p : obj->Vertices) given.push_back(p);
    ASSERT_FALSE(given.empty());
    {
        std::ofstream in(dir.file("in.txt"));
        in.precision(17);
        for (const TXY& p : given) in << p.Y << " " << p.X << "\n";
    }
    const std::string cmd = "gdaltransform -s_srs EPSG:28407 -t_srs EPSG:4326 < " +
                            Q(dir.file("in.txt")) + " > " + Q(dir.file("proj.txt"));
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream proj(dir.file("proj.txt"));

    Dataset ds = Open(dir.file("wgs_points.geojson"));
    ASSERT_TRUE(ds);
    OGRLayer* layer = ds->GetLayer(0);
    std::size_t k = 0;
    double worst = 0;
    for (auto& f : *layer) {
        const OGRMultiPoint* mp = f->GetGeometryRef()->toMultiPoint();
        for (const OGRPoint* p : *mp) {
            double lon = 0, lat = 0, h = 0;
            ASSERT_TRUE(proj >> lon >> lat >> h) << k;
            const double dn = (p->getY() - lat) * 111320.0;
            const double de = (p->getX() - lon) * 111320.0 * std::cos(lat * std::numbers::pi / 180);
            worst = std::max(worst, std::hypot(dn, de));
            ++k;
        }
    }
    EXPECT_EQ(k, given.size());
    EXPECT_LT(worst, 0.01) << "metres off PROJ";
    // Latitude and longitude of the sheet near 54.7 N, 39 E: longitude first.
    layer->ResetReading();
    OGRFeatureUniquePtr first(layer->GetNextFeature());
    const OGRPoint* p = first->GetGeometryRef()->toMultiPoint()->getGeometryRef(0);
    EXPECT_NEAR(p->getX(), 39, 1.5);
    EXPECT_NEAR(p->getY(), 54.7, 1.0);
}

}  // namespace
}  // namespace travik
