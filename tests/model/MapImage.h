// The whole of an open map as plain values (objects with their characteristics, names,
// nodes, the two counters), to compare one state of a map with another; and a small map
// with something of every kind to edit.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "model/Workspace.h"

namespace travik::testing_support {

struct MapImage {
    std::vector<TObj> Objects;
    std::vector<TNazv> Names;
    std::vector<TUzel> Nodes;
    std::int32_t ObjectCounter = 0, NodeCount = 0;
    bool operator==(const MapImage&) const = default;
};

inline MapImage ImageOf(const MapState& map) {
    MapImage m;
    for (const auto& o : map.ObjectList) m.Objects.push_back(*o);
    for (const auto& n : map.NameList) m.Names.push_back(*n);
    for (const auto& u : map.NodeList) m.Nodes.push_back(*u);
    m.ObjectCounter = map.ObjectCounter;
    m.NodeCount = map.NodeCount;
    return m;
}

// Says where two images part, which is what a failing comparison needs to show.
inline void PrintTo(const MapImage& m, std::ostream* os) {
    *os << "{" << m.Objects.size() << " objects:";
    for (const TObj& o : m.Objects) {
        *os << " #" << o.Number << "(k" << int(o.Kind) << " v" << o.Vertices.size() << " c"
            << o.Chars.size();
        if (!o.Vertices.empty()) *os << " " << o.Vertices.front().X << "," << o.Vertices.front().Y;
        *os << ")";
    }
    *os << "; names:";
    for (const TNazv& n : m.Names) *os << " '" << n.ShownText() << "'/" << n.Points.size();
    *os << "; nodes:";
    for (const TUzel& u : m.Nodes) *os << " " << u.Number << "@" << u.X << "," << u.Y;
    *os << "; counters " << m.ObjectCounter << "/" << m.NodeCount << "}";
}

inline TObj MakeObject(std::int32_t number, std::uint8_t kind, std::vector<TXY> vertices) {
    TObj o;
    o.Number = number;
    o.Kind = kind;
    o.SemCode = 100 + number;
    o.Layer = number % 3;
    o.PenColor = 0x0000ff;
    o.Vertices = std::move(vertices);
    return o;
}

// Four objects (a line tied to nodes 0 and 1, an area with a characteristic, a point with
// a text, a line ending on node 1), two names and two nodes.
inline void FillSmallMap(MapState& map) {
    map.ObjectList.clear();
    map.NameList.clear();
    map.NodeList.clear();
    TObj road = MakeObject(0, KindLine, {{100, 100}, {150, 120}, {200, 100}});
    road.StartNode = 0;
    road.EndNode = 1;
    TObj lake = MakeObject(1, KindArea, {{300, 300}, {300, 400}, {400, 400}, {300, 300}});
    TChars depth;
    depth.CharKind = 1;
    depth.CharText = "12;";
    depth.Placement = 1;
    depth.X1 = 350;
    depth.Y1 = 350;
    depth.FontName = "Arial";
    depth.FontSize = 8;
    lake.Chars.push_back(depth);
    TObj well = MakeObject(2, KindPoint, {{500, 500}});
    well.Text = "колодец";
    TObj path = MakeObject(3, KindLine, {{250, 50}, {200, 100}});
    path.EndNode = 1;
    for (TObj* o : {&road, &lake, &well, &path}) map.ObjectList.push_back(std::make_unique<TObj>(*o));
    for (const char* text : {"Ивановка", "р. Сосна"}) {
        auto n = std::make_unique<TNazv>();
        n->OldName = text;
        n->Points = {{600, 600}, {600, 700}};
        n->FontName = "Times";
        n->FontSize = 10;
        n->NameLayer = 1;
        map.NameList.push_back(std::move(n));
    }
    for (int i = 0; i < 2; ++i) {
        auto u = std::make_unique<TUzel>();
        u->Number = i;
        u->X = i == 0 ? 100 : 200;
        u->Y = 100;
        map.NodeList.push_back(std::move(u));
    }
    map.ObjectCounter = 3;
    map.NodeCount = 2;
}

}  // namespace travik::testing_support
