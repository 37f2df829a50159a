// The drawing in ground coordinates, read back group by group: its header and handles, the
// metres of every vertex, one polyline per line, hatches by brush, sign blocks and their
// inserts, names along their line, colours, and that the streamed drawing is the same text.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../DxfReaders.h"
#include "../TempDir.h"
#include "dxf/DxfGround.h"
#include "geodesy/Rounding.h"
#include "platform/Codec.h"
#include "platform/RecordingCanvas.h"
#include "symbology/PrintDraw.h"

namespace travik {
namespace {

struct Group {
    int Code = 0;
    std::string Value;
};

std::vector<Group> Groups(const std::string& dxf) {
    std::vector<Group> out;
    std::size_t pos = 0;
    auto line = [&]() {
        const std::size_t end = dxf.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        std::string s = dxf.substr(pos, end - pos);
        pos = end + 2;
        return s;
    };
    while (pos < dxf.size()) {
        const std::string code = line();
        const std::string value = line();
        out.push_back({std::stoi(code), value});
    }
    return out;
}

// One entity (or table record, or object): its type and its groups up to the next 0.
struct Item {
    std::string Type;
    std::vector<Group> G;
    std::string Get(int code, int nth = 0) const {
        for (const Group& g : G)
            if (g.Code == code && nth-- == 0) return g.Value;
        return {};
    }
    bool Has(int code) const {
        for (const Group& g : G)
            if (g.Code == code) return true;
        return false;
    }
    std::vector<double> All(int code) const {
        std::vector<double> v;
        for (const Group& g : G)
            if (g.Code == code) v.push_back(std::stod(g.Value));
        return v;
    }
    double D(int code, int nth = 0) const { return std::stod(Get(code, nth)); }
};

struct Drawing {
    std::vector<Group> All;
    std::map<std::string, std::vector<Item>> Sections;  // items of each section, in order
    // Entities of each block, by name.
    std::map<std::string, std::vector<Item>> Blocks;
    std::vector<Item> Of(const std::string& type) const {
        std::vector<Item> out;
        for (const Item& i : Sections.at("ENTITIES"))
            if (i.Type == type) out.push_back(i);
        return out;
    }
    // The value of a header variable's group.
    std::string Header(const std::string& var, int code) const {
        for (std::size_t i = 0; i < All.size(); ++i) {
            if (All[i].Code != 9 || All[i].Value != var) continue;
            for (std::size_t k = i + 1; k < All.size() && All[k].Code != 9 && All[k].Code != 0; ++k)
                if (All[k].Code == code) return All[k].Value;
        }
        return {};
    }
    // Every group of the sections after the header.
    std::vector<Group> Body() const {
        std::vector<Group> out;
        for (const auto& [name, items] : Sections)
            for (const Item& i : items) out.insert(out.end(), i.G.begin(), i.G.end());
        return out;
    }
};

Drawing Read(const std::string& dxf) {
    Drawing d;
    d.All = Groups(dxf);
    std::string section, block;
    Item* current = nullptr;
    for (std::size_t i = 0; i < d.All.size(); ++i) {
        const Group& g = d.All[i];
        if (g.Code == 0) {
            current = nullptr;
            if (g.Value == "SECTION") {
                section = d.All.at(i + 1).Value;
                ++i;
                continue;
            }
            if (g.Value == "ENDSEC" || g.Value == "EOF") continue;
            d.Sections[section].push_back({g.Value, {}});
            current = &d.Sections[section].back();
            continue;
        }
        if (current) current->G.push_back(g);
    }
    for (const Item& i : d.Sections["BLOCKS"]) {
        if (i.Type == "BLOCK") block = i.Get(2);
        else if (i.Type == "ENDBLK") block.clear();
        else d.Blocks[block].push_back(i);
    }
    return d;
}

constexpr double kX0 = 6062000, kY0 = 7498000;

std::unique_ptr<TObj> Obj(std::uint8_t kind, std::int32_t code, std::vector<TXY> v) {
    auto o = std::make_unique<TObj>();
    o->Kind = kind;
    o->SemCode = code;
    for (TXY& p : v) p = {kX0 + p.X, kY0 + p.Y};
    o->Vertices = std::move(v);
    return o;
}

DxfLayerListT Layers(std::initializer_list<std::int32_t> first, std::initializer_list<std::int32_t> second = {}) {
    DxfLayerListT l;
    l.push_back({"Реки", "clBlue", static_cast<int>(first.size()), first});
    if (second.size()) l.push_back({"Дороги", "clRed", static_cast<int>(second.size()), second});
    return l;
}

std::string Utf8(const std::string& cp1251) { return fromCp1251(cp1251); }

TEST(GroundDxf, HeaderNamesTheVersionTheCodePageAndMetresAndEveryHandleIsItsOwnBelowTheSeed) {
    MapState m;
    m.ObjectList.push_back(Obj(KindLine, 3101, {{0, 0}, {10, 20}, {30, 5}}));
    m.ObjectList.push_back(Obj(KindArea, 3101, {{0, 0}, {0, 10}, {10, 10}, {0, 0}}));
    m.ObjectList.push_back(Obj(KindPoint, 50, {{5, 5}}));
    m.ObjectList.push_back(Obj(KindPoint, 3300, {{6, 5}}));
    auto n = std::make_unique<TNazv>();
    n->OldName = "Лес";
    n->FontSize = 10;
    n->Points = {{kX0, kY0}, {kX0 + 5, kY0 + 10}, {kX0 + 10, kY0 + 30}};
    m.NameList.push_back(std::move(n));
    DxfGroundOptions o;
    const Drawing d = Read(BuildGroundDxf(m, Layers({3101, 50, 3300}), o));
    EXPECT_EQ(d.Header("$ACADVER", 1), "AC1018");
    EXPECT_EQ(d.Header("$DWGCODEPAGE", 3), "ANSI_1251");
    EXPECT_EQ(d.Header("$INSUNITS", 70), "6");
    // The extents are those of the map in CAD x (easting) and y (northing).
    EXPECT_EQ(d.Header("$EXTMIN", 10), "7498000.0");
    EXPECT_EQ(d.Header("$EXTMIN", 20), "6062000.0");
    EXPECT_EQ(d.Header("$EXTMAX", 10), "7498030.0");
    EXPECT_EQ(d.Header("$EXTMAX", 20), "6062030.0");

    const unsigned long seed = std::stoul(d.Header("$HANDSEED", 5), nullptr, 16);
    std::set<unsigned long> handles;
    const std::vector<Group> body = d.Body();
    for (const Group& g : body)
        if (g.Code == 5 || g.Code == 105) {
            const unsigned long h = std::stoul(g.Value, nullptr, 16);
            EXPECT_TRUE(handles.insert(h).second) << g.Value << " twice";
            EXPECT_LT(h, seed) << g.Value;
        }
    // Every owner is a handle of the drawing (or 0, the root's).
    for (const Group& g : body)
        if (g.Code == 330 && g.Value != "0")
            EXPECT_TRUE(handles.count(std::stoul(g.Value, nullptr, 16))) << g.Value;
    EXPECT_GT(handles.size(), 40u);
}

TEST(GroundDxf, EachLineIsOnePolylineThroughItsVerticesInMetres) {
    MapState m;
    const std::vector<TXY> v = {{0.25, 0.5}, {120.125, 30.75}, {-40.0625, 2000.5}, {7, 8}};
    m.ObjectList.push_back(Obj(KindLine, 3101, v));
    m.ObjectList.push_back(Obj(KindLine, 41, {{0, 0}, {1, 1}}));
    m.ObjectList.push_back(Obj(KindLine, 9999, {{0, 0}, {1, 1}}));  // in no layer
    DxfGroundOptions o;
    const Drawing d = Read(BuildGroundDxf(m, Layers({3101}, {41}), o));
    const auto polylines = d.Of("LWPOLYLINE");
    ASSERT_EQ(polylines.size(), 2u);
    EXPECT_TRUE(d.Of("LINE").empty());
    const Item& p = polylines[0];
    EXPECT_EQ(Utf8(p.Get(8)), "Реки");
    EXPECT_EQ(p.Get(70), "0");  // open
    EXPECT_EQ(p.Get(90), "4");
    const auto xs = p.All(10), ys = p.All(20);
    ASSERT_EQ(xs.size(), v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(xs[i], kY0 + v[i].Y, 1e-6);  // easting
        EXPECT_NEAR(ys[i], kX0 + v[i].X, 1e-6);  // northing
    }
    EXPECT_EQ(Utf8(polylines[1].Get(8)), "Дороги");
}

TEST(GroundDxf, AnAreaIsAClosedOutlineOverTheHatchesOfItsBrush) {
    struct Case {
        BrushStyle Style;
        const char* Pattern;          // empty: no hatch
        std::vector<double> Angles;   // of the lines, one hatch each
    } cases[] = {
        {BrushStyle::Solid, "SOLID", {0}},        {BrushStyle::Clear, "", {}},
        {BrushStyle::Horizontal, "ANSI31", {0}},  {BrushStyle::Vertical, "ANSI31", {90}},
        {BrushStyle::FDiagonal, "ANSI31", {135}}, {BrushStyle::BDiagonal, "ANSI31", {45}},
        {BrushStyle::Cross, "ANSI31", {0, 90}},   {BrushStyle::DiagCross, "ANSI31", {45, 135}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        MapState m;
        auto a = Obj(KindArea, 3101, {{0, 0}, {0, 100}, {50, 100}, {50, 0}, {0, 0}});
        a->BrushStyle = static_cast<std::uint8_t>(c.Style);
        a->BrushColor = 0x00336699;  // red 0x99, green 0x66, blue 0x33
        a->PenColor = 0x000000FF;
        m.ObjectList.push_back(std::move(a));
        DxfGroundOptions o;
        o.ExportScale = 5000;
        const Drawing d = Read(BuildGroundDxf(m, Layers({3101}), o));
        const auto outline = d.Of("LWPOLYLINE");
        ASSERT_EQ(outline.size(), 1u);
        EXPECT_EQ(outline[0].Get(70), "1");
        EXPECT_EQ(outline[0].Get(90), "4") << "the repeated first point is left to the flag";
        const auto hatches = d.Of("HATCH");
        ASSERT_EQ(hatches.size(), c.Angles.size());
        for (std::size_t k = 0; k < hatches.size(); ++k) {
            const Item& h = hatches[k];
            EXPECT_EQ(h.Get(2), c.Pattern);
            EXPECT_EQ(h.Get(70), std::string(c.Pattern) == "SOLID" ? "1" : "0");
            EXPECT_EQ(h.Get(76), "1") << "a standard pattern";
            EXPECT_EQ(h.Get(420), std::to_string(0x996633));  // the brush, as true colour
            EXPECT_EQ(h.Get(93), "4");
            const auto xs = h.All(10), ys = h.All(20);
            // The elevation point, then the ring.
            ASSERT_EQ(xs.size(), 5u);
            EXPECT_NEAR(xs[3], kY0 + 100, 1e-9);
            EXPECT_NEAR(ys[3], kX0 + 50, 1e-9);
            if (std::string(c.Pattern) == "SOLID") continue;
            // ANSI31's lines rise at 45 degrees: turned to the brush's angle.
            EXPECT_DOUBLE_EQ(h.D(52), c.Angles[k] - 45);
            EXPECT_DOUBLE_EQ(h.D(41), 10.0 / 0.125);  // lines 2 mm of paper apart at 1:5000
            // The pattern's line, as written for readers without the pattern: at the angle,
            // the next one 10 m across it.
            EXPECT_EQ(h.Get(78), "1");
            EXPECT_DOUBLE_EQ(h.D(53), c.Angles[k]);
            const double a = c.Angles[k] * 3.14159265358979323846 / 180;
            EXPECT_NEAR(h.D(45), -std::sin(a) * 10, 1e-6);
            EXPECT_NEAR(h.D(46), std::cos(a) * 10, 1e-6);
        }
        // The hatches come before their outline, which stays on top.
        if (!hatches.empty()) EXPECT_EQ(d.Sections.at("ENTITIES")[0].Type, "HATCH");
    }
}

// What the paper sign routine draws for a code, in hundredths of a millimetre.
std::vector<CanvasCall> PaperSign(std::int32_t code, int scale) {
    RecordingCanvas c;
    PrintUnits u;
    u.mm = 100;
    u.factor = kPrintFactor * 100 / (600 / 25.4);
    u.denominator = scale;
    c.SetPenWidth(20);
    DrawPrintPointSign(c, code, 0, 0, u, c.Brush());
    return c.Calls();
}

TEST(GroundDxf, PointSignsAreOneBlockPerSignInsertedAtEveryPointAtTheScale) {
    MapState m;
    m.ObjectList.push_back(Obj(KindPoint, 50, {{10, 20}}));
    m.ObjectList.push_back(Obj(KindPoint, 50, {{30, 40}}));
    m.ObjectList.push_back(Obj(KindPoint, 1101, {{50, 60}}));
    m.ObjectList.push_back(Obj(KindPoint, 8888, {{1, 2}}));  // in no layer: no block either
    DxfGroundOptions o;
    o.ExportScale = 2000;
    const Drawing d = Read(BuildGroundDxf(m, Layers({50, 1101}), o));
    const auto inserts = d.Of("INSERT");
    ASSERT_EQ(inserts.size(), 3u);
    EXPECT_EQ(inserts[0].Get(2), "ZNAK_50");
    EXPECT_EQ(inserts[1].Get(2), "ZNAK_50");
    EXPECT_EQ(inserts[2].Get(2), "ZNAK_1101");
    EXPECT_NEAR(inserts[1].D(10), kY0 + 40, 1e-9);
    EXPECT_NEAR(inserts[1].D(20), kX0 + 30, 1e-9);
    for (int code : {41, 42, 43}) EXPECT_DOUBLE_EQ(inserts[0].D(code), 2.0);  // m per mm of paper
    EXPECT_EQ(d.Blocks.count("ZNAK_8888"), 0u);

    // Code 50: a circle of 5 print factors, a black disc of one; the disc is a hatch.
    const auto paper = PaperSign(50, 2000);
    ASSERT_EQ(paper.size(), 2u);
    const auto& block = d.Blocks.at("ZNAK_50");
    std::vector<std::string> types;
    for (const Item& i : block) types.push_back(i.Type);
    EXPECT_EQ(types, (std::vector<std::string>{"CIRCLE", "HATCH", "CIRCLE"}));
    const double ring = (paper[0].Points[1].x - paper[0].Points[0].x) / 2.0 / 100;
    EXPECT_DOUBLE_EQ(block[0].D(40), ring);
    EXPECT_EQ(block[0].Get(62), "0") << "drawn by block: the insert's colour";
    EXPECT_EQ(block[1].Get(2), "SOLID");
    EXPECT_EQ(block[1].Get(420), "0") << "the paper sign's black disc";

    // Code 1101 (a flag): its strokes, y turned upward.
    const auto flag = PaperSign(1101, 2000);
    const auto& fb = d.Blocks.at("ZNAK_1101");
    ASSERT_EQ(fb.size(), flag.size());
    ASSERT_EQ(flag[0].Op, CanvasOp::Line);
    EXPECT_EQ(fb[0].Type, "LINE");
    EXPECT_DOUBLE_EQ(fb[0].D(21), -flag[0].Points[1].y / 100.0);
    EXPECT_GT(fb[0].D(21), 0) << "the flag stands above its point";
}

TEST(GroundDxf, ASignFilledWithTheObjectsBrushHasABlockPerBrush) {
    MapState m;
    for (TColor brush : {0x0000FF00u, 0x000000FFu, 0x0000FF00u}) {
        auto p = Obj(KindPoint, 2250, {{1, 1}});
        p->BrushColor = brush;
        p->BrushStyle = 0;
        m.ObjectList.push_back(std::move(p));
    }
    DxfGroundOptions o;
    const Drawing d = Read(BuildGroundDxf(m, Layers({2250}), o));
    const auto inserts = d.Of("INSERT");
    ASSERT_EQ(inserts.size(), 3u);
    EXPECT_NE(inserts[0].Get(2), inserts[1].Get(2));
    EXPECT_EQ(inserts[0].Get(2), inserts[2].Get(2));
    const auto& green = d.Blocks.at(inserts[0].Get(2));
    ASSERT_FALSE(green.empty());
    EXPECT_EQ(green[0].Type, "HATCH");
    EXPECT_EQ(green[0].Get(420), std::to_string(0x00FF00));
}

TEST(GroundDxf, NamesAreTextsAlongTheirLineInCyrillic) {
    MapState m;
    auto straight = std::make_unique<TNazv>();
    straight->OldName = "Старое";
    straight->NewName = "Берёзовка";
    straight->FontSize = 12;
    straight->Points = {{kX0 + 100, kY0}, {kX0 + 100, kY0 + 200}};
    m.NameList.push_back(std::move(straight));
    auto up = std::make_unique<TNazv>();
    up->OldName = "Ёлки";
    up->FontSize = 12;
    up->Points = {{kX0, kY0}, {kX0 + 200, kY0}};  // due north
    m.NameList.push_back(std::move(up));
    auto curved = std::make_unique<TNazv>();
    curved->OldName = "Сосновка";
    curved->FontSize = 200;  // larger than the line has room for
    curved->Points = {{kX0, kY0}, {kX0 + 50, kY0 + 100}, {kX0, kY0 + 200}, {kX0 + 50, kY0 + 300}};
    m.NameList.push_back(std::move(curved));
    DxfGroundOptions o;
    o.ExportScale = 2000;
    const Drawing d = Read(BuildGroundDxf(m, {}, o));
    const auto texts = d.Of("TEXT");
    ASSERT_EQ(texts.size(), 2u + 8u);
    EXPECT_EQ(Utf8(texts[0].Get(1)), "Берёзовка");
    EXPECT_EQ(texts[0].Get(1), toCp1251("Берёзовка").value());
    EXPECT_EQ(texts[0].Get(8), "Zemlya");
    EXPECT_NEAR(texts[0].D(10), kY0, 1e-9);
    EXPECT_NEAR(texts[0].D(20), kX0 + 100, 1e-9);
    EXPECT_FALSE(texts[0].Has(50)) << "level, to the east";
    EXPECT_EQ(texts[0].Get(73), "3") << "placed by its top";
    // In a style of the table named after a font with Cyrillic letters, as LibreCAD takes it.
    EXPECT_EQ(texts[0].Get(7), "unicode");
    bool styled = false;
    for (const Item& s : d.Sections.at("TABLES"))
        if (s.Type == "STYLE" && s.Get(2) == "unicode") styled = s.Get(3) == "arial.ttf";
    EXPECT_TRUE(styled);
    // 12 points on paper at 1:2000: 8.47 m, below the 20 m step the line gives each letter.
    EXPECT_NEAR(texts[0].D(40), 0.7 * RoundHalfEven(12 * 25.4 / 72 * 2 * 100) / 100, 1e-9);
    EXPECT_EQ(Utf8(texts[1].Get(1)), "Ёлки");
    EXPECT_DOUBLE_EQ(texts[1].D(50), 90.0);

    // Eight letters and one more step share the line: 3 x 111.8 m / 9 each.
    const double step = RoundHalfEven(3 * std::hypot(50.0, 100.0) / 9 * 100) / 100.0;
    std::string letters;
    double last = -1;
    for (std::size_t i = 2; i < texts.size(); ++i) {
        letters += Utf8(texts[i].Get(1));
        EXPECT_NEAR(texts[i].D(40), 0.7 * step, 1e-9) << "as high as its step allows";
        // Along the line: every letter further east than the one before.
        EXPECT_GT(texts[i].D(10), last);
        last = texts[i].D(10);
    }
    EXPECT_EQ(letters, "Сосновка");
}

TEST(GroundDxf, ColoursByLayerOrTheObjectsOwnWithTheNearestIndexBeside) {
    for (bool byLayer : {true, false}) {
        SCOPED_TRACE(byLayer);
        MapState m;
        auto l = Obj(KindLine, 3101, {{0, 0}, {1, 1}});
        l->PenColor = 0x000000FF;  // red
        l->PenWidth = 3;
        l->PenStyle = 1;  // dash
        m.ObjectList.push_back(std::move(l));
        m.ObjectList.push_back(Obj(KindPoint, 50, {{1, 1}}));
        DxfGroundOptions o;
        o.ColorByLayer = byLayer;
        const Drawing d = Read(BuildGroundDxf(m, Layers({3101, 50}), o));
        const Item line = d.Of("LWPOLYLINE").at(0);
        const Item insert = d.Of("INSERT").at(0);
        EXPECT_EQ(line.Has(62), !byLayer);
        EXPECT_EQ(insert.Has(62), !byLayer);
        if (!byLayer) {
            EXPECT_EQ(line.Get(62), "1");
            EXPECT_EQ(line.Get(420), std::to_string(0xFF0000));
            EXPECT_EQ(insert.Get(62), "7") << "black";
        }
        EXPECT_EQ(line.Get(370), "30") << "3 tenths of a millimetre";
        EXPECT_EQ(line.Get(6), "DASHED");
        // The line type is in the table, its dash 3 mm of paper at 1:2000.
        bool found = false;
        for (const Item& t : d.Sections.at("TABLES"))
            if (t.Type == "LTYPE" && t.Get(2) == "DASHED") {
                found = true;
                EXPECT_DOUBLE_EQ(t.D(49), 6.0);
            }
        EXPECT_TRUE(found);
    }
}

// A characteristic is laid out as on paper at the scale, on its object's layer over every
// object: each value a text as high as the layout's unit, the fraction a line between them.
TEST(GroundDxf, CharacteristicsAreTheirObjectsTextsLaidOutAsOnPaper) {
    MapState m;
    auto river = Obj(KindLine, 3101, {{0, 0}, {0, 100}});
    TChars level;
    level.CharKind = 2;
    level.Placement = 1;
    level.CharText = "Река;2;";
    level.FontSize = 8;
    level.X1 = kX0 + 20, level.Y1 = kY0 + 50;
    level.X2 = kX0 + 20, level.Y2 = kY0 + 150;
    river->Chars.push_back(level);
    TChars fraction = level;
    fraction.CharKind = 5;
    fraction.CharText = "а;б;в;г;д;";
    fraction.X1 = kX0 - 20;
    fraction.X2 = kX0 - 20;
    river->Chars.push_back(fraction);
    m.ObjectList.push_back(std::move(river));
    auto lake = Obj(KindArea, 3101, {{-50, 0}, {50, 0}, {50, 100}, {-50, 100}});  // over it
    m.ObjectList.push_back(std::move(lake));
    DxfGroundOptions o;
    o.ExportScale = 1000;
    const Drawing d = Read(BuildGroundDxf(m, Layers({3101}), o));
    const auto& all = d.Sections.at("ENTITIES");
    ASSERT_FALSE(all.empty());
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].Type, "LWPOLYLINE") << "the line";
    EXPECT_EQ(all[1].Type, "HATCH") << "the lake";
    EXPECT_EQ(all[2].Type, "LWPOLYLINE") << "its outline";
    for (std::size_t i = 3; i < all.size(); ++i)
        EXPECT_TRUE(all[i].Type == "TEXT" || all[i].Type == "LINE") << "then the characteristics";
    std::vector<std::string> texts;
    for (const Item& t : d.Of("TEXT")) {
        texts.push_back(Utf8(t.Get(1)));
        EXPECT_EQ(Utf8(t.Get(8)), "Реки");
        // A font of 8 at 1:1000: a unit of 2 x 8 print factors (1.5 dots of 600 to the inch),
        // 1.02 mm of paper, 1.02 m; a capital 0.7 of it.
        const double unit = RoundHalfEven(2 * 8 * 1.5 * 100 / (600 / 25.4)) / 100.0;
        EXPECT_NEAR(t.D(40), 0.7 * unit, 1e-6);  // written to the micrometre
        // Beside the anchor it belongs to, within a few letters.
        const double north = t.D(20) > kX0 ? kX0 + 20 : kX0 - 20;
        EXPECT_NEAR(t.D(20), north, 6);
        EXPECT_NEAR(t.D(10), kY0 + 50, 15);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Река", "2", "а", "б", "в", "г", "д"}));
    // The first value left of the anchor, the second right of it.
    const auto t = d.Of("TEXT");
    EXPECT_LT(t[0].D(10), kY0 + 50);
    EXPECT_GT(t[1].D(10), kY0 + 50);
    EXPECT_EQ(d.Of("LINE").size(), 1u) << "the fraction line of the fifth kind";
}

TEST(GroundDxf, FiguresAreCirclesAndArcsThroughTheirThreePoints) {
    MapState m;
    auto c = Obj(KindArea, 3101, {{0, 10}, {10, 0}, {0, -10}});
    c->Figure = FigureCircle;
    c->BrushStyle = 0;
    m.ObjectList.push_back(std::move(c));
    auto a = Obj(KindLine, 3101, {{10, 0}, {0, 10}, {-10, 0}});
    a->Figure = FigureArc;
    m.ObjectList.push_back(std::move(a));
    auto flat = Obj(KindLine, 3101, {{0, 0}, {1, 1}, {2, 2}});  // on one line: no circle
    flat->Figure = FigureCircle;
    m.ObjectList.push_back(std::move(flat));
    DxfGroundOptions o;
    const Drawing d = Read(BuildGroundDxf(m, Layers({3101}), o));
    const auto circles = d.Of("CIRCLE"), arcs = d.Of("ARC");
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(circles[0].D(10), kY0, 1e-6);
    EXPECT_NEAR(circles[0].D(20), kX0, 1e-6);
    EXPECT_NEAR(circles[0].D(40), 10, 1e-9);
    EXPECT_EQ(d.Of("HATCH").size(), 1u) << "the filled circle";
    // From the third point (due south of the centre) counter-clockwise to the first (north).
    EXPECT_NEAR(arcs[0].D(50), 270, 1e-9);
    EXPECT_NEAR(arcs[0].D(51), 90, 1e-9);
}

// Drawings with nothing in them, or only what draws nothing (a name of one point or of
// points on one spot, an area of two points, a point object of two): each reads clean.
TEST(GroundDxf, EmptyAndDegenerateMapsGiveDrawingsThatReadClean) {
    MapState empty;
    MapState odd;
    auto one = std::make_unique<TNazv>();
    one->OldName = "Один";
    one->FontSize = 8;
    one->Points = {{kX0, kY0}};
    odd.NameList.push_back(std::move(one));
    auto spot = std::make_unique<TNazv>();
    spot->OldName = "Ноль";
    spot->FontSize = 8;
    spot->Points = {{kX0, kY0}, {kX0, kY0}, {kX0, kY0}};
    odd.NameList.push_back(std::move(spot));
    odd.ObjectList.push_back(Obj(KindArea, 3101, {{1, 1}, {2, 2}}));
    odd.ObjectList.push_back(Obj(KindPoint, 50, {{1, 1}, {2, 2}}));
    odd.ObjectList.push_back(Obj(KindLine, 3101, {}));
    test::TempDir dir;
    struct Case {
        const char* Name;
        const MapState& Map;
        int Entities;
    } cases[] = {{"empty", empty, 0}, {"odd", odd, 1 + 1 + 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.file(std::string(c.Name) + ".dxf");
        DxfGroundOptions o;
        std::ofstream(path, std::ios::binary) << BuildGroundDxf(c.Map, Layers({3101, 50}), o);
        test::EzdxfView v = test::ReadWithEzdxf(path, dir);
        ASSERT_EQ(v.status, 0) << v.raw;
        EXPECT_EQ(v.facts["audit-errors"], "0") << v.raw;
        EXPECT_EQ(v.facts["recover-errors"], "0") << v.raw;
        // The one-point name once, level; the name on one spot has no room for a letter.
        EXPECT_EQ(v.facts["entities"], std::to_string(c.Entities)) << v.raw;
    }
}

TEST(GroundDxf, TheDrawingStreamedInPiecesIsTheSameText) {
    MapState m;
    for (int i = 0; i < 3000; ++i) {
        m.ObjectList.push_back(Obj(KindLine, 3101, {{double(i), 0}, {double(i), 50}, {i + 0.5, 80}}));
        m.ObjectList.push_back(Obj(KindPoint, 50, {{double(i), 3}}));
    }
    DxfGroundOptions o;
    std::vector<int> progress;
    o.Progress = [&](int p) { progress.push_back(p); };
    const std::string whole = BuildGroundDxf(m, Layers({3101, 50}), o);
    std::string streamed;
    int pieces = 0;
    DxfWriter w([&](std::string_view piece) {
        streamed.append(piece);
        ++pieces;
    });
    progress.clear();
    WriteGroundDxf(w, m, Layers({3101, 50}), o);
    EXPECT_EQ(streamed, whole);
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(progress, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

}  // namespace
}  // namespace travik
