// Helpers shared by the object model tests: readable printing of points, and a workspace
// whose view maps ground to pixels one to one so that objects can be written in pixels.
#pragma once

#include <initializer_list>
#include <memory>
#include <ostream>

#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

inline void PrintTo(const TGn& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const TXY& p, std::ostream* os) { *os << "[" << p.X << ", " << p.Y << "]"; }

namespace testing_support {

// Pixel (x, y) is ground X = 1000 - y, Y = x at one pixel per metre.
inline Workspace PixelWorkspace() {
    Workspace ws;
    ws.view.XMax = 1000;
    ws.view.XMin = 0;
    ws.view.YMin = 0;
    ws.view.YMax = 1000;
    ws.view.ViewScale = 1;
    return ws;
}

inline TXY Ground(int x, int y) { return {1000.0 - y, static_cast<double>(x)}; }

// Appends an object with the given kind and vertices (written as pixels) to ObjectList.
inline TObj& AddObject(Workspace& ws, std::uint8_t kind, std::initializer_list<TGn> pixels,
                       int number = -1) {
    auto obj = std::make_unique<TObj>();
    obj->Kind = kind;
    obj->Number = number >= 0 ? number : static_cast<int>(ws.map.ObjectList.size());
    for (const TGn& p : pixels) obj->Vertices.push_back(Ground(p.x, p.y));
    ws.map.ObjectList.push_back(std::move(obj));
    return *ws.map.ObjectList.back();
}

}  // namespace testing_support
}  // namespace travik
