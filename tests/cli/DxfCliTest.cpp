// travik-cli dxf, run as a program: the drawings it writes, read back by two independent
// readers (GDAL's ogrinfo and Python's ezdxf, normally and in recover mode with its audit),
// its refusals, and that it writes the same file as the export the window runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../DxfReaders.h"
#include "../TempDir.h"
#include "dxf/DxfExport.h"
#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/OrientationFile.h"
#include "platform/FileReplace.h"
#include "platform/Rtf.h"
#include "symbology/LayerLists.h"

namespace travik {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::EzdxfView;
using test::Q;
using test::ReadWithEzdxf;
using test::ReadWithOgr;
using test::Shell;
using test::Slurp;

// The arguments are pasted into the shell line as they stand, so callers wrap each path in Q and
// leave plain options bare. Only the program's own path is quoted here.
CliRun Cli(const std::string& args, const test::TempDir& dir) {
    return Shell("'" + std::string(TRAVIK_DATA_DIR) + "/../travik-cli' dxf " + args, dir);
}

// Each search resumes one character after the last match began, so overlapping matches count: "aa"
// occurs twice in "aaa". The text sought must not be empty, since an empty one matches at each
// position.
int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

// The entity types of the drawing as written: "  0" lines and the type after them in
// the entities section (the vertices of a polyline follow " 0").
std::map<std::string, int> WrittenTypes(const std::string& dxf) {
    std::map<std::string, int> types;
    // The 10 added to the match skips the eight letters of ENTITIES and its CR LF, so the stream
    // starts exactly on the first group code. The drawing must contain that section.
    const std::size_t start = dxf.find("ENTITIES\r\n");
    std::istringstream in(dxf.substr(start + 10));
    std::string code, value;
    // A drawing is a run of line pairs, a group code and then its value. Reading both in one step
    // keeps them aligned, so a value that happens to be "0" is not taken for a code.
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r') value.pop_back();
        // stoi skips leading blanks and stops at the carriage return, so "  0" and " 0" both give
        // 0. VERTEX and SEQEND are therefore counted as types too, and callers that want whole
        // entities must leave them out.
        if (std::stoi(code) == 0 && value != "ENDSEC" && value != "EOF") ++types[value];
    }
    return types;
}

// The sample's coordinates are written as small offsets and moved to this corner, so {10, 10}
// becomes 6062010, 7498010.
constexpr double kXMin = 6062000, kYMin = 7498000;

// A map with every kind of object the drawing knows: point shapes and point signs, both
// figures, the wedge, every sign writer, wide polylines with and without ticks, plain
// lines, characteristics of every kind in both placements, and names.
void WriteSampleMap(const std::string& bim) {
    MapState m;
    int number = 0;
    // Appends an object numbered in order of adding, a point if it has one vertex and a line
    // otherwise. The returned reference is to the object the list's pointer owns, so more can be
    // put into it after it is added.
    auto add = [&](std::int32_t code, std::vector<TXY> v, std::uint8_t figure = FigureNone) -> TObj& {
        auto o = std::make_unique<TObj>();
        o->Number = number++;
        o->Kind = v.size() == 1 ? KindPoint : KindLine;
        o->SemCode = code;
        o->Figure = figure;
        o->PenWidth = 2;
        // The number was already raised above, so object 0 tests 1 and gets 0x0000FF, object 1
        // tests 2 and gets 0x808080. Neighbouring objects thus differ in colour.
        o->PenColor = number % 2 ? 0x0000FF : 0x808080;
        for (TXY& p : v) p = {kXMin + p.X, kYMin + p.Y};
        o->Vertices = std::move(v);
        m.ObjectList.push_back(std::move(o));
        return *m.ObjectList.back();
    };
    double row = 10;
    for (std::int32_t code : {3301, 1104, 6001, 1198, 1101, 4000, 12}) add(code, {{row, 10}});
    // The three vertices lie 5 from (20, 55); those of the arc below lie 5 from (20, 85), so the
    // two figures do not overlap.
    add(3000, {{20, 60}, {25, 55}, {20, 50}}, FigureCircle);
    add(3000, {{20, 90}, {25, 85}, {20, 80}}, FigureArc);
    add(172, {{30, 10}, {25, 5}, {25, 15}});
    for (std::int32_t code : {1582, 1152, 1154, 1161, 1371, 1140, 1155, 1370, 2800, 2801, 3860,
                              3970, 4720, 4721, 4730, 4740, 4741, 4742, 4753, 4754, 4761, 4763,
                              4770, 4780, 4782, 4790, 4800, 4820, 4830, 4860, 1530, 842, 1300,
                              1500}) {
        // A step of 8 keeps the lines apart, as each spans only 3 in X. The 34 codes run from row
        // 18 to row 282, so the last line reaches 285 and stays within the bounds of 300 written
        // below.
        row += 8;
        add(code, {{row, 10}, {row + 3, 40}, {row, 70}});
    }
    TObj& river = add(3100, {{200, 10}, {210, 90}});
    // Six kinds in two placements hang twelve characteristics on this one object. Both placements
    // of a kind share a position: kind 1 runs from 205 to 210 in X, kind 6 from 230 to 235. The
    // third field of the text, "глубина", is one the readers must find later.
    for (std::uint8_t kind = 1; kind <= 6; ++kind)
        for (std::uint8_t placement : {1, 2}) {
            TChars c;
            c.CharKind = kind;
            c.CharText = "Река;2;глубина;4;5;6;";
            c.Placement = placement;
            c.X1 = kXMin + 200 + kind * 5, c.Y1 = kYMin + 20;
            c.X2 = kXMin + 205 + kind * 5, c.Y2 = kYMin + 40;
            river.Chars.push_back(c);
        }
    auto name = std::make_unique<TNazv>();
    name->OldName = "Река";
    name->Points = {{kXMin + 150, kYMin + 20}, {kXMin + 150, kYMin + 80}};
    m.NameList.push_back(std::move(name));
    // A name with both texts set: the tests look for "Новое" in the drawing, while the name above,
    // with no new text, must appear as "Река".
    auto renamed = std::make_unique<TNazv>();
    renamed->OldName = "Старое";
    renamed->NewName = "Новое";
    renamed->Points = {{kXMin + 160, kYMin + 20}, {kXMin + 170, kYMin + 20}};
    m.NameList.push_back(std::move(renamed));
    m.ObjectCounter = number;
    // The names and the bounds go to files of their own that share the map's base name, and
    // whoever loads the map reads each one separately.
    WriteMapFile(m, bim);
    WriteNamesFile(m, ChangeFileExt(bim, ".nzm"));
    OrientationRecord rec;
    rec.XMin = kXMin, rec.XMax = kXMin + 300, rec.YMin = kYMin, rec.YMax = kYMin + 300;
    WriteOrientationFile(ChangeFileExt(bim, ".orm"), rec);
    // The shape source has to lie beside the map: the refusal test deletes it there and expects
    // the export to fail. The temporary stream is closed at the end of this statement, so the file
    // is complete before the program runs.
    std::ofstream(fs::path(bim).parent_path() / "Znak5.shp") << "*1,2,K1\r\n2,0\r\n*2,2,1101\r\n2,0\r\n";
}

// "Река" holds every code of the sample, "Прочее" the code 1500 again (second: not used).
void WriteSampleLayers(const test::TempDir& dir) {
    std::vector<std::string> river{"clBlue"};
    // Listing 0 to 9999 covers each code used in the sample, so no object is left without a layer.
    for (int code = 0; code < 10000; ++code) river.push_back(std::to_string(code));
    WriteTextListFile(dir.file("Река.rtf"), river);
    WriteTextListFile(dir.file("Прочее.rtf"), {"clRed", "1500"});
    // The entries are the layer files' names without ".rtf". Their order matters: code 1500 stands
    // in both files and goes to the layer listed first.
    WriteTextListFile(dir.file("AcadSloys.rtf"), {"Река", "Прочее"});
}

// GoogleTest builds a new fixture for each test, so the map and layers are written afresh and a
// test may delete one of them. Output goes to a third folder, apart from both inputs.
class DxfCli : public ::testing::Test {
protected:
    test::TempDir maps, layers, work;
    std::string bim;
    void SetUp() override {
        bim = maps.file("sample.bim");
        WriteSampleMap(bim);
        WriteSampleLayers(layers);
    }
};

TEST_F(DxfCli, EveryDrawingReadsBackInBothReaders) {
    struct Case {
        int scale;
        bool objectColours;
    } cases[] = {{500, false}, {1000, true}, {2000, false}, {5000, true}, {25000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("1:" + std::to_string(c.scale));
        const std::string out = work.file("sample-" + std::to_string(c.scale) + ".dxf");
        const CliRun r = Cli(Q(bim) + " --scale " + std::to_string(c.scale) + " --out " + Q(out) +
                              " --layers-dir " + Q(layers.path.string()) +
                              (c.objectColours ? " --object-colours" : ""),
                          work);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string dxf = Slurp(out);
        const std::map<std::string, int> written = WrittenTypes(dxf);
        // Group code 62 is an entity's own colour; without it the entity takes its layer's. The
        // search starts at the entities because the layer table uses the same code for layer
        // colours.
        EXPECT_EQ(Occurrences(dxf.substr(dxf.find("ENTITIES")), "\r\n 62\r\n") > 0, c.objectColours);

        EzdxfView ez = ReadWithEzdxf(out, work);
        ASSERT_EQ(ez.status, 0) << ez.raw;
        EXPECT_EQ(ez.facts["encoding"], "cp1251");
        EXPECT_EQ(ez.facts["version"], "AC1009");  // Release 12, as its entities are
        EXPECT_EQ(ez.facts["audit-errors"], "0") << ez.raw;
        EXPECT_EQ(ez.facts["recover-errors"], "0") << ez.raw;
        EXPECT_TRUE(ez.errors.empty()) << ez.raw;
        for (const char* type : {"LINE", "CIRCLE", "ARC", "TEXT", "SHAPE", "POLYLINE"}) {
            // A type that was not written at all makes at() throw, which also fails the test. The
            // next check then compares ezdxf's count with the raw one, so an entity the reader
            // dropped would show.
            EXPECT_GT(written.at(type), 0) << type;
            EXPECT_EQ(ez.facts["type " + std::string(type)], std::to_string(written.at(type)))
                << type << "\n" << ez.raw;
        }
        EXPECT_NE(std::find(ez.layers.begin(), ez.layers.end(), "Река"), ez.layers.end());
        EXPECT_NE(std::find(ez.texts.begin(), ez.texts.end(), "Река"), ez.texts.end());
        EXPECT_NE(std::find(ez.texts.begin(), ez.texts.end(), "Новое"), ez.texts.end());
        EXPECT_NE(std::find(ez.texts.begin(), ez.texts.end(), "глубина"), ez.texts.end());

        const CliRun ogr = ReadWithOgr(out, work);
        ASSERT_EQ(ogr.status, 0) << ogr.err;
        EXPECT_NE(ogr.out.find("Layer (String) = Река"), std::string::npos);
        EXPECT_NE(ogr.out.find("Text (String) = Река"), std::string::npos);
        EXPECT_NE(ogr.out.find("Text (String) = Новое"), std::string::npos);
        // The first letter of "Река" is byte 0xD0 in cp1251, and Latin-1 reads that byte as "Ð".
        // Finding it would mean the drawing's code page was not recognised.
        EXPECT_EQ(ogr.out.find("Ð"), std::string::npos) << "read as Western European";
        // Every line, circle, arc, polyline and text is a feature of its own.
        int features = 0;
        // SHAPE is left out of the sum, so a shape listed as a feature would break the equality
        // below. Vertices are left out as well, being part of their polyline.
        for (const char* type : {"LINE", "CIRCLE", "ARC", "TEXT", "POLYLINE"}) features += written.at(type);
        EXPECT_EQ(Occurrences(ogr.out, "OGRFeature(entities)"), features);
    }
}

TEST_F(DxfCli, WritesTheFileTheWindowsExportWrites) {
    const std::string out = work.file("cli.dxf");
    const CliRun r = Cli(Q(bim) + " --scale 2000 --out " + Q(out) + " --layers-dir " +
                          Q(layers.path.string()),
                      work);
    ASSERT_EQ(r.status, 0) << r.err;
    MapState m;
    ReadMapFile(m, bim);
    m.MapFileName = bim;
    ReadNamesFile(m, ChangeFileExt(bim, ".nzm"));
    ViewState view;
    LoadOrientation(view, bim);
    // The names must come in the order AcadSloys.rtf gives them, or code 1500 would land on the
    // other layer and the files would differ.
    const DxfLayerListT l = BuildDxfLayerList(layers.path.string(), {"Река", "Прочее"});
    DxfExportOptions o;
    o.ExportScale = 2000;
    const std::string direct = work.file("direct.dxf");
    ExportDxfFile(m, view, l, layers.path.string(), direct, o);
    // The whole contents are compared. The two outputs have different names, so a drawing that
    // recorded its own file name would fail here.
    EXPECT_EQ(Slurp(out), Slurp(direct));
    // Both layers are counted, although "Прочее" receives no object.
    EXPECT_NE(r.out.find("слоёв 2"), std::string::npos) << r.out;
}

TEST_F(DxfCli, RefusalsSayWhyWithTheirStatus) {
    test::TempDir empty;
    const std::string out = work.file("x.dxf");
    struct Case {
        std::string args;
        int status;  // 1: a refused file, 2: a wrong command line
        std::string message;
    } cases[] = {
        {Q(bim) + " --scale 2000 --out " + Q(out) + " --layers-dir " + Q(empty.path.string()), 1,
         "Слои не созданы"},
        {Q(bim) + " --out " + Q(out) + " --layers-dir " + Q(layers.path.string()), 2,
         "Масштаб не указан"},
        {Q(bim) + " --scale 3000 --out " + Q(out) + " --layers-dir " + Q(layers.path.string()), 2,
         "Масштаб не указан"},
        {Q(bim) + " --scale x2000 --out " + Q(out), 2, "Масштаб не указан"},
        {"--scale 2000 --out " + Q(out) + " --layers-dir " + Q(layers.path.string()), 2,
         "Откройте файл."},
        {Q(bim) + " --scale 2000 --out " + Q(out) + " --colours", 2, "неизвестный параметр --colours"},
        {Q(bim) + " --scale 2000 --out", 2, "--out: не указано значение"},
    };
    // All cases share one output path, so the check after each run also shows that a refusal
    // leaves no file behind. A scale of 3000 is a proper number but is refused with the same
    // message as a missing one.
    for (const Case& c : cases) {
        const CliRun r = Cli(c.args, work);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // The layer folder holds no shape source either, so nothing can stand in for the deleted one.
    // The command line is correct this time, hence status 1, and the message names the path beside
    // the map.
    fs::remove(maps.file("Znak5.shp"));
    const CliRun r = Cli(Q(bim) + " --scale 2000 --out " + Q(out) + " --layers-dir " +
                          Q(layers.path.string()),
                      work);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Нет файла " + maps.file("Znak5.shp")), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(DxfCli, DemoSheetWithTheDefaultLayersOpensInBothReaders) {
    const std::string demo = std::string(TRAVIK_DATA_DIR) + "/demo/demo.bim";
    const std::string out = work.file("demo.dxf");
    // The default layer folder is the data folder beside the program; the demo folder has
    // no shape source of its own, so the bundled one serves.
    const CliRun r = Shell("cd " + Q(work.path.string()) + " && '" + std::string(TRAVIK_DATA_DIR) +
                            "/../travik-cli' dxf " + Q(demo) + " --scale 2000 --out " + Q(out),
                        work);
    ASSERT_EQ(r.status, 0) << r.err;
    MapState m;
    ReadMapFile(m, demo);
    ReadNamesFile(m, ChangeFileExt(demo, ".nzm"));
    const std::string dxf = Slurp(out);
    const std::map<std::string, int> written = WrittenTypes(dxf);
    EzdxfView ez = ReadWithEzdxf(out, work);
    ASSERT_EQ(ez.status, 0) << ez.raw;
    EXPECT_EQ(ez.facts["audit-errors"], "0") << ez.raw;
    EXPECT_EQ(ez.facts["recover-errors"], "0") << ez.raw;
    int entities = 0;
    for (const auto& [type, n] : written) {
        // These two are parts of a POLYLINE. Counting them would inflate the total compared with
        // the map: a polyline of five vertices must add 1, not 7.
        if (type == "VERTEX" || type == "SEQEND") continue;
        EXPECT_EQ(ez.facts["type " + type], std::to_string(n)) << type;
        entities += n;
    }
    // Every object is on a default layer and gives at least one entity (the demo has no
    // objects of the codes that draw nothing of their own), every name one more.
    EXPECT_GE(entities, static_cast<int>(m.ObjectList.size() + m.NameList.size()));
    const CliRun ogr = ReadWithOgr(out, work);
    ASSERT_EQ(ogr.status, 0) << ogr.err;
    for (const auto& n : m.NameList) {
        // This compares the whole text, whereas the search in ogrinfo's output below would also
        // accept a longer name that begins the same way.
        EXPECT_NE(std::find(ez.texts.begin(), ez.texts.end(), n->ShownText()), ez.texts.end())
            << n->ShownText();
        EXPECT_NE(ogr.out.find("Text (String) = " + n->ShownText()), std::string::npos)
            << n->ShownText();
    }
}

}  // namespace
}  // namespace travik
