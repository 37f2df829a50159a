// The whole drawing: header and tables, the layer set and colours, which objects are
// exported and on which layer, progress, and the export to a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../DxfReaders.h"
#include "../TempDir.h"
#include "DxfTestSupport.h"
#include "dxf/DxfExport.h"
#include "platform/Error.h"
#include "platform/Rtf.h"

namespace travik {
namespace {

using test::DxfEntities;
using test::DxfLines;
using test::Entity;
using Lines = std::vector<std::string>;

// The count is taken from s.Codes after the move, because the parameter no longer holds the codes
// by then.
TSloy Layer(const std::string& name, const std::string& colour, std::vector<std::int32_t> codes) {
    TSloy s;
    s.LayerName = name;
    s.ColorName = colour;
    s.Codes = std::move(codes);
    s.CodeCount = static_cast<int>(s.Codes.size());
    return s;
}

// The list holds the object through a pointer, so the returned reference stays good when later
// calls make the list grow.
TObj& Add(MapState& m, std::int32_t code, std::vector<TXY> v, TColor pen = 0) {
    auto o = std::make_unique<TObj>();
    o->SemCode = code;
    o->Vertices = std::move(v);
    o->PenColor = pen;
    m.ObjectList.push_back(std::move(o));
    return *m.ObjectList.back();
}

// The shape source given here knows only K3, and the view is a default one. Tests that depend on
// the sheet's frame or on other shapes call BuildDxf themselves.
std::string Build(const MapState& m, const DxfLayerListT& layers, bool byLayer = true,
                  int scale = 1000) {
    ViewState view;
    DxfExportOptions o;
    o.ExportScale = scale;
    o.ColorByLayer = byLayer;
    return BuildDxf(m, view, layers, ShapeNames("*1,2,K3\n"), o);
}

// The entities section alone.
std::vector<Entity> Section(const std::string& dxf) {
    // The 10 skipped characters are "ENTITIES" and its line end, so reading starts at the first
    // group of the section. What comes back includes the closing ENDSEC and EOF, which the counts
    // below allow for.
    const std::size_t at = dxf.find("ENTITIES\r\n");
    return DxfEntities(dxf.substr(at + 10));
}

TEST(DxfExport, AVertexFarOffTheSheetWritesNoMoreThanOneOnIt) {
    // A fence along a segment to a vertex 1e12 m away: every 40 units of the drawing a
    // tick, some 10^12 of them, unless only those near the sheet are laid.
    ViewState view;
    view.XMin = 5000, view.XMax = 6000, view.YMin = 7000, view.YMax = 8000;
    DxfExportOptions o;
    o.ExportScale = 2000;
    const DxfLayerListT layers{Layer("Ограды", "clBlack", {4750})};
    MapState near, far;
    Add(near, 4750, {{5500, 7500}, {5900, 7900}});
    Add(far, 4750, {{5500, 7500}, {5900, 7900}, {1e12, 1e12}});
    // Both drawings share the view and the layers, so the third vertex alone accounts for the
    // difference in size. The allowance is 200000 / 40 = 5000 ticks of 200 bytes each, 1 000 000
    // bytes in all.
    const std::string one = BuildDxf(near, view, layers, ShapeNames("*1,2,K3\n"), o);
    const std::string two = BuildDxf(far, view, layers, ShapeNames("*1,2,K3\n"), o);
    // The marks up to the sheet's frame widened by its size or 10 m of paper, whichever
    // is more: 2 * 100 000 units along the second segment at most.
    EXPECT_LT(two.size(), one.size() + 200000 / 40 * 200);
    // The far segment must still add something: dropping it altogether would also meet the upper
    // bound.
    EXPECT_GT(two.size(), one.size());
}

TEST(DxfExport, HeaderAndTablesLineByLine) {
    DxfWriter w;
    WriteDxfHeaderAndTables(w, {Layer("Реки", "clBlue", {2130}), Layer("B", "clWhite", {1})});
    // Group codes and values alternate, and their padding is compared too. The Russian layer name
    // must come out as single Windows-1251 bytes, in keeping with $DWGCODEPAGE, and the count in
    // the LAYER table must equal the number of layers that follow.
    const Lines want = {
        "  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
        "  9", "$DWGCODEPAGE", "  3", "ANSI_1251", "  0", "ENDSEC",
        "  0", "SECTION", "  2", "TABLES",
        "  0", "TABLE", "  2", "LTYPE", " 70", "      2",
        " 0", "LTYPE", "  2", "DOT", " 70", "    64", "  3", "Dot line", " 72", "    65", " 73",
        "     7", " 40", "0.25", " 49", "-0.25",
        " 0", "LTYPE", "  2", "CONTINUOUS", " 70", "     0", "  3", "Solid line", " 72", "    65",
        " 73", "     0", " 40", "0.0", "  0", "ENDTAB",
        "  0", "TABLE", "  2", "LAYER", " 70", "       2",
        "  0", "LAYER", "  2", "\xD0\xE5\xEA\xE8", " 70", "    64", " 62", "5", "  6", "CONTINUOUS",
        "  0", "LAYER", "  2", "B", " 70", "    64", " 62", "15", "  6", "CONTINUOUS",
        "  0", "ENDTAB",
        "  0", "TABLE", "  2", "STYLE", " 70", "     3",
        "  0", "STYLE", "  2", "STANDARD", " 70", "     0", " 40", "0.0", " 41", "1.0", " 50", "0.0",
        " 71", "     0", " 42", "0.2", "  3", "TIMESET.TTF", "  4", "",
        "  0", "STYLE", "  2", "NP_SV500", " 70", "     0", " 40", "0.0", " 41", "0.85", " 50", "0.0",
        " 71", "     0", " 42", "0.2", "  3", "TIMESET.TTF", "  4", "",
        "  0", "STYLE", "  2", "Znak5", " 70", "    65", " 40", "0.0", " 41", "1.0", " 50", "0.0",
        " 71", "     0", " 42", "0.2", "  3", "Znak5.shx", "  4", "",
        "  0", "ENDTAB"};
    EXPECT_EQ(DxfLines(w.Output()), want);
}

// A colour number of 0 means "by block", which a layer cannot be: black and every name
// that would give 0 are written as 7, the black or white of the drawing's background.
TEST(DxfExport, LayerColourNumbers) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"clWhite", 15}, {"clBlue", 5},    {"clGreen", 2},   {"clTeal", 6},   {"clRed", 1},
                 {"clFuchsia", 1}, {"clMaroon", 10}, {"clSilver", 7},  {"clGray", 8},   {"clAqua", 4},
                 {"clLime", 11},  {"clOlive", 14},  {"clPurple", 9},  {"clNavy", 13},  {"clYellow", 3},
                 {"clBlack", 7},  {"clNone", 7},    {"", 7},          {"clblue", 7}};
    // The last row, "clblue", shows that names are matched with regard to case: it gets the 7 of
    // an unknown name, while "clBlue" gets 5.
    for (const Case& c : cases) EXPECT_EQ(LayerColorNumber(c.name), c.number) << c.name;
}

TEST(DxfExport, PaletteFollowsTheAutoCadIndex) {
    const auto& p = AciPalette();
    // Red is the lowest byte of a TColor and blue the third, the reverse of the usual RRGGBB
    // notation; that is why 0x0000FF is red in these tests.
    auto rgb = [](int r, int g, int b) { return TColor(r | g << 8 | b << 16); };
    struct Case {
        int n;
        TColor c;
    } cases[] = {
        {0, rgb(0, 0, 0)},         {1, rgb(255, 0, 0)},      {2, rgb(255, 255, 0)},
        {5, rgb(0, 0, 255)},       {7, rgb(0, 0, 0)},        {8, rgb(76, 76, 76)},
        {9, rgb(165, 165, 165)},   {10, rgb(255, 0, 0)},     {11, rgb(255, 127, 127)},
        {12, rgb(165, 0, 0)},      {13, rgb(165, 82, 82)},   {20, rgb(255, 63, 0)},
        {21, rgb(255, 159, 127)},  {23, rgb(165, 103, 82)},  {30, rgb(255, 127, 0)},
        {33, rgb(165, 124, 82)},   {42, rgb(165, 124, 0)},   {43, rgb(165, 145, 82)},
        {52, rgb(165, 165, 0)},    {62, rgb(124, 165, 0)},   {90, rgb(0, 255, 0)},
        {130, rgb(0, 255, 255)},   {170, rgb(0, 0, 255)},    {249, rgb(38, 19, 23)},
        {250, rgb(84, 84, 84)},    {255, rgb(255, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(p[c.n], c.c) << c.n;
    // Exactly 18 entries of the value-165 shades differ from plain truncation.
    int raised = 0;
    // Last digits 2 and 3 pick the shades whose strongest channel is 165, such as 12, 13, 42 and
    // 43.
    for (int n = 10; n <= 249; ++n)
        if ((n % 10) / 2 == 1)
            for (int shift : {0, 8, 16}) {
                // The three shifts take red, green and blue in turn, so the count is of channels.
                // For example, three quarters of 165 is 123.75, which truncation would make 123,
                // while entry 42 holds 124.
                const int v = (p[n] >> shift) & 0xFF;
                raised += v == 124 || v == 145;
            }
    EXPECT_EQ(raised, 18);
}

TEST(DxfExport, EntityColourIsThePensPaletteNumber) {
    EXPECT_EQ(AciColorNumber(0x0000FF), 1);      // red
    // Entries 0 and 7 are both black, and the search gives the lower one. A colour missing from
    // the palette also gives 0, so the result alone does not tell the two apart.
    EXPECT_EQ(AciColorNumber(0), 0);             // black: the first black entry
    EXPECT_EQ(AciColorNumber(0x808080), 0);      // grey 128 is not in the palette
    EXPECT_EQ(AciColorNumber(0xFFFFFF), 255);
    MapState m;
    Add(m, 1500, {{0, 0}, {1, 1}}, 0x0000FF);
    Add(m, 1500, {{0, 0}, {1, 1}}, 0x808080);
    const DxfLayerListT layers{Layer("A", "clRed", {1500})};
    // With colouring by layer off, the colour comes from each object's pen: both objects lie on
    // the clRed layer, yet only the red pen gives 1.
    const auto coloured = Section(Build(m, layers, false));
    ASSERT_EQ(coloured.size(), 4u);  // two lines, the end of the section and of the file
    EXPECT_EQ(coloured[0].Get(62), "1");
    EXPECT_EQ(coloured[1].Get(62), "0");
    // By layer: not one colour group in the whole section.
    for (const Entity& e : Section(Build(m, layers, true))) EXPECT_EQ(e.Count(62), 0);
}

// Both layers hold both codes, in opposite order. The order of the layers decides, not the place
// of a code within a layer, so nothing may land on "Second".
TEST(DxfExport, ObjectsGoToTheFirstLayerHoldingTheirCode) {
    MapState m;
    TObj& river = Add(m, 2130, {{0, 0}, {1, 1}});
    TChars ch;
    ch.CharKind = 1;
    ch.CharText = "5;";
    ch.Placement = 1;
    river.Chars.push_back(ch);
    // No layer holds 3100, so the object is left out of the drawing.
    TObj& other = Add(m, 3100, {{0, 0}, {1, 1}});
    other.Chars.push_back(ch);  // not exported: neither are its characteristics
    Add(m, 2131, {{0, 0}, {2, 2}});
    const DxfLayerListT layers{Layer("First", "clBlue", {2131, 2130}),
                               Layer("Second", "clRed", {2130, 2131})};
    const auto es = Section(Build(m, layers));
    // The single TEXT is the river's characteristic, written ahead of the lines. It takes the
    // layer of its object, as the loop below checks.
    ASSERT_EQ(test::Types(es), (Lines{"TEXT", "LINE", "LINE", "ENDSEC", "EOF"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(es[i].Get(8), "First");
}

TEST(DxfExport, LayerCountNamesAndEnd) {
    MapState m;
    auto n = std::make_unique<TNazv>();
    n->OldName = "Река";
    n->Points = {{0, 0}, {1, 0}};
    m.NameList.push_back(std::move(n));
    const std::string dxf = Build(m, {Layer("A", "clRed", {1}), Layer("B", "clRed", {2})});
    // This is the count of the LAYER table followed by its first entry, so the 2 cannot be
    // confused with another table's group 70.
    EXPECT_NE(dxf.find(" 70\r\n       2\r\n  0\r\nLAYER"), std::string::npos);
    const Lines lines = DxfLines(dxf);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), (Lines{"  0", "ENDSEC", "  0", "EOF"}));
    const auto es = Section(dxf);
    ASSERT_EQ(es[0].Type, "TEXT");
    // Neither layer is called "Zemlya" and the map has no objects: names go to that layer whatever
    // the layer list says.
    EXPECT_EQ(es[0].Get(8), "Zemlya");
    // The last line must be ended too, not just separated from the one before.
    EXPECT_EQ(dxf.substr(dxf.size() - 2), "\r\n");
}

TEST(DxfExport, EveryOfferedScaleExports) {
    MapState m;
    Add(m, 1500, {{0, 0}, {100, 200}});
    for (int scale : kDxfScales) {
        const auto es = Section(Build(m, {Layer("A", "clRed", {1500})}, true, scale));
        // One LINE, then ENDSEC and EOF.
        ASSERT_EQ(es.size(), 3u) << scale;
        // Group 11 is the x of the line's end, and it takes the vertex's Y, 200: the axes change
        // places between map and drawing. At 1:1000 a metre is 10000 / 1000 = 10 units, so the
        // value is 2000.
        EXPECT_EQ(es[0].Num(11), 200 * 10000.0 / scale) << scale;
    }
}

// The expected percentages go up in steps of 100 / (objects - 1): by 10 for 11 objects and by 50
// for 3. No 0 is reported, and a single object gives 100 straight away.
TEST(DxfExport, ProgressBeforeEachTenthObject) {
    struct Case {
        int objects;
        std::vector<int> shown;
    } cases[] = {
        {1, {}},  // 1/1 -> 100
        {11, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {3, {50, 100}},
    };
    // The first row's list is filled in here and must be set before the loop compares it.
    cases[0].shown = {100};
    for (const Case& c : cases) {
        MapState m;
        // The layer list passed below is empty, so none of these objects is exported; progress
        // counts them all the same.
        for (int i = 0; i < c.objects; ++i) Add(m, 1, {{0, 0}});
        std::vector<int> seen;
        DxfExportOptions o;
        o.Progress = [&](int p) { seen.push_back(p); };
        BuildDxf(m, ViewState{}, {}, ShapeNames(), o);
        EXPECT_EQ(seen, c.shown) << c.objects;
    }
}

// --- the layer files and the export to a file ---

void WriteLayerFile(const test::TempDir& dir, const std::string& name, Lines lines) {
    // In a DXF layer's file the first line is the colour and each further line one code.
    WriteTextListFile(dir.file(name + ".rtf"), lines);
}

TEST(DxfExport, LayerListFromTheTickedLayersThatHaveFiles) {
    test::TempDir dir;
    WriteLayerFile(dir, "Roads", {"clRed", "1500", " 1530 "});
    WriteLayerFile(dir, "Water", {"clBlue", "2130"});
    // The result follows the order of the ticked names. "Missing" and "../etc" yield no layer and
    // no error, and the spaces around 1530 are dropped.
    const DxfLayerListT l =
        BuildDxfLayerList(dir.path.string(), {"Water", "Missing", "../etc", "Roads"});
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].LayerName, "Water");
    EXPECT_EQ(l[1].ColorName, "clRed");
    EXPECT_EQ(l[1].Codes, (std::vector<std::int32_t>{1500, 1530}));
    EXPECT_EQ(l[1].CodeCount, 2);
    // A file that exists but holds a malformed code is different from a missing one: the whole
    // call throws, even though "Roads" could be read.
    WriteLayerFile(dir, "Bad", {"clRed", "15x0"});
    EXPECT_THROW(BuildDxfLayerList(dir.path.string(), {"Roads", "Bad"}), TravikError);
}

// A list that names a layer twice (saved again before a saved name kept its place) gives
// the drawing that layer once; a display layer's codes file of the same name is not a DXF
// layer's.
TEST(DxfExport, ALayerListedTwiceIsOneLayerAndADisplayLayersFileIsNotOne) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path / kDxfLayerFolder);
    WriteTextListFile((dir.path / kDxfLayerFolder / "Roads.rtf").string(), {"clRed", "1500"});
    // Its first line is a code and not a colour, unlike the files of the test above, which are
    // accepted from the same place in the data folder.
    WriteLayerFile(dir, "Water", {"2130", "2131"});  // the display layer "Water"
    const DxfLayerListT l = BuildDxfLayerList(dir.path.string(), {"Roads", "Water", "Roads"});
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].LayerName, "Roads");
}

// The user's layer file first, else the one that came with the program.
TEST(DxfExport, LayerListReadsTheUsersFilesBeforeThePrograms) {
    test::TempDir user, program;
    WriteLayerFile(program, "Roads", {"clRed", "1500"});
    WriteLayerFile(program, "Water", {"clBlue", "2130"});
    WriteLayerFile(user, "Water", {"clNavy", "2131"});
    // The user's "Water" replaces the program's as a whole: the colour changes and code 2130 is
    // gone, not merged with 2131. "Roads" has no user file, so it falls through to the program's
    // folder.
    const DxfLayerListT l =
        BuildDxfLayerList(LayerFolders(user.path.string(), program.path.string()), {"Water", "Roads"});
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].ColorName, "clNavy");
    EXPECT_EQ(l[0].Codes, (std::vector<std::int32_t>{2131}));
    EXPECT_EQ(l[1].ColorName, "clRed");
}

std::string ReadAll(const std::string& path) {
    // Binary mode keeps the "\r\n" line ends that the searches below spell out.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DxfExport, FileExportTakesTheShapeSourceBesideTheMapFirst) {
    test::TempDir maps, program;
    // The stream is a temporary, closed at the end of the statement, so its text is on disk before
    // the export reads it. At this point the program's folder has the only shape source.
    std::ofstream(program.file("Znak5.shp")) << "*1,2,1101\n";
    MapState m;
    m.MapFileName = maps.file("sheet.bim");
    Add(m, 1101, {{0, 0}});
    Add(m, 1500, {{0, 0}, {10, 10}});
    const DxfLayerListT layers{Layer("Дороги", "clRed", {1101, 1500})};
    const std::string out = maps.file("sheet.dxf");
    ExportDxfFile(m, ViewState{}, layers, program.path.string(), out, DxfExportOptions{});
    EXPECT_NE(ReadAll(out).find("  2\r\n1101\r\n"), std::string::npos);
    test::ExpectReadersOpen(out, maps, 2, 1);
    // The source now beside the map lacks 1101, so that sign falls back to K3. Finding K3 in the
    // second drawing therefore proves which of the two files was read.
    std::ofstream(maps.file("Znak5.shp")) << "*1,2,K3\n";
    ExportDxfFile(m, ViewState{}, layers, program.path.string(), out, DxfExportOptions{});
    EXPECT_NE(ReadAll(out).find("  2\r\nK3\r\n"), std::string::npos);
    // The second export overwrote the first, and no backup copy may stay behind.
    EXPECT_FALSE(std::filesystem::exists(out + ".bak"));
}

TEST(DxfExport, AFailedExportLeavesTheOldFileWhole) {
    test::TempDir maps, program;
    MapState m;
    m.MapFileName = maps.file("sheet.bim");
    const std::string out = maps.file("sheet.dxf");
    std::ofstream(out) << "old";
    try {
        // Neither folder has a Znak5.shp yet. The error names the path beside the map, the first
        // place searched.
        ExportDxfFile(m, ViewState{}, {}, program.path.string(), out, DxfExportOptions{});
        FAIL() << "no shape source, yet exported";
    } catch (const TravikError& e) {
        EXPECT_EQ(std::string(e.what()), "Нет файла " + maps.file("Znak5.shp"));
    }
    EXPECT_EQ(ReadAll(out), "old");
    // With the shape source in place, the next call gets past that check, and it is the missing
    // target folder that makes it fail.
    std::ofstream(maps.file("Znak5.shp")) << "*1,2,K3\n";
    EXPECT_THROW(ExportDxfFile(m, ViewState{}, {}, program.path.string(),
                               maps.file("no-such-folder/sheet.dxf"), DxfExportOptions{}),
                 TravikError);
    // Neither failure may leave a temporary file in the map's folder.
    for (const auto& e : std::filesystem::directory_iterator(maps.path))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace travik
