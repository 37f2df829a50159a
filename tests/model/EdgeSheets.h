// Two adjacent sheets whose roads and contours meet 0.3 m apart at their common frame
// (Y = 2000): sheet "a" west of it, sheet "b" east. Texts are "<sheet>:<piece>".
//   road      a: (500, 1100) .. (500, 1999.85)   b: (500, 2900) .. (500, 2000.15), drawn
//             from the far end toward the frame
//   contour   a: 2131 at 100 m                   b: 2131 at 100 m
//   track/road a: a track (1700) ending at the frame, b: a road (1660) going on from it
//   contours  a: 2131 at 110 m                   b: 2131 at 115 m (one code, not one line)
//   a road of sheet a well inside its frame.
#pragma once

#include <memory>
#include <string>

#include "model/MapFile.h"
#include "model/NamesFile.h"
#include "model/OrientationFile.h"

namespace travik::test {

inline void WriteEdgeSheet(const std::string& base, bool east) {
    OrientationRecord rec;
    rec.XMin = 0, rec.XMax = 1000;
    rec.YMin = east ? 2000 : 1000, rec.YMax = east ? 3000 : 2000;
    rec.CoordKind = 1;
    WriteOrientationFile(base + ".orm", rec);
    MapState map;
    const std::string tag = east ? "b" : "a";
    auto add = [&](const std::string& piece, int code, double elevation, TDn v) {
        auto o = std::make_unique<TObj>();
        o->Number = static_cast<int>(map.ObjectList.size());
        o->Kind = KindLine;
        o->SemCode = code;
        o->Elevation = elevation;
        o->Text = tag + ":" + piece;
        o->Vertices = std::move(v);
        map.ObjectList.push_back(std::move(o));
    };
    if (!east) {
        add("road", 1660, 0, {{500, 1100}, {500, 1500}, {500, 1999.85}});
        add("contour", 2131, 100, {{300, 1200}, {300, 1999.85}});
        add("inner", 1660, 0, {{100, 1100}, {100, 1500}});
        add("track", 1700, 0, {{700, 1500}, {700, 1999.85}});
        add("contour110", 2131, 110, {{900, 1300}, {900, 1999.85}});
    } else {
        add("road", 1660, 0, {{500, 2900}, {500, 2500}, {500, 2000.15}});
        add("contour", 2131, 100, {{300, 2000.15}, {300, 2800}});
        add("road2", 1660, 0, {{700, 2000.15}, {700, 2600}});
        add("contour115", 2131, 115, {{900, 2000.15}, {900, 2700}});
    }
    map.ObjectCounter = static_cast<int>(map.ObjectList.size()) - 1;
    WriteMapFile(map, base + ".bim");
    WriteNamesFile(map, base + ".nzm");
}

}  // namespace travik::test
