// travik-demo: writes the bundled demo sheet (demo.bim, .orm, .nzm, .uzl, .psp) into the
// folder given on the command line. Every value comes from a fixed seed, so the build
// produces the same bytes every time.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/NodeFile.h"
#include "model/Nodes.h"
#include "model/OrientationFile.h"
#include "model/Passport.h"
#include "platform/Error.h"
#include "tools/SyntheticMap.h"

namespace travik {
namespace {

// The sheet: 2 x 2 km, Gauss-Krüger metres, zone 7.
constexpr double kXMin = 6062000, kXMax = 6064000, kYMin = 7498000, kYMax = 7500000;

// Semantic codes used on the sheet, from the ranges the drawing rules know.
constexpr int kRiverAxis = 3100, kRiverBank = 2490, kWater = 3130;
constexpr int kMainRoad = 1650, kRoad = 1660, kTrack = 1700, kRailway = 930, kBridge = 1891;
constexpr int kBlock = 741, kBuilding = 1152, kFence = 2270, kPowerLine = 2410;
constexpr int kForest = 3681, kMeadow = 3710, kShrubs = 3861, kSwamp = 3970;
constexpr int kContour[] = {2131, 2132, 2133, 2134};
constexpr int kSpotHeights[] = {12, 50, 60, 70};
constexpr int kPointSigns[] = {10, 660, 890, 1110, 3900};  // all with sign pictures

struct Builder {
    Workspace& ws;
    SeededRandom rnd{20240517};

    TObj& Add(std::uint8_t kind, int code, std::vector<TXY> v, TColor pen, int layer,
              std::uint8_t brushStyle = 1, TColor brush = 0xFFFFFF) {
        auto o = std::make_unique<TObj>();
        o->Number = ++ws.map.ObjectCounter;
        o->Kind = kind;
        o->SemCode = code;
        o->Layer = layer;
        o->PenColor = pen;
        o->BrushStyle = brushStyle;
        o->BrushColor = brush;
        if (kind == KindComposite) o->PenStyle = 5;
        o->Vertices = std::move(v);
        ws.map.ObjectList.push_back(std::move(o));
        return *ws.map.ObjectList.back();
    }

    // A wavy polyline from a to b with n vertices.
    std::vector<TXY> Wavy(TXY a, TXY b, int n, double amplitude) {
        std::vector<TXY> v;
        double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
        double nx = -dy / len, ny = dx / len;
        double phase = rnd.uniform(0, 2 * std::numbers::pi);
        for (int i = 0; i < n; ++i) {
            double t = double(i) / (n - 1);
            double off = amplitude * std::sin(phase + t * 3 * std::numbers::pi) *
                         (i == 0 || i == n - 1 ? 0 : 1);
            v.push_back({std::round((a.X + t * dx + off * nx) * 100) / 100,
                         std::round((a.Y + t * dy + off * ny) * 100) / 100});
        }
        return v;
    }

    // The line moved by (dx, dy), kept within the sheet's frame: a bank drawn beside a
    // river that swings close to the frame stops at it.
    static std::vector<TXY> Offset(const std::vector<TXY>& line, double dx, double dy) {
        std::vector<TXY> v;
        for (const TXY& p : line)
            v.push_back({std::clamp(p.X + dx, kXMin, kXMax), std::clamp(p.Y + dy, kYMin, kYMax)});
        return v;
    }

    static std::vector<TXY> Rect(double x, double y, double h, double w) {
        return {{x, y}, {x + h, y}, {x + h, y + w}, {x, y + w}, {x, y}};
    }

    std::vector<TXY> Blob(TXY c, double radius, int n) {
        std::vector<TXY> v;
        for (int i = 0; i < n; ++i) {
            double a = 2 * std::numbers::pi * i / n;
            double r = radius * rnd.uniform(0.75, 1.0);
            v.push_back({std::round((c.X + r * std::cos(a)) * 10) / 10,
                         std::round((c.Y + r * std::sin(a)) * 10) / 10});
        }
        v.push_back(v.front());
        return v;
    }
};

TChars Chars(std::uint8_t kind, const char* text, std::uint8_t placement, TXY at, TXY end) {
    TChars c;
    c.CharKind = kind;
    c.CharText = text;
    c.Placement = placement;
    c.X1 = at.X;
    c.Y1 = at.Y;
    c.X2 = end.X;
    c.Y2 = end.Y;
    c.FontName = "Arial";
    c.FontItalic = true;
    c.FontSize = 8;
    return c;
}

void BuildSheet(Workspace& ws) {
    Builder b{ws};
    const TColor blue = 0xFF0000, black = 0, brown = 0x2A2AA5, green = 0x008000;

    // The river runs from the north-west to the south-east with its two banks.
    std::vector<TXY> axis = b.Wavy({kXMax - 50, kYMin}, {kXMin + 300, kYMax}, 40, 120);
    TObj& river = b.Add(KindLine, kRiverAxis, axis, blue, 4);
    river.Width = 18;
    river.Text = "р. Сосновка";
    river.Chars.push_back(Chars(4, "18;0.6;", 1, axis[10], {axis[10].X, axis[10].Y + 60}));
    b.Add(KindLine, kRiverBank, Builder::Offset(axis, 9, 0), blue, 4);
    b.Add(KindLine, kRiverBank, Builder::Offset(axis, -9, 0), blue, 4);
    std::vector<TXY> water = Builder::Offset(axis, 9, 0);
    std::vector<TXY> south = Builder::Offset(axis, -9, 0);
    water.insert(water.end(), south.rbegin(), south.rend());
    water.push_back(water.front());
    b.Add(KindArea, kWater, water, blue, 4, 0, 0xF0C080);

    // Roads: a main road north to south crossing the river on a bridge, side roads, a
    // railway along the east edge, a track through the forest.
    std::vector<TXY> main = b.Wavy({kXMax, kYMin + 900}, {kXMin, kYMin + 1000}, 25, 30);
    b.Add(KindLine, kMainRoad, main, brown, 3).PenWidth = 2;
    b.Add(KindLine, kRoad, b.Wavy({kXMin + 1200, kYMin + 950}, {kXMin + 1500, kYMax}, 15, 40),
          brown, 3);
    b.Add(KindLine, kRoad, b.Wavy({kXMin + 1200, kYMin + 950}, {kXMin + 1700, kYMin}, 12, 30),
          brown, 3);
    b.Add(KindLine, kRailway, b.Wavy({kXMax, kYMax - 150}, {kXMin, kYMax - 250}, 10, 15), black, 3);
    b.Add(KindLine, kTrack, b.Wavy({kXMin + 100, kYMin + 100}, {kXMin + 700, kYMin + 700}, 14, 60),
          black, 3);
    b.Add(KindLine, kBridge, {{kXMin + 1560, kYMin + 955}, {kXMin + 1600, kYMin + 960}}, black, 3);
    b.Add(KindLine, kPowerLine, {{kXMax - 100, kYMin + 100}, {kXMin + 100, kYMax - 400}}, black, 7);

    // The settlement: blocks north of the river, buildings inside them, a fence.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            double x = kXMin + 1300 + i * 160, y = kYMin + 1050 + j * 170;
            TObj& block = b.Add(KindArea, kBlock, Builder::Rect(x, y, 130, 140), black, 1, 1);
            if (i == 1 && j == 0)
                block.Chars.push_back(Chars(3, "ж;", 1, {x + 60, y + 60}, {x + 60, y + 90}));
            for (int k = 0; k < 3; ++k) {
                TObj& house = b.Add(KindArea, kBuilding,
                                    Builder::Rect(x + 15 + k * 38, y + 20 + (k % 2) * 50, 22, 30),
                                    black, 1, 6, 0x808080);
                house.Figure = FigureRect;
            }
        }
    b.Add(
        KindLine, kFence,
        {{kXMin + 1290, kYMin + 1040}, {kXMin + 1790, kYMin + 1040}, {kXMin + 1790, kYMin + 1400}},
        black, 7);

    // Vegetation: a forest with its characteristic, a meadow, shrubs and a swamp.
    TObj& forest = b.Add(KindArea, kForest, b.Blob({kXMin + 450, kYMin + 450}, 330, 24), green, 6,
                         0, 0x90EE90);
    forest.Chars.push_back(
        Chars(5, "С;20;0.25;4;;", 1, {kXMin + 450, kYMin + 400}, {kXMin + 450, kYMin + 520}));
    forest.Chars.push_back(
        Chars(6, "20;0.2;Б;12;;3;", 2, {kXMin + 380, kYMin + 470}, {kXMin + 330, kYMin + 560}));
    b.Add(KindArea, kMeadow, b.Blob({kXMax - 400, kYMin + 1500}, 220, 16), green, 6, 1);
    b.Add(KindLine, kShrubs, b.Wavy({kXMax - 600, kYMin + 200}, {kXMax - 300, kYMin + 500}, 8, 20),
          green, 6);
    TObj& swamp =
        b.Add(KindArea, kSwamp, b.Blob({kXMin + 250, kYMax - 350}, 150, 14), blue, 6, 2, 0xFF8080);
    swamp.Chars.push_back(
        Chars(1, "0.8;", 1, {kXMin + 250, kYMax - 350}, {kXMin + 250, kYMax - 310}));
    // A composite area made of the meadow's neighbourhood.
    b.Add(KindComposite, kMeadow, b.Blob({kXMax - 250, kYMax - 300}, 120, 10), green, 6, 3,
          0x40C040);

    // Relief: contour lines around a hill in the north-east, the elevation on every fifth.
    for (int i = 0; i < 8; ++i) {
        TXY c{kXMax - 550, kYMax - 650};
        double r = 80 + i * 55;
        std::vector<TXY> v;
        for (int k = 0; k <= 36; ++k) {
            double a = 2 * std::numbers::pi * k / 36;
            v.push_back(
                {std::round((c.X + r * std::cos(a) * (1 + 0.1 * std::sin(3 * a))) * 10) / 10,
                 std::round((c.Y + r * 1.2 * std::sin(a)) * 10) / 10});
        }
        v.back() = v.front();
        int code = kContour[i % 5 == 0 ? 0 : i % 4];
        TObj& line = b.Add(KindLine, code, v, brown, 5);
        line.Elevation = 205 - 2.5 * i;
    }
    // Elevation points with their marks as characteristics.
    TXY spots[] = {{kXMax - 550, kYMax - 650},
                   {kXMin + 700, kYMin + 300},
                   {kXMin + 1650, kYMin + 1700},
                   {kXMax - 150, kYMin + 1200}};
    const char* marks[] = {"207.4;", "168.2;", "171.9;", "182.0;"};
    for (int i = 0; i < 4; ++i) {
        TObj& p = b.Add(KindPoint, kSpotHeights[i], {spots[i]}, black, 5);
        p.Chars.push_back(Chars(1, marks[i], 1, spots[i], {spots[i].X, spots[i].Y + 48}));
    }
    // Point signs: several vertices are several signs.
    for (int i = 0; i < 5; ++i) {
        std::vector<TXY> v;
        for (int k = 0; k < 1 + i % 3; ++k)
            v.push_back({std::round(b.rnd.uniform(kXMin + 100, kXMax - 100)),
                         std::round(b.rnd.uniform(kYMin + 100, kYMax - 100))});
        b.Add(KindPoint, kPointSigns[i], v, black, 2);
    }
    // A kind 2 characteristic on the main road: its width and cover.
    ws.map.ObjectList[4]->Chars.push_back(Chars(2, "7;А;", 2, main[8], {main[10].X, main[10].Y}));

    // Figures: a water tower's circle, the arc of a dam, a rectangular yard.
    b.Add(
         KindLine, kFence,
         {{kXMin + 1900, kYMin + 1500}, {kXMin + 1880, kYMin + 1520}, {kXMin + 1860, kYMin + 1500}},
         black, 1)
        .Figure = FigureCircle;
    b.Add(KindLine, kFence,
          {{kXMin + 800, kYMin + 1300}, {kXMin + 860, kYMin + 1360}, {kXMin + 800, kYMin + 1420}},
          black, 4)
        .Figure = FigureArc;
    b.Add(KindArea, kBlock, Builder::Rect(kXMin + 1100, kYMin + 1600, 60, 90), black, 1, 1).Figure =
        FigureRect;

    // Nodes at the road junction and the road ends, the roads tied to them.
    TUzel& junction = AddNode(ws.map, kXMin + 1200, kYMin + 950);
    for (size_t i : {5u, 6u}) {
        ws.map.ObjectList[i]->Vertices.front() = {junction.X, junction.Y};
        ws.map.ObjectList[i]->StartNode = junction.Number;
    }
    TUzel& north = AddNode(ws.map, main.front().X, main.front().Y);
    ws.map.ObjectList[4]->StartNode = north.Number;
    TUzel& south2 = AddNode(ws.map, main.back().X, main.back().Y);
    ws.map.ObjectList[4]->EndNode = south2.Number;

    // Names along the river (a curve), the settlement, the forest and the hill.
    auto name = [&](const char* oldName, const char* newName, std::vector<TXY> pts, int layer,
                    int size, bool italic) {
        auto n = std::make_unique<TNazv>();
        n->OldName = oldName;
        n->NewName = newName;
        n->Points = std::move(pts);
        n->FontName = "Times New Roman";
        n->FontItalic = italic;
        n->FontSize = static_cast<std::uint8_t>(size);
        n->FontColor = layer == 4 ? blue : black;
        n->NameLayer = layer;
        ws.map.NameList.push_back(std::move(n));
    };
    name("Сосновка", "", {axis[22], axis[24], axis[26], axis[28]}, 4, 12, true);
    name("Березовка", "Берёзовка", {{kXMin + 1750, kYMin + 1100}, {kXMin + 1750, kYMin + 1400}}, 1,
         14, false);
    name("ур. Сухой Бор", "",
         {{kXMin + 500, kYMin + 250}, {kXMin + 520, kYMin + 450}, {kXMin + 480, kYMin + 650}}, 6,
         10, true);
    name("г. Лысая", "", {{kXMax - 480, kYMax - 700}, {kXMax - 480, kYMax - 560}}, 5, 9, false);

    ws.view.XMin = kXMin;
    ws.view.XMax = kXMax;
    ws.view.YMin = kYMin;
    ws.view.YMax = kYMax;
    OrientationRecord& rec = ws.view.Orientation;
    rec = OrientationRecord{};
    rec.XMax = kXMax;
    rec.XMin = kXMin;
    rec.YMax = kYMax;
    rec.YMin = kYMin;
    rec.PixelSize = 0.5;  // a scan of 4000 x 4000 pixels
    rec.MeanX = (kXMax + kXMin) / 2;
    rec.MeanY = (kYMax + kYMin) / 2;
    rec.MeanU = 2000;
    rec.MeanV = -2000;
    rec.CorrA = 0;  // no turn: the scan is north-up
    rec.CoordKind = 1;
    rec.OrnState = 2;
    rec.StretchX = 1;
    rec.StretchY = 1;
    ws.view.CoordKind = 1;
}

}  // namespace
}  // namespace travik

int main(int argc, char** argv) {
    using namespace travik;
    if (argc != 2) {
        std::fprintf(stderr, "usage: travik-demo OUTPUT_DIR\n");
        return 2;
    }
    try {
        Workspace ws;
        BuildSheet(ws);
        const std::string base = std::string(argv[1]) + "/demo";
        WriteOrientationFile(base + ".orm", ws.view.Orientation);
        WriteMapFile(ws.map, base + ".bim");
        WriteNamesFile(ws.map, base + ".nzm");
        WriteNodeFile(ws.map, base + ".uzl");
        TPassport p = DefaultPassport();
        p.Entries[0] = "N-37-42-Г-г-4";  // the 1:10 000 sheet that holds the demo area
        p.Entries[1] = "Прямоугольная 1942 г.";
        p.Entries[2] = "Топографическая карта 1:10000, издание 1987 г.";
        p.Entries[3] = "01.03.2024";
        p.Entries[4] = "15.03.2024";
        p.Entries[5] = "Иванова А. П.";
        p.Entries[6] = "Петров С. В.";
        p.Entries[7] = "Соответствует";
        p.Entries[10] = "1:10000";
        WritePassportFile(base + ".psp", p);
    } catch (const TravikError& e) {
        std::fprintf(stderr, "travik-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
