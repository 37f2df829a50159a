// travik-cli dxf --ground, run as a program: the drawing in metres read back by ezdxf (with
// its audit, normally and in recover mode) and by GDAL's ogrinfo, its coordinate system
// beside it read by GDAL, and a map whose system is not known.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "../DxfReaders.h"
#include "../TempDir.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/OrientationFile.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"

namespace travik {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::Q;
using test::Shell;
using test::Slurp;

// `args` goes into a shell command as it stands, so callers must quote every path in it with `Q`.
// The program is found one level above the data directory.
CliRun Cli(const std::string& args, const test::TempDir& dir) {
    return Shell("'" + std::string(TRAVIK_DATA_DIR) + "/../travik-cli' dxf " + args, dir);
}

// What the Python reader script printed about one drawing, sorted by the keyword that opens each
// line. A status of -1 stands until the script has been run.
struct GroundView {
    int status = -1;
    std::string raw;
    std::map<std::string, std::string> facts;      // "version" -> "AC1018"
    // Filled from lines such as "count Знаки INSERT 3", which become the key "Знаки INSERT" with
    // the value 3.
    std::map<std::string, int> counts;             // "LAYER TYPE" -> n
    std::map<std::string, std::vector<std::pair<double, double>>> vertices;  // by layer
    std::vector<std::string> inserts, blocks, hatches, texts, errors;
};

// Runs the script on `dxf` and sorts its standard output line by line. Standard error is not
// parsed but is kept in `raw`, which the tests print when a check fails. If the script fails early
// the maps stay empty and a later `.at()` throws, so check `status` first.
GroundView ReadGround(const std::string& dxf, const test::TempDir& dir) {
    const CliRun r = Shell(Q(TRAVIK_PYTHON3) + " " +
                               Q(std::string(TRAVIK_SOURCE_DIR) + "/tests/read_ground_dxf.py") +
                               " " + Q(dxf),
                           dir);
    GroundView v;
    v.status = r.status;
    v.raw = r.out + r.err;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first space splits off the keyword, as the rest may hold spaces. On a line
        // without a space `sp` is npos and `sp + 1` wraps to 0, so key and rest are both the whole
        // line.
        const auto sp = line.find(' ');
        const std::string key = line.substr(0, sp), rest = line.substr(sp + 1);
        if (key == "count") {
            // The number is cut off at the last space, because the key before it holds a space of
            // its own between layer and type.
            const auto last = rest.rfind(' ');
            v.counts[rest.substr(0, last)] = std::stoi(rest.substr(last + 1));
        } else if (key == "vertex") {
            std::istringstream f(rest);
            std::string layer;
            double x, y;
            // Extraction stops at white space, so this works only for layer names without spaces,
            // like those `WriteLayers` makes.
            f >> layer >> x >> y;
            v.vertices[layer].push_back({x, y});
        } else if (key == "insert") v.inserts.push_back(rest);
        else if (key == "block") v.blocks.push_back(rest);
        else if (key == "hatch") v.hatches.push_back(rest);
        else if (key == "text") v.texts.push_back(rest);
        else if (key == "audit-error" || key == "recover-error") v.errors.push_back(rest);
        else v.facts[key] = rest;
    }
    return v;
}

// X is the northing and Y the easting. The leading 7 of the easting is the zone number; without it
// the zone cannot be read from the coordinates, which the last test relies on.
constexpr double kX0 = 6062000.25, kY0 = 7498000.75;  // zone 7: EPSG 28407

// A map of lines, areas in four brushes, point signs of two codes, names (straight and
// curved, Cyrillic) and an object in no layer of the set.
MapState SampleMap() {
    MapState m;
    int number = 0;
    // Takes vertices as small offsets and moves them to the zone 7 origin, so {50, 50} becomes
    // {6062050.25, 7498050.75}. The returned reference stays valid while the list grows, since the
    // list holds pointers and the object itself does not move.
    auto add = [&](std::uint8_t kind, std::int32_t code, std::vector<TXY> v) -> TObj& {
        auto o = std::make_unique<TObj>();
        o->Number = number++;
        o->Kind = kind;
        o->SemCode = code;
        o->PenColor = 0x00FF0000;
        o->PenWidth = 2;
        for (TXY& p : v) p = {kX0 + p.X, kY0 + p.Y};
        o->Vertices = std::move(v);
        m.ObjectList.push_back(std::move(o));
        return *m.ObjectList.back();
    };
    add(KindLine, 3101, {{10.001, 10.002}, {20.5, 90.25}, {100.125, 150.0625}});
    add(KindLine, 3101, {{200, 10}, {210, 20}});
    // The order matters: the hatch list in the first test follows it, with solid for 0, one line
    // hatch for 2, two for 6 and nothing for 1. The offsets `d` are 0, 80, 240 and 40, so the
    // triangles, each 30 m wide, do not overlap.
    for (std::uint8_t brush : {0, 2, 6, 1}) {
        const double d = brush * 40.0;
        // The first point is repeated at the end to close the area. The drawing is expected to
        // hold three vertices and a closed flag instead.
        TObj& a = add(KindArea, 7101, {{d, 300}, {d + 30, 300}, {d + 30, 340}, {d, 300}});
        a.BrushStyle = brush;
        a.BrushColor = 0x0000C000;
    }
    // Two signs share code 50, so the drawing should hold three inserts but only two sign blocks.
    add(KindPoint, 50, {{50, 50}});
    add(KindPoint, 50, {{60, 70}});
    add(KindPoint, 1101, {{70, 90}});
    add(KindLine, 9999, {{0, 0}, {5, 5}});  // in no layer
    auto straight = std::make_unique<TNazv>();
    straight->OldName = "Берёзовка";
    straight->FontSize = 10;
    straight->Points = {{kX0 + 120, kY0 + 10}, {kX0 + 120, kY0 + 150}};
    m.NameList.push_back(std::move(straight));
    auto curved = std::make_unique<TNazv>();
    curved->OldName = "Щука";
    curved->FontSize = 10;
    curved->Points = {{kX0 + 150, kY0}, {kX0 + 170, kY0 + 50}, {kX0 + 150, kY0 + 100}};
    m.NameList.push_back(std::move(curved));
    // Objects are numbered from 0, so after ten of them the counter is 10, one past the last
    // number used.
    m.ObjectCounter = number;
    return m;
}

// The names and orientation files take the map's base name and sit beside it. Calling this again
// with the same path replaces the earlier set.
void WriteMap(const MapState& m, const std::string& bim) {
    WriteMapFile(m, bim);
    WriteNamesFile(m, ChangeFileExt(bim, ".nzm"));
    OrientationRecord rec;
    // The 400 m square takes in everything `SampleMap` places: the largest offsets are 270 in X
    // and 340 in Y.
    rec.XMin = kX0, rec.XMax = kX0 + 400, rec.YMin = kY0, rec.YMax = kY0 + 400;
    WriteOrientationFile(ChangeFileExt(bim, ".orm"), rec);
}

void WriteLayers(const test::TempDir& dir) {
    WriteTextListFile(dir.file("Гидрография.rtf"), {"clBlue", "3101", "7101"});
    WriteTextListFile(dir.file("Знаки.rtf"), {"clRed", "50", "1101"});
    WriteTextListFile(dir.file("AcadSloys.rtf"), {"Гидрография", "Знаки"});
}

// GoogleTest builds a new fixture for each test, so every test gets its own directories and map
// files and may overwrite them freely.
class DxfGroundCli : public ::testing::Test {
protected:
    test::TempDir maps, layers, work;
    std::string bim;
    MapState map = SampleMap();
    void SetUp() override {
        bim = maps.file("sample.bim");
        WriteMap(map, bim);
        WriteLayers(layers);
    }
    // `extra` is appended directly after the quoted layers directory, so it must begin with a
    // space.
    CliRun Run(const std::string& out, const std::string& extra = "") {
        return Cli(Q(bim) + " --ground --scale 2000 --out " + Q(out) + " --layers-dir " +
                       Q(layers.path.string()) + extra,
                   work);
    }
};

TEST_F(DxfGroundCli, EzdxfReadsEveryLayerInMetresWithBlocksHatchesAndCyrillicTexts) {
    const std::string out = work.file("ground.dxf");
    // The hatch check further down expects the objects' own brush colour, 00c000, although their
    // layer file names clBlue.
    const CliRun r = Run(out, " --object-colours");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("EPSG:28407"), std::string::npos) << r.out;

    const GroundView v = ReadGround(out, work);
    ASSERT_EQ(v.status, 0) << v.raw;
    // AC1018 is the AutoCAD 2004 format, which stores text in the drawing's code page and not in
    // UTF-8. That is why the encoding is checked next.
    EXPECT_EQ(v.facts.at("version"), "AC1018");
    EXPECT_EQ(v.facts.at("encoding"), "cp1251");
    EXPECT_EQ(v.facts.at("units"), "6") << "metres";
    EXPECT_EQ(v.facts.at("audit-errors"), "0") << v.raw;
    EXPECT_EQ(v.facts.at("recover-errors"), "0") << v.raw;
    EXPECT_TRUE(v.errors.empty()) << v.raw;

    EXPECT_EQ(v.counts.at("Гидрография LWPOLYLINE"), 2 + 4) << "two lines and four outlines";
    EXPECT_EQ(v.counts.at("Гидрография HATCH"), 1 + 1 + 2) << "the grid is two, the clear brush none";
    EXPECT_EQ(v.counts.at("Знаки INSERT"), 3);
    EXPECT_EQ(v.counts.at("Zemlya TEXT"), 1 + 4) << "the straight name whole, the curved by letter";
    // Adding up all the counts also catches entities on a layer or of a type that the checks above
    // do not name.
    int entities = 0;
    for (const auto& [k, n] : v.counts) entities += n;
    EXPECT_EQ(entities, 6 + 4 + 3 + 5) << "nothing of the object in no layer";

    // Every vertex of every exported line and area, in metres: CAD x the easting.
    std::vector<std::pair<double, double>> expected;
    for (const auto& o : map.ObjectList) {
        if (o->SemCode == 9999 || o->Kind == KindPoint) continue;
        std::size_t n = o->Vertices.size();
        if (o->Kind == KindArea) --n;  // the repeated first point is the closed flag
        // Y goes first because the drawing's x is the easting: the offset {10.001, 10.002} is
        // expected at (7498010.752, 6062010.251).
        for (std::size_t i = 0; i < n; ++i) expected.push_back({o->Vertices[i].Y, o->Vertices[i].X});
    }
    const auto& got = v.vertices.at("Гидрография");
    // The loop below compares by position, so the sizes must agree first: 3 + 2 line vertices and
    // four areas of 3 make 17.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, 1e-3) << i;
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-3) << i;
    }

    // The signs: one block per code, inserted at the points, 2 m per millimetre of paper.
    ASSERT_EQ(v.inserts.size(), 3u);
    auto insertAt = [](const std::string& s) {
        std::istringstream f(s);
        std::string name;
        double x, y, scale;
        f >> name >> x >> y >> scale;
        return std::make_tuple(name, x, y, scale);
    };
    const auto [name0, x0, y0, s0] = insertAt(v.inserts[0]);
    EXPECT_EQ(name0, "ZNAK_50");
    EXPECT_NEAR(x0, kY0 + 50, 1e-3);
    EXPECT_NEAR(y0, kX0 + 50, 1e-3);
    EXPECT_EQ(s0, 2);
    EXPECT_EQ(std::get<0>(insertAt(v.inserts[2])), "ZNAK_1101");
    // Each entry reads as block name, entity type and number of such entities in the block.
    EXPECT_NE(std::find(v.blocks.begin(), v.blocks.end(), "ZNAK_50 HATCH 1"), v.blocks.end());
    EXPECT_NE(std::find(v.blocks.begin(), v.blocks.end(), "ZNAK_50 CIRCLE 2"), v.blocks.end());
    EXPECT_NE(std::find(v.blocks.begin(), v.blocks.end(), "ZNAK_1101 LINE 2"), v.blocks.end());

    // The fills in their brush: green, solid, horizontal lines, a grid of two.
    EXPECT_EQ(v.hatches, (std::vector<std::string>{"Гидрография SOLID 1 00c000",
                                                   "Гидрография ANSI31 0 00c000",
                                                   "Гидрография ANSI31 0 00c000",
                                                   "Гидрография ANSI31 0 00c000"}));
    EXPECT_EQ(v.texts[0], "Zemlya Берёзовка");
    std::string letters;
    // Skips the 7 bytes of "Zemlya " and joins what is left, so the letters must also come in
    // reading order. Entry 0 is the straight name, checked above.
    for (std::size_t i = 1; i < v.texts.size(); ++i) letters += v.texts[i].substr(7);
    EXPECT_EQ(letters, "Щука");
}

// Numbers of ogrinfo's geometries: "(7498010.75 6062010.25,...)".
std::vector<std::pair<double, double>> OgrPoints(const std::string& text) {
    std::vector<std::pair<double, double>> out;
    // Requiring exactly seven digits before the point picks out ground coordinates and passes over
    // small numbers such as heights or angles. Group 1 is the easting, group 2 the northing.
    static const std::regex pair(R"(([0-9]{7}(?:\.[0-9]+)?) ([0-9]{7}(?:\.[0-9]+)?))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return out;
}

TEST_F(DxfGroundCli, OgrinfoReadsTheSameFeaturesAndGdalTheSystemBeside) {
    const std::string out = work.file("ground.dxf");
    ASSERT_EQ(Run(out).status, 0);
    const CliRun ogr = test::ReadWithOgr(out, work);
    ASSERT_EQ(ogr.status, 0) << ogr.err;
    int features = 0;
    for (std::size_t p = ogr.out.find("OGRFeature("); p != std::string::npos;
         p = ogr.out.find("OGRFeature(", p + 1))
        ++features;
    // The same total as ezdxf finds: 6 outlines and lines, 4 hatches, 3 inserts and 5 texts.
    EXPECT_EQ(features, 18);
    EXPECT_NE(ogr.out.find("Layer (String) = Гидрография"), std::string::npos);
    EXPECT_NE(ogr.out.find("Text (String) = Берёзовка"), std::string::npos);
    EXPECT_EQ(ogr.out.find("Ð"), std::string::npos) << "read as Western European";
    // Each vertex of the first line among the geometries, to the millimetre.
    const auto points = OgrPoints(ogr.out);
    for (const TXY& p : map.ObjectList[0]->Vertices) {
        // Searches all the points, since ogrinfo's text mixes the geometries of every feature and
        // the position of this line among them is not assumed.
        const bool found = std::any_of(points.begin(), points.end(), [&](const auto& q) {
            return std::abs(q.first - p.Y) < 1e-3 && std::abs(q.second - p.X) < 1e-3;
        });
        EXPECT_TRUE(found) << p.Y << " " << p.X;
    }

    const std::string prj = work.file("ground.prj");
    ASSERT_TRUE(fs::exists(prj));
    EXPECT_NE(Slurp(prj).find("Pulkovo_1942"), std::string::npos);
    // With -e gdalsrsinfo looks for the EPSG code that matches the definition, so the file is
    // tested by its meaning and not only by its wording.
    const CliRun srs = Shell("gdalsrsinfo -e " + Q(prj), work);
    ASSERT_EQ(srs.status, 0) << srs.err;
    EXPECT_NE(srs.out.find("EPSG:28407"), std::string::npos) << srs.out;

    // The classic drawing of the same map writes no system beside it (and names its shapes,
    // which the ground drawing does not need).
    std::ofstream(maps.file("Znak5.shp"), std::ios::binary) << "*1,2,K3\r\n2,0\r\n";
    const std::string sheet = work.file("sheet.dxf");
    // Calls `Cli` directly because `Run` always adds --ground.
    ASSERT_EQ(Cli(Q(bim) + " --scale 2000 --out " + Q(sheet) + " --layers-dir " +
                      Q(layers.path.string()),
                  work)
                  .status,
              0);
    EXPECT_FALSE(fs::exists(work.file("sheet.prj")));
}

TEST_F(DxfGroundCli, AMapOfNoKnownSystemGetsItsDrawingWithoutAPrj) {
    // Eastings without a zone's prefix, and no geographic orientation to tell the zone by.
    MapState m = SampleMap();
    // Takes 7498000.75 to 498000.75. The names are moved as well, so that no easting in the map
    // still carries the zone number.
    for (auto& o : m.ObjectList)
        for (TXY& p : o->Vertices) p.Y -= 7000000;
    for (auto& n : m.NameList)
        for (TXY& p : n->Points) p.Y -= 7000000;
    // Replaces the files `SetUp` wrote under the same path, which is the one `Run` exports.
    WriteMap(m, bim);
    const std::string out = work.file("local.dxf");
    const CliRun r = Run(out);
    // An unknown system is not an error: the command still succeeds and says that the system is
    // not recorded.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("система координат: не записана"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(out));
    EXPECT_FALSE(fs::exists(work.file("local.prj")));
    const GroundView v = ReadGround(out, work);
    EXPECT_EQ(v.facts.at("audit-errors"), "0") << v.raw;
}

}  // namespace
}  // namespace travik
