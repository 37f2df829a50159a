#include "dxf/DxfGround.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "dxf/DxfExport.h"
#include "geodesy/Angles.h"
#include "geodesy/Rounding.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/RecordingCanvas.h"
#include "symbology/CharsDraw.h"
#include "symbology/Names.h"
#include "symbology/PrintDraw.h"

namespace travik {

namespace {

// Sign blocks are drawn as the paper print draws them on an A3 sheet (600 dots per inch,
// sizes in multiples of the print factor), in hundredths of a millimetre: a block unit is a
// millimetre of paper.
constexpr double kBlockPerMm = 100;
constexpr double kPrintDotsPerMm = 600 / 25.4;
// Colours a sign is drawn with that stand for the object's pen and brush.
constexpr TColor kPenMark = 0x00FE01FD;
constexpr TColor kBrushMark = 0x00FD02FE;
// The text style of every text.
constexpr const char* kTextStyle = "unicode";
// The spacing of a hatch's lines, millimetres of paper.
constexpr double kHatchSpacingMm = 2;

// Coordinates and sizes: fixed point, at most 6 decimals, trailing zeros cut ("12.5", "3.0").
std::string Num(double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    char* end = r.ptr;
    while (end > buf && end[-1] == '0') --end;
    if (end > buf && end[-1] == '.') ++end;  // keep one zero: "3.0"
    if (std::string_view(buf, static_cast<std::size_t>(end - buf)) == "-0.0") return "0.0";
    return std::string(buf, end);
}

std::string Hex(std::uint64_t h) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::string s(buf, r.ptr);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ColourInt(TColor c) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return std::to_string((r << 16) | (g << 8) | b);
}

// The standard line weights, hundredths of a millimetre.
int StandardLineWeight(double hundredths) {
    static constexpr int kWeights[] = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                       53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    int best = kWeights[0];
    for (int w : kWeights)
        if (std::abs(w - hundredths) < std::abs(best - hundredths)) best = w;
    return best;
}

struct Pt {
    double x = 0, y = 0;  // CAD x (easting), CAD y (northing)
};

Pt Cad(const TXY& p) { return {p.Y, p.X}; }

// The circle through three points; none when they lie on one line.
std::optional<std::pair<Pt, double>> Circumcircle(Pt a, Pt b, Pt c) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2 * (bx * cy - by * cx);
    if (std::abs(d) < 1e-12 * (bx * bx + by * by + cx * cx + cy * cy) || d == 0) return std::nullopt;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    const double r = std::hypot(ux, uy);
    if (!(r > 0) || !std::isfinite(r)) return std::nullopt;
    return std::make_pair(Pt{a.x + ux, a.y + uy}, r);
}

double DegreesOf(double dx, double dy) {
    double a = std::atan2(dy, dx) * 180 / kPi;
    if (a < 0) a += 360;
    return a;
}

// How an entity is coloured: by layer (nothing written), by block (0), or its own colour.
struct Colour {
    enum Kind { ByLayer, ByBlock, Own } What = ByLayer;
    TColor Rgb = 0;
};

// The hatch of a brush: none for a clear brush.
struct HatchLook {
    bool Solid = true;
    double Angle = 0;  // degrees, counter-clockwise from east
    bool Double = false;
};
std::optional<HatchLook> HatchOf(std::uint8_t brushStyle) {
    switch (static_cast<BrushStyle>(brushStyle)) {
        case BrushStyle::Clear: return std::nullopt;
        case BrushStyle::Horizontal: return HatchLook{false, 0, false};
        case BrushStyle::Vertical: return HatchLook{false, 90, false};
        case BrushStyle::FDiagonal: return HatchLook{false, 135, false};  // falling to the right
        case BrushStyle::BDiagonal: return HatchLook{false, 45, false};   // rising to the right
        case BrushStyle::Cross: return HatchLook{false, 0, true};
        case BrushStyle::DiagCross: return HatchLook{false, 45, true};
        default: return HatchLook{};
    }
}

// Lines of a brush are the standard ANSI31 pattern (lines at 45 degrees, 0.125 apart)
// turned and scaled; a crossed brush is two of them. Every reader knows that one by name,
// and those without a pattern library take the pattern's lines written with it.
constexpr double kPatternSpacing = 0.125;
constexpr double kPatternAngle = 45;
const char* PatternName(const HatchLook& look) { return look.Solid ? "SOLID" : "ANSI31"; }
// The hatches of a brush: one, or two a right angle apart.
template <class F>
void EachHatch(const HatchLook& look, F&& write) {
    write(HatchLook{look.Solid, look.Angle, false});
    if (look.Double) write(HatchLook{false, look.Angle + 90, false});
}

// The line types of the pen styles, as element lengths in millimetres of paper (dashes
// positive, gaps negative, dots 0).
struct LineTypeDef {
    std::uint8_t PenStyle;
    const char* Name;
    const char* Description;
    std::vector<double> Mm;
};
const std::vector<LineTypeDef>& LineTypes() {
    static const std::vector<LineTypeDef> kTypes = {
        {1, "DASHED", "Dashed __ __ __", {3, -1.5}},
        {2, "DOT", "Dot . . . .", {0, -1}},
        {3, "DASHDOT", "Dash dot __ . __ .", {3, -1, 0, -1}},
        {4, "DIVIDE", "Divide __ . . __ . .", {3, -1, 0, -1, 0, -1}},
    };
    return kTypes;
}
const char* LineTypeName(std::uint8_t penStyle) {
    for (const auto& t : LineTypes())
        if (t.PenStyle == penStyle) return t.Name;
    return nullptr;
}

// One sign block: what the paper sign routine drew, in block units.
struct SignBlock {
    std::string Name;
    std::vector<CanvasCall> Calls;
    std::uint64_t Record = 0;  // handle of its BLOCK_RECORD
};

// A block's key: the code, and the brush when the sign fills with the object's brush.
struct BlockKey {
    std::int32_t Code = 0;
    bool UsesBrush = false;
    TColor Brush = 0;
    std::uint8_t BrushStyle = 0;
    bool operator<(const BlockKey& o) const {
        return std::tie(Code, UsesBrush, Brush, BrushStyle) <
               std::tie(o.Code, o.UsesBrush, o.Brush, o.BrushStyle);
    }
};

std::vector<CanvasCall> DrawSign(std::int32_t code, int scale, const CanvasBrush& brush) {
    RecordingCanvas canvas;
    PrintUnits u;
    u.mm = kBlockPerMm;
    u.factor = kPrintFactor * kBlockPerMm / kPrintDotsPerMm;
    u.denominator = scale;
    canvas.SetPenColor(kPenMark);
    canvas.SetPenStyle(PenStyle::Solid);
    canvas.SetPenWidth(RoundHalfEven(0.2 * u.mm));
    canvas.SetBrush(brush);
    DrawPrintPointSign(canvas, code, 0, 0, u, brush);
    return canvas.Calls();
}

bool Fills(const CanvasCall& c) {
    return (c.Op == CanvasOp::Polygon || c.Op == CanvasOp::Ellipse ||
            c.Op == CanvasOp::Rectangle) &&
           c.Brush.Style != BrushStyle::Clear;
}

class GroundWriter {
public:
    GroundWriter(DxfWriter& w, const MapState& map, const DxfLayerListT& layers,
                 const DxfGroundOptions& o)
        : w_(w), map_(map), layers_(layers), o_(o), unit_(o.ExportScale / 1000.0) {}

    void Write();

private:
    // -- the walk before writing: extents, blocks, the handles needed
    void Survey();
    const TSloy* LayerOf(std::int32_t code) const {
        const auto it = layerOfCode_.find(code);
        return it == layerOfCode_.end() ? nullptr : &layers_[it->second];
    }
    BlockKey KeyOf(const TObj& obj);

    // -- group codes
    void G(const char* code, std::string_view value) { w_.Bytes(code, value); }
    void G(const char* code, int value) { w_.Int(code, value, 0); }
    void GN(const char* code, double value) { w_.Bytes(code, Num(value)); }
    void GP(Pt p, int first = 10) {
        static const char* kCodes[][3] = {{" 10", " 20", " 30"}, {" 11", " 21", " 31"}};
        const auto& c = kCodes[first == 10 ? 0 : 1];
        GN(c[0], p.x), GN(c[1], p.y), GN(c[2], 0);
    }
    std::uint64_t Next() { return nextHandle_++; }
    void Head(const char* type, std::uint64_t owner, std::uint64_t handle = 0) {
        G("  0", type);
        G("  5", Hex(handle ? handle : Next()));
        G("330", Hex(owner));
    }
    void EntityHead(const char* type, std::string_view layer, const Colour& colour,
                    int lineWeight = INT_MIN, const char* lineType = nullptr) {
        Head(type, owner_);
        G("100", "AcDbEntity");
        G("  8", layer);
        if (lineType) G("  6", lineType);
        if (colour.What == Colour::ByBlock) G(" 62", 0);
        if (colour.What == Colour::Own) {
            G(" 62", NearestAciColor(colour.Rgb));
            G("420", ColourInt(colour.Rgb));
        }
        if (lineWeight != INT_MIN) G("370", lineWeight);
    }

    // -- sections
    void Header();
    void Tables();
    void TableHead(const char* name, std::uint64_t handle, int count);
    void TableEnd() { G("  0", "ENDTAB"); }
    void Blocks();
    void Objects();

    // -- entities
    void Polyline(std::span<const Pt> pts, bool closed, std::string_view layer, const Colour& c,
                  int lineWeight, const char* lineType);
    void Hatch(std::span<const Pt> ring, std::string_view layer, TColor colour,
               const HatchLook& look, double spacing);
    void CircleHatch(Pt centre, double r, std::string_view layer, TColor colour,
                     const HatchLook& look, double spacing);
    void OneHatch(std::span<const Pt> ring, std::string_view layer, TColor colour,
                  const HatchLook& look, double spacing);
    void OneCircleHatch(Pt centre, double r, std::string_view layer, TColor colour,
                        const HatchLook& look, double spacing);
    void HatchTail(const HatchLook& look, double spacing);
    void Circle(Pt centre, double r, std::string_view layer, const Colour& c, int lineWeight);
    void Arc(Pt centre, double r, double from, double to, std::string_view layer,
             const Colour& c, int lineWeight);
    void Line(Pt a, Pt b, std::string_view layer, const Colour& c, int lineWeight);
    void Text(Pt topLeft, double height, double rotation, std::string_view cp1251,
              std::string_view layer, const Colour& c);

    void Object(const TObj& obj, std::string_view layer);
    void Chars(const TChars& ch, std::string_view layer);
    void Name(const TNazv& name);
    void BlockEntities(const SignBlock& b);

    Colour PenColour(TColor pen) const {
        return o_.ColorByLayer ? Colour{} : Colour{Colour::Own, pen};
    }
    int ObjectLineWeight(const TObj& obj) const {
        // A pen width counts tenths of a millimetre of paper, as the classic drawing's
        // polyline widths do; 0 is the thinnest line.
        return StandardLineWeight(10.0 * std::max(obj.PenWidth, 0));
    }

    DxfWriter& w_;
    const MapState& map_;
    const DxfLayerListT& layers_;
    const DxfGroundOptions& o_;
    const double unit_;  // metres of ground per millimetre of paper

    std::unordered_map<std::int32_t, std::size_t> layerOfCode_;
    std::vector<std::string> layerBytes_;
    std::string namesLayer_ = kGroundNamesLayer;
    bool namesLayerInList_ = false;
    std::map<BlockKey, SignBlock> blocks_;
    std::unordered_map<std::int32_t, bool> codeUsesBrush_;
    Pt min_{0, 0}, max_{0, 0};
    bool any_ = false;
    std::size_t exported_ = 0;

    std::uint64_t nextHandle_ = 1;
    std::uint64_t handleSeed_ = 0;
    std::uint64_t modelRecord_ = 0, paperRecord_ = 0, blockRecordTable_ = 0;
    std::uint64_t rootDict_ = 0, groupDict_ = 0;
    std::uint64_t owner_ = 0;
    std::vector<Pt> pts_;  // reused for every object
    Workspace charsWs_;    // the view the characteristics are laid out in, one at a time
};

BlockKey GroundWriter::KeyOf(const TObj& obj) {
    BlockKey k;
    k.Code = obj.SemCode;
    auto it = codeUsesBrush_.find(obj.SemCode);
    if (it == codeUsesBrush_.end()) {
        bool uses = false;
        for (const CanvasCall& c : DrawSign(obj.SemCode, o_.ExportScale,
                                            CanvasBrush{kBrushMark, BrushStyle::Solid}))
            if (Fills(c) && c.Brush.Color == kBrushMark) uses = true;
        it = codeUsesBrush_.emplace(obj.SemCode, uses).first;
    }
    if (it->second) {
        k.UsesBrush = true;
        k.Brush = obj.BrushColor;
        k.BrushStyle = obj.BrushStyle;
    }
    return k;
}

void GroundWriter::Survey() {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        layerBytes_.push_back(DxfText(layers_[i].LayerName));
        for (std::int32_t code : layers_[i].Codes) layerOfCode_.emplace(code, i);
        if (layerBytes_.back() == namesLayer_) namesLayerInList_ = true;
    }
    auto extend = [&](Pt p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (!any_) min_ = max_ = p, any_ = true;
        min_.x = std::min(min_.x, p.x), min_.y = std::min(min_.y, p.y);
        max_.x = std::max(max_.x, p.x), max_.y = std::max(max_.y, p.y);
    };
    std::uint64_t entities = 0;
    for (const auto& o : map_.ObjectList) {
        if (o->Vertices.empty() || !LayerOf(o->SemCode)) continue;
        ++exported_;
        entities += 3;  // an area's outline and its two hatches at most
        for (const TXY& p : o->Vertices) extend(Cad(p));
        // A characteristic: a text a value and a line or frame between them at most.
        for (const TChars& ch : o->Chars)
            entities += 2 * static_cast<std::uint64_t>(charCount(ch.CharText)) + 4;
        if (o->Kind == KindPoint && o->Figure != FigureCircle && o->Figure != FigureArc) {
            const BlockKey k = KeyOf(*o);
            if (!blocks_.count(k)) {
                SignBlock b;
                b.Name = "ZNAK_" + std::to_string(k.Code);
                if (k.UsesBrush)
                    b.Name += "_" + Hex(k.Brush) + "_" + std::to_string(k.BrushStyle);
                b.Calls = DrawSign(k.Code, o_.ExportScale,
                                   CanvasBrush{k.UsesBrush ? k.Brush : kBrushMark,
                                               static_cast<BrushStyle>(k.UsesBrush ? k.BrushStyle : 0)});
                blocks_.emplace(k, std::move(b));
            }
        }
    }
    for (const auto& n : map_.NameList) {
        entities += static_cast<std::uint64_t>(charCount(n->ShownText())) + 1;
        for (const TXY& p : n->Points) extend(Cad(p));
    }
    // A fill: its outline and two hatches at most.
    for (const auto& [k, b] : blocks_) entities += 3 + 3 * b.Calls.size();
    // Tables, their records and the dictionaries take fewer than 100 handles of their own.
    handleSeed_ = entities + 100 + 4 * layers_.size() + 2 * blocks_.size();
}

void GroundWriter::Header() {
    G("  0", "SECTION");
    G("  2", "HEADER");
    G("  9", "$ACADVER");
    G("  1", "AC1018");
    G("  9", "$ACADMAINTVER");
    G(" 70", 0);
    // Without it a reader takes the texts for Western European and garbles every Cyrillic
    // layer name and text.
    G("  9", "$DWGCODEPAGE");
    G("  3", "ANSI_1251");
    G("  9", "$INSBASE");
    GP({0, 0});
    G("  9", "$EXTMIN");
    GP(min_);
    G("  9", "$EXTMAX");
    GP(max_);
    G("  9", "$LIMMIN");
    GN(" 10", min_.x), GN(" 20", min_.y);
    G("  9", "$LIMMAX");
    GN(" 10", max_.x), GN(" 20", max_.y);
    // The paper, in drawing units, that printing lays the drawing on: an A3 sheet turned as
    // the map is (a reader that takes it in millimetres otherwise makes a page of kilometres).
    const bool wide = max_.x - min_.x > max_.y - min_.y;
    G("  9", "$PLIMMIN");
    GN(" 10", 0), GN(" 20", 0);
    G("  9", "$PLIMMAX");
    GN(" 10", wide ? 0.42 : 0.297), GN(" 20", wide ? 0.297 : 0.42);
    G("  9", "$LTSCALE");
    GN(" 40", 1);
    G("  9", "$TEXTSTYLE");
    G("  7", "Standard");
    G("  9", "$CLAYER");
    G("  8", "0");
    G("  9", "$LUNITS");
    G(" 70", 2);
    G("  9", "$INSUNITS");  // metres
    G(" 70", 6);
    G("  9", "$MEASUREMENT");
    G(" 70", 1);
    G("  9", "$LWDISPLAY");
    G("290", 1);
    G("  9", "$HANDSEED");
    G("  5", Hex(handleSeed_));
    G("  0", "ENDSEC");
}

void GroundWriter::TableHead(const char* name, std::uint64_t handle, int count) {
    G("  0", "TABLE");
    G("  2", name);
    G("  5", Hex(handle));
    G("330", "0");
    G("100", "AcDbSymbolTable");
    G(" 70", count);
}

void GroundWriter::Tables() {
    G("  0", "SECTION");
    G("  2", "TABLES");

    // The view the drawing opens at: the whole map.
    std::uint64_t t = Next();
    TableHead("VPORT", t, 1);
    Head("VPORT", t);
    G("100", "AcDbSymbolTableRecord");
    G("100", "AcDbViewportTableRecord");
    G("  2", "*Active");
    G(" 70", 0);
    GN(" 10", 0), GN(" 20", 0), GN(" 11", 1), GN(" 21", 1);
    GN(" 12", (min_.x + max_.x) / 2), GN(" 22", (min_.y + max_.y) / 2);
    GN(" 13", 0), GN(" 23", 0), GN(" 14", 10), GN(" 24", 10), GN(" 15", 10), GN(" 25", 10);
    GN(" 16", 0), GN(" 26", 0), GN(" 36", 1), GN(" 17", 0), GN(" 27", 0), GN(" 37", 0);
    GN(" 40", std::max({max_.y - min_.y, (max_.x - min_.x) / 1.5, 1.0}) * 1.1);
    GN(" 41", 1.5), GN(" 42", 50), GN(" 43", 0), GN(" 44", 0), GN(" 50", 0), GN(" 51", 0);
    G(" 71", 0), G(" 72", 1000), G(" 73", 1), G(" 74", 3), G(" 75", 0), G(" 76", 0);
    G(" 77", 0), G(" 78", 0);
    TableEnd();

    t = Next();
    TableHead("LTYPE", t, 3 + static_cast<int>(LineTypes().size()));
    auto ltype = [&](const char* name, const char* description, const std::vector<double>& mm) {
        Head("LTYPE", t);
        G("100", "AcDbSymbolTableRecord");
        G("100", "AcDbLinetypeTableRecord");
        G("  2", name);
        G(" 70", 0);
        G("  3", description);
        G(" 72", 65);
        G(" 73", static_cast<int>(mm.size()));
        double total = 0;
        for (double e : mm) total += std::abs(e) * unit_;
        GN(" 40", total);
        for (double e : mm) {
            GN(" 49", e * unit_);
            G(" 74", 0);
        }
    };
    ltype("ByBlock", "", {});
    ltype("ByLayer", "", {});
    ltype("Continuous", "Solid line", {});
    for (const auto& lt : LineTypes()) ltype(lt.Name, lt.Description, lt.Mm);
    TableEnd();

    t = Next();
    TableHead("LAYER", t, 1 + static_cast<int>(layers_.size()) + (namesLayerInList_ ? 0 : 1));
    auto layer = [&](std::string_view name, int colour) {
        Head("LAYER", t);
        G("100", "AcDbSymbolTableRecord");
        G("100", "AcDbLayerTableRecord");
        G("  2", name);
        G(" 70", 0);
        G(" 62", colour);
        G("  6", "Continuous");
        G("370", -3);
    };
    layer("0", 7);
    for (std::size_t i = 0; i < layers_.size(); ++i)
        layer(layerBytes_[i], LayerColorNumber(layers_[i].ColorName));
    if (!namesLayerInList_) layer(namesLayer_, 7);
    TableEnd();

    // Both styles name a TrueType font with Cyrillic letters, which every reader finds or
    // replaces by its own. The texts are in the second: LibreCAD takes a style's font from
    // the style's name, and among its own fonts "unicode" has the Cyrillic letters (under
    // "Standard" every one of them is a blank diamond).
    t = Next();
    TableHead("STYLE", t, 2);
    for (const char* name : {"Standard", kTextStyle}) {
        Head("STYLE", t);
        G("100", "AcDbSymbolTableRecord");
        G("100", "AcDbTextStyleTableRecord");
        G("  2", name);
        G(" 70", 0);
        GN(" 40", 0), GN(" 41", 1), GN(" 50", 0);
        G(" 71", 0);
        GN(" 42", 2.5);
        G("  3", "arial.ttf");
        G("  4", "");
    }
    TableEnd();

    for (const char* name : {"VIEW", "UCS"}) {
        TableHead(name, Next(), 0);
        TableEnd();
    }

    t = Next();
    TableHead("APPID", t, 1);
    Head("APPID", t);
    G("100", "AcDbSymbolTableRecord");
    G("100", "AcDbRegAppTableRecord");
    G("  2", "ACAD");
    G(" 70", 0);
    TableEnd();

    t = Next();
    TableHead("DIMSTYLE", t, 1);
    G("100", "AcDbDimStyleTable");
    G(" 71", 0);
    G("  0", "DIMSTYLE");
    G("105", Hex(Next()));
    G("330", Hex(t));
    G("100", "AcDbSymbolTableRecord");
    G("100", "AcDbDimStyleTableRecord");
    G("  2", "Standard");
    G(" 70", 0);
    TableEnd();

    blockRecordTable_ = Next();
    TableHead("BLOCK_RECORD", blockRecordTable_, 2 + static_cast<int>(blocks_.size()));
    auto record = [&](std::uint64_t h, std::string_view name) {
        Head("BLOCK_RECORD", blockRecordTable_, h);
        G("100", "AcDbSymbolTableRecord");
        G("100", "AcDbBlockTableRecord");
        G("  2", name);
        G(" 70", 0);  // insertion units: those of the drawing
        G("280", 1);  // explodable
        G("281", 0);  // scaled freely
    };
    modelRecord_ = Next();
    record(modelRecord_, "*Model_Space");
    paperRecord_ = Next();
    record(paperRecord_, "*Paper_Space");
    for (auto& [k, b] : blocks_) {
        b.Record = Next();
        record(b.Record, b.Name);
    }
    TableEnd();
    G("  0", "ENDSEC");
}

void GroundWriter::Blocks() {
    G("  0", "SECTION");
    G("  2", "BLOCKS");
    auto block = [&](std::uint64_t record, std::string_view name, bool paper,
                     const SignBlock* sign) {
        Head("BLOCK", record);
        G("100", "AcDbEntity");
        if (paper) G(" 67", 1);
        G("  8", "0");
        G("100", "AcDbBlockBegin");
        G("  2", name);
        G(" 70", 0);
        GP({0, 0});
        G("  3", name);
        G("  1", "");
        if (sign) {
            owner_ = record;
            BlockEntities(*sign);
        }
        Head("ENDBLK", record);
        G("100", "AcDbEntity");
        if (paper) G(" 67", 1);
        G("  8", "0");
        G("100", "AcDbBlockEnd");
    };
    block(modelRecord_, "*Model_Space", false, nullptr);
    block(paperRecord_, "*Paper_Space", true, nullptr);
    for (const auto& [k, b] : blocks_) block(b.Record, b.Name, false, &b);
    G("  0", "ENDSEC");
}

void GroundWriter::BlockEntities(const SignBlock& b) {
    // Block units are millimetres of paper, y upward.
    auto at = [](CanvasPoint p) { return Pt{p.x / kBlockPerMm, -p.y / kBlockPerMm}; };
    auto penColour = [](const CanvasCall& c) {
        return c.Pen.Color == kPenMark ? Colour{Colour::ByBlock, 0} : Colour{Colour::Own, c.Pen.Color};
    };
    auto weight = [](const CanvasCall& c) { return StandardLineWeight(c.Pen.Width * 100 / kBlockPerMm); };
    auto fillColour = [](const CanvasCall& c) {
        // A sign drawn for a code whose fill does not take the object's brush never meets
        // the mark colour; if it does, black is the paper sign's fill.
        return c.Brush.Color == kBrushMark ? TColor{0} : c.Brush.Color;
    };
    const double spacing = kHatchSpacingMm;
    std::vector<Pt> pts;
    for (const CanvasCall& c : b.Calls) {
        const bool outline = c.Pen.Style != PenStyle::Clear;
        switch (c.Op) {
            case CanvasOp::Line:
                Line(at(c.Points[0]), at(c.Points[1]), "0", penColour(c), weight(c));
                break;
            case CanvasOp::Polyline:
            case CanvasOp::Polygon:
            case CanvasOp::Rectangle: {
                pts.clear();
                if (c.Op == CanvasOp::Rectangle) {
                    const CanvasPoint a = c.Points[0], e = c.Points[1];
                    for (CanvasPoint p : {a, CanvasPoint{e.x, a.y}, e, CanvasPoint{a.x, e.y}})
                        pts.push_back(at(p));
                } else {
                    for (CanvasPoint p : c.Points) pts.push_back(at(p));
                }
                const bool closed = c.Op != CanvasOp::Polyline;
                if (closed && Fills(c) && pts.size() >= 3)
                    if (const auto look = HatchOf(static_cast<std::uint8_t>(c.Brush.Style)))
                        Hatch(pts, "0", fillColour(c), *look, spacing);
                if (outline && pts.size() >= 2)
                    Polyline(pts, closed, "0", penColour(c), weight(c), nullptr);
                break;
            }
            case CanvasOp::Ellipse:
            case CanvasOp::Arc: {
                const CanvasPoint a = c.Points[0], e = c.Points[1];
                const Pt mid{(a.x + e.x) / 2.0 / kBlockPerMm, -(a.y + e.y) / 2.0 / kBlockPerMm};
                const double r = std::abs(e.x - a.x) / 2.0 / kBlockPerMm;
                if (!(r > 0)) break;
                if (c.Op == CanvasOp::Ellipse) {
                    if (Fills(c))
                        if (const auto look = HatchOf(static_cast<std::uint8_t>(c.Brush.Style)))
                            CircleHatch(mid, r, "0", fillColour(c), *look, spacing);
                    if (outline) Circle(mid, r, "0", penColour(c), weight(c));
                    break;
                }
                const CanvasPoint s = c.Points[2], f = c.Points[3];
                const double cx = (a.x + e.x) / 2.0, cy = (a.y + e.y) / 2.0;
                if (s == f) {
                    Circle(mid, r, "0", penColour(c), weight(c));
                } else {
                    // Counter-clockwise on the paper is counter-clockwise in the block too.
                    Arc(mid, r, DegreesOf(s.x - cx, cy - s.y), DegreesOf(f.x - cx, cy - f.y), "0",
                        penColour(c), weight(c));
                }
                break;
            }
            default: break;  // the paper signs set no pixels and write no text
        }
    }
}

void GroundWriter::Polyline(std::span<const Pt> pts, bool closed, std::string_view layer,
                            const Colour& c, int lineWeight, const char* lineType) {
    EntityHead("LWPOLYLINE", layer, c, lineWeight, lineType);
    G("100", "AcDbPolyline");
    G(" 90", static_cast<int>(pts.size()));
    G(" 70", closed ? 1 : 0);
    for (const Pt& p : pts) GN(" 10", p.x), GN(" 20", p.y);
}

void GroundWriter::HatchTail(const HatchLook& look, double spacing) {
    G(" 75", 0);  // odd parity: a ring inside another is a hole
    G(" 76", 1);  // a standard pattern
    if (!look.Solid) {
        GN(" 52", look.Angle - kPatternAngle);
        GN(" 41", spacing / kPatternSpacing);
        G(" 77", 0);
        G(" 78", 1);
        const double a = look.Angle * kPi / 180;
        GN(" 53", look.Angle);
        GN(" 43", 0), GN(" 44", 0);
        GN(" 45", -std::sin(a) * spacing), GN(" 46", std::cos(a) * spacing);
        G(" 79", 0);
    }
    G(" 98", 0);
}

void GroundWriter::Hatch(std::span<const Pt> ring, std::string_view layer, TColor colour,
                         const HatchLook& brush, double spacing) {
    EachHatch(brush, [&](const HatchLook& look) { OneHatch(ring, layer, colour, look, spacing); });
}

void GroundWriter::OneHatch(std::span<const Pt> ring, std::string_view layer, TColor colour,
                            const HatchLook& look, double spacing) {
    EntityHead("HATCH", layer, Colour{Colour::Own, colour});
    G("100", "AcDbHatch");
    GP({0, 0});
    GN("210", 0), GN("220", 0), GN("230", 1);
    G("  2", PatternName(look));
    G(" 70", look.Solid ? 1 : 0);
    G(" 71", 0);
    G(" 91", 1);
    G(" 92", 3);  // an outer polyline path
    G(" 72", 0);
    G(" 73", 1);
    G(" 93", static_cast<int>(ring.size()));
    for (const Pt& p : ring) GN(" 10", p.x), GN(" 20", p.y);
    G(" 97", 0);
    HatchTail(look, spacing);
}

void GroundWriter::CircleHatch(Pt centre, double r, std::string_view layer, TColor colour,
                               const HatchLook& brush, double spacing) {
    EachHatch(brush, [&](const HatchLook& look) {
        OneCircleHatch(centre, r, layer, colour, look, spacing);
    });
}

void GroundWriter::OneCircleHatch(Pt centre, double r, std::string_view layer, TColor colour,
                                  const HatchLook& look, double spacing) {
    EntityHead("HATCH", layer, Colour{Colour::Own, colour});
    G("100", "AcDbHatch");
    GP({0, 0});
    GN("210", 0), GN("220", 0), GN("230", 1);
    G("  2", PatternName(look));
    G(" 70", look.Solid ? 1 : 0);
    G(" 71", 0);
    G(" 91", 1);
    G(" 92", 1);  // an outer path of edges: one full circle
    G(" 93", 1);
    G(" 72", 2);
    GN(" 10", centre.x), GN(" 20", centre.y);
    GN(" 40", r);
    GN(" 50", 0), GN(" 51", 360);
    G(" 73", 1);
    G(" 97", 0);
    HatchTail(look, spacing);
}

void GroundWriter::Circle(Pt centre, double r, std::string_view layer, const Colour& c,
                          int lineWeight) {
    EntityHead("CIRCLE", layer, c, lineWeight);
    G("100", "AcDbCircle");
    GP(centre);
    GN(" 40", r);
}

void GroundWriter::Arc(Pt centre, double r, double from, double to, std::string_view layer,
                       const Colour& c, int lineWeight) {
    EntityHead("ARC", layer, c, lineWeight);
    G("100", "AcDbCircle");
    GP(centre);
    GN(" 40", r);
    G("100", "AcDbArc");
    GN(" 50", from);
    GN(" 51", to);
}

void GroundWriter::Line(Pt a, Pt b, std::string_view layer, const Colour& c, int lineWeight) {
    EntityHead("LINE", layer, c, lineWeight);
    G("100", "AcDbLine");
    GP(a);
    GP(b, 11);
}

void GroundWriter::Text(Pt topLeft, double height, double rotation, std::string_view cp1251,
                        std::string_view layer, const Colour& c) {
    EntityHead("TEXT", layer, c);
    G("100", "AcDbText");
    GP(topLeft);
    GN(" 40", height);
    w_.Bytes("  1", cp1251);
    rotation = std::fmod(rotation, 360.0);
    if (rotation < 0) rotation += 360;
    if (rotation != 0) GN(" 50", rotation);
    G("  7", kTextStyle);
    G(" 72", 0);
    GP(topLeft, 11);
    G("100", "AcDbText");
    G(" 73", 3);  // placed by its top left corner, as the window writes it
}

void GroundWriter::Object(const TObj& obj, std::string_view layer) {
    pts_.clear();
    for (const TXY& p : obj.Vertices) pts_.push_back(Cad(p));
    const Colour pen = PenColour(obj.PenColor);
    const int weight = ObjectLineWeight(obj);
    const char* lineType = LineTypeName(obj.PenStyle);
    if ((obj.Figure == FigureCircle || obj.Figure == FigureArc) && pts_.size() >= 3) {
        const auto circle = Circumcircle(pts_[0], pts_[1], pts_[2]);
        if (!circle) return;
        const auto [centre, r] = *circle;
        if (obj.Figure == FigureCircle) {
            if (obj.IsArea())
                if (const auto look = HatchOf(obj.BrushStyle))
                    CircleHatch(centre, r, layer, obj.BrushColor, *look, kHatchSpacingMm * unit_);
            Circle(centre, r, layer, pen, weight);
        } else {
            // From the third point counter-clockwise to the first, as the classic drawing has it.
            Arc(centre, r, DegreesOf(pts_[2].x - centre.x, pts_[2].y - centre.y),
                DegreesOf(pts_[0].x - centre.x, pts_[0].y - centre.y), layer, pen, weight);
        }
        return;
    }
    if (obj.Kind == KindPoint || pts_.size() == 1) {
        if (obj.Kind != KindPoint) return;  // a line of one point has no length to draw
        const auto it = blocks_.find(KeyOf(obj));
        if (it == blocks_.end()) return;
        EntityHead("INSERT", layer, pen);
        G("100", "AcDbBlockReference");
        G("  2", it->second.Name);
        GP(pts_[0]);
        GN(" 41", unit_), GN(" 42", unit_), GN(" 43", unit_);
        return;
    }
    if (obj.IsArea()) {
        // The ring without the repeated first point: the polyline is closed by its flag.
        std::span<const Pt> ring(pts_);
        if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y)
            ring = ring.first(ring.size() - 1);
        if (ring.size() >= 3)
            if (const auto look = HatchOf(obj.BrushStyle))
                Hatch(ring, layer, obj.BrushColor, *look, kHatchSpacingMm * unit_);
        if (static_cast<PenStyle>(obj.PenStyle) != PenStyle::Clear)
            Polyline(ring, true, layer, pen, weight, lineType);
        return;
    }
    Polyline(pts_, false, layer, pen, weight, lineType);
}

void GroundWriter::Name(const TNazv& name) {
    if (name.Points.empty()) return;
    const std::string& text = name.ShownText();
    if (text.empty()) return;
    // Laid out as the window lays it, in centimetres of ground from the first point, y down.
    constexpr double kPerMetre = 100;
    const TXY origin = name.Points[0];
    TNn pts;
    for (const TXY& p : name.Points) {
        const double x = (p.Y - origin.Y) * kPerMetre, y = (origin.X - p.X) * kPerMetre;
        if (!(std::abs(x) < 1e9 && std::abs(y) < 1e9)) return;  // a name across the globe
        pts.push_back({RoundHalfEven(x), RoundHalfEven(y)});
    }
    // The font's size on paper at the export scale, lowered by the layout to fit the line.
    const double em = name.FontSize * 25.4 / 72 * unit_ * kPerMetre;
    RecordingCanvas canvas;
    canvas.SetFontName(name.FontName);
    canvas.SetFontSize(std::clamp(RoundHalfEven(em), 1, 1 << 28));
    canvas.SetBrushStyle(BrushStyle::Clear);
    if (pts.size() == 1) {
        canvas.TextOut(0, 0, text);
    } else {
        DrawTextAlong(canvas, pts, text);
    }
    const Colour colour = o_.ColorByLayer ? Colour{} : Colour{Colour::Own, name.FontColor};
    for (const CanvasCall& c : canvas.Calls(CanvasOp::Text)) {
        if (c.Font.Size <= 0) continue;
        const Pt at{origin.Y + c.Points[0].x / kPerMetre, origin.X - c.Points[0].y / kPerMetre};
        // The letters' height: that of a capital in a font of that size.
        const double height = 0.7 * c.Font.Size / kPerMetre;
        Text(at, height, c.Font.Escapement / 10.0, DxfText(c.Text), namesLayer_, colour);
    }
}

void GroundWriter::Chars(const TChars& ch, std::string_view layer) {
    // Laid out as the paper print lays it, in hundredths of a millimetre of paper from the
    // anchor, y down. The rows and columns of the layout are a unit of 2 S factor apart
    // for a font of S: the letters take a unit, as on the screen, where the unit is S.
    const double perMetre = kBlockPerMm * 1000 / o_.ExportScale;
    const double factor = kPrintFactor * kBlockPerMm / kPrintDotsPerMm;
    charsWs_.view.YMin = ch.Y1;
    charsWs_.view.XMax = ch.X1;
    charsWs_.view.ScaleDenominator = o_.ExportScale;
    RecordingCanvas canvas;
    DrawCharsScaled(canvas, charsWs_, ch, factor, perMetre);
    auto at = [&](CanvasPoint p) { return Pt{ch.Y1 + p.x / perMetre, ch.X1 - p.y / perMetre}; };
    for (const CanvasCall& c : canvas.Calls()) {
        const Colour colour =
            o_.ColorByLayer ? Colour{} : Colour{Colour::Own, c.Op == CanvasOp::Text ? c.Font.Color : c.Pen.Color};
        switch (c.Op) {
            case CanvasOp::Text:
                if (c.Font.Size > 0 && !c.Text.empty())
                    Text(at(c.Points[0]), 0.7 * RoundHalfEven(2.0 * c.Font.Size * factor) / perMetre,
                         c.Font.Escapement / 10.0, DxfText(c.Text), layer, colour);
                break;
            case CanvasOp::Line:
                Line(at(c.Points[0]), at(c.Points[1]), layer, colour, INT_MIN);
                break;
            case CanvasOp::Polyline:
            case CanvasOp::Polygon: {
                std::vector<Pt> pts;
                for (CanvasPoint p : c.Points) pts.push_back(at(p));
                if (pts.size() >= 2) Polyline(pts, c.Op == CanvasOp::Polygon, layer, colour, INT_MIN, nullptr);
                break;
            }
            default: break;
        }
    }
}

void GroundWriter::Objects() {
    G("  0", "SECTION");
    G("  2", "OBJECTS");
    rootDict_ = Next();
    groupDict_ = Next();
    Head("DICTIONARY", 0, rootDict_);
    G("100", "AcDbDictionary");
    G("281", 1);
    G("  3", "ACAD_GROUP");
    G("350", Hex(groupDict_));
    Head("DICTIONARY", rootDict_, groupDict_);
    G("100", "AcDbDictionary");
    G("281", 1);
    G("  0", "ENDSEC");
}

void GroundWriter::Write() {
    Survey();
    // Handles of the tables and blocks come first, the entities' after them.
    Header();
    Tables();
    Blocks();
    G("  0", "SECTION");
    G("  2", "ENTITIES");
    owner_ = modelRecord_;
    const std::size_t n = exported_;
    std::size_t k = 0;
    int lastShown = -1;
    for (const auto& o : map_.ObjectList) {
        if (o->Vertices.empty()) continue;
        const auto it = layerOfCode_.find(o->SemCode);
        if (it == layerOfCode_.end()) continue;
        if (o_.Progress) {
            const int percent = DxfProgressPercent(++k, n);
            if (percent % 10 == 0 && percent != lastShown) {
                o_.Progress(percent);
                lastShown = percent;
            }
        }
        Object(*o, layerBytes_[it->second]);
    }
    // The characteristics over every object, as the print lays them: a later area's fill
    // would hide them.
    for (const auto& o : map_.ObjectList) {
        if (o->Vertices.empty() || o->Chars.empty()) continue;
        const auto it = layerOfCode_.find(o->SemCode);
        if (it == layerOfCode_.end()) continue;
        for (const TChars& ch : o->Chars) Chars(ch, layerBytes_[it->second]);
    }
    for (const auto& name : map_.NameList) Name(*name);
    G("  0", "ENDSEC");
    Objects();
    G("  0", "EOF");
    w_.Flush();
}

}  // namespace

void WriteGroundDxf(DxfWriter& w, const MapState& map, const DxfLayerListT& layers,
                    const DxfGroundOptions& options) {
    GroundWriter(w, map, layers, options).Write();
}

std::string BuildGroundDxf(const MapState& map, const DxfLayerListT& layers,
                           const DxfGroundOptions& options) {
    DxfWriter w;
    WriteGroundDxf(w, map, layers, options);
    return w.Take();
}

std::string GroundPrjPath(const std::string& dxfPath) { return ChangeFileExt(dxfPath, ".prj"); }

void ExportGroundDxfFile(const MapState& map, const DxfLayerListT& layers,
                         const std::string& outPath, const std::string& prjText,
                         const DxfGroundOptions& options) {
    std::vector<FileProducer> files;
    files.push_back({outPath, [&](const FilePieceWriter& write) {
                         DxfWriter w(write);
                         WriteGroundDxf(w, map, layers, options);
                     }});
    if (!prjText.empty())
        files.push_back({GroundPrjPath(outPath),
                         [&](const FilePieceWriter& write) { write(prjText); }});
    try {
        ReplaceFilesWith(files, false);
    } catch (const std::bad_alloc&) {
        throw TravikError(kDxfNoMemory);
    }
}

}  // namespace travik
