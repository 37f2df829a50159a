// Helpers shared by the object model tests: readable printing of points and a workspace
// with a simple view.
#pragma once

#include <ostream>

#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

inline void PrintTo(const TGn& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const TXY& p, std::ostream* os) { *os << "[" << p.X << ", " << p.Y << "]"; }

}  // namespace travik
