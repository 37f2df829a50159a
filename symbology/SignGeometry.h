// Geometry shared by the screen and the paper sign routines: the direction of a segment
// (u along it, r to its right on the screen), rounding to pixels and one-stroke drawing.
#pragma once

#include <cmath>
#include <cstdint>

#include "geodesy/Rounding.h"
#include "model/Obj.h"
#include "platform/Canvas.h"

namespace travik {

// A segment is left out whole when either end is off the left of the picture.
inline bool Skipped(const TGn& a, const TGn& b) { return a.x < 0 || b.x < 0; }

// Direction of one segment: the unit vector u along it and r to its right on the screen
// (screen y grows downward, so "right" is u turned a quarter clockwise on the screen).
struct Direction {
    bool defined = false;
    double length = 0;
    double ux = 0, uy = 0;
    double rx = 0, ry = 0;
};

inline Direction SegmentDirection(const TGn& a, const TGn& b) {
    Direction d;
    // Differences in 64 bits: far-off vertices are clamped to the int range.
    const double dx = static_cast<double>(static_cast<std::int64_t>(b.x) - a.x);
    const double dy = static_cast<double>(static_cast<std::int64_t>(b.y) - a.y);
    d.length = std::hypot(dx, dy);
    if (d.length == 0) return d;
    d.defined = true;
    // u = (cos t, sin t) and r = (cos(t + pi/2), sin(t + pi/2)) taken straight from the
    // differences: going through the angle would leave 1e-16 residues on axis-parallel
    // segments and tip exact halves (tick ends at 2.5 pixels) to the wrong side.
    d.ux = dx / d.length;
    d.uy = dy / d.length;
    d.rx = -d.uy;
    d.ry = d.ux;
    return d;
}

inline TGn Round(double x, double y) { return {RoundHalfEven(x), RoundHalfEven(y)}; }

inline void Stroke(Canvas& c, const TGn& from, const TGn& to) {
    c.MoveTo(from.x, from.y);
    c.LineTo(to.x, to.y);
}

}  // namespace travik
