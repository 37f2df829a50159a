// Small adjacent sheets written as whole maps (".orm", ".bim", ".nzm") for the join tests.
#pragma once

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/OrientationFile.h"
#include "platform/BinaryIO.h"

namespace travik::test {

struct SheetSpec {
    double North = 0, South = 0, East = 0, West = 0;
    double AxialMeridian = 0;
    std::uint8_t CoordKind = 1;
    std::initializer_list<int> Numbers;  // one line object per number
    std::initializer_list<const char*> Names;
    bool WithMap = true;
    bool WithNames = true;
};

// Writes the sheet's files as `base` + ".orm" / ".bim" / ".nzm". Objects carry texts
// "<base tag>:<number>" so the tests can follow them; the line runs inside the bounds.
inline void WriteSheet(const std::string& base, const std::string& tag, const SheetSpec& s) {
    OrientationRecord rec;
    rec.XMax = s.North;
    rec.XMin = s.South;
    rec.YMax = s.East;
    rec.YMin = s.West;
    rec.AxialMeridian = s.AxialMeridian;
    rec.CoordKind = s.CoordKind;
    rec.PixelSize = 0.5 + s.West / 1e6;  // tells the records apart
    WriteOrientationFile(base + ".orm", rec);
    MapState map;
    int largest = -1;
    for (int n : s.Numbers) {
        auto o = std::make_unique<TObj>();
        o->Number = n;
        o->Kind = KindLine;
        o->Text = tag + ":" + std::to_string(n);
        o->Vertices = {{s.South + 1, s.West + 1}, {s.North - 1, s.East - 1}};
        map.ObjectList.push_back(std::move(o));
        largest = std::max(largest, n);
    }
    map.ObjectCounter = largest;
    if (s.WithMap) WriteMapFile(map, base + ".bim");
    for (const char* text : s.Names) {
        auto n = std::make_unique<TNazv>();
        n->OldName = text;
        n->FontName = "Arial";
        n->FontSize = 8;
        n->Points = {{s.South + 5, s.West + 5}};
        map.NameList.push_back(std::move(n));
    }
    if (s.WithNames) WriteNamesFile(map, base + ".nzm");
}

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace travik::test
