// A small map with each kind of problem of the map check once, beside objects that are
// sound (a junction whose end lies on the road, a closed area, a point inside the bounds).
// The bounds are X 0..1000, Y 0..1000.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "model/Workspace.h"

namespace travik::test {

inline TObj& AddGroundObject(MapState& map, int number, std::uint8_t kind, int code,
                             std::initializer_list<TXY> vertices) {
    auto o = std::make_unique<TObj>();
    o->Number = number;
    o->Kind = kind;
    o->SemCode = code;
    o->Vertices = vertices;
    map.ObjectList.push_back(std::move(o));
    map.ObjectCounter = std::max(map.ObjectCounter, number);
    return *map.ObjectList.back();
}

struct ExpectedProblem {
    const char* Kind;
    int Object;
    TXY At;
};

inline void FillFaultyMap(Workspace& ws) {
    MapState& map = ws.map;
    constexpr int kRoad = 1660, kArea = 3681;
    AddGroundObject(map, 1, KindLine, kRoad, {{100, 100}, {100, 500}});
    AddGroundObject(map, 2, KindLine, kRoad, {{100, 300}, {300, 300}});      // ends on road 1
    AddGroundObject(map, 3, KindLine, kRoad, {{100.3, 400}, {300, 400}});    // 0.3 m short
    AddGroundObject(map, 4, KindLine, kRoad, {{500, 100}, {500, 200}, {500, 200}, {500, 300}});
    AddGroundObject(map, 5, KindLine, kRoad, {{600, 100}, {700, 200}, {700, 100}, {600, 200}});
    AddGroundObject(map, 6, KindArea, kArea, {{800, 100}, {800, 200}, {900, 200}, {900, 100}});
    AddGroundObject(map, 7, KindLine, kRoad, {{850, 500}, {850, 500}});
    AddGroundObject(map, 8, KindPoint, 12, {{500, 1200}});
    AddGroundObject(map, 9, KindPoint, 12, {{500, 900}});
    AddGroundObject(map, 10, KindArea, kArea,
                    {{300, 600}, {300, 700}, {400, 700}, {400, 600}, {300, 600}});
    AddGroundObject(map, 11, KindArea, kArea,
                    {{300, 600}, {300, 700}, {400, 700}, {400, 600}, {300, 600}});
    OrientationRecord& o = ws.view.Orientation;
    o.XMin = 0, o.XMax = 1000, o.YMin = 0, o.YMax = 1000;
    ws.view.XMin = 0, ws.view.XMax = 1000, ws.view.YMin = 0, ws.view.YMax = 1000;
}

// What the check finds on it with a tolerance of 1 m, in order.
inline std::vector<ExpectedProblem> FaultyMapProblems() {
    return {{"dangle", 3, {100.3, 400}},           {"duplicate-vertex", 4, {500, 200}},
            {"self-intersection", 5, {650, 150}},  {"unclosed-area", 6, {900, 100}},
            {"zero-length", 7, {850, 500}},        {"outside-bounds", 8, {500, 1200}},
            {"duplicate-object", 11, {300, 600}}};
}

// Writes the map as `base` + ".bim" and ".orm".
inline void WriteFaultyMap(const std::string& base) {
    Workspace ws;
    FillFaultyMap(ws);
    WriteMapFile(ws.map, base + ".bim");
    WriteOrientationFile(base + ".orm", ws.view.Orientation);
}

}  // namespace travik::test
