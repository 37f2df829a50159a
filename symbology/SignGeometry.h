// Geometry shared by the screen and the paper sign routines: the direction of a segment
// (u along it, r to its right on the screen), rounding to pixels and one-stroke drawing.
#pragma once

#include <algorithm>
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

// The stretch of a segment, as distances from its start, that passes within `margin` of
// the pixels `area` holds: a mark standing elsewhere along it cannot show, so a walk of
// marks goes over this stretch only. A vertex far off the picture then costs nothing more
// than one on it. Empty (From > To) when the segment stays farther away.
struct ShownStretch {
    double From = 0, To = -1;
    bool Empty() const { return !(From <= To); }
};

inline ShownStretch StretchShown(double ax, double ay, double ux, double uy, double length,
                                 const PixelArea& area, double margin) {
    ShownStretch s{0, length};
    if (area == PixelArea{}) return s;
    const auto clip = [&](double p, double u, double lo, double hi) {
        if (u == 0) {
            if (p < lo || p > hi) s = {};
            return;
        }
        double t1 = (lo - p) / u, t2 = (hi - p) / u;
        if (t1 > t2) std::swap(t1, t2);
        s.From = std::max(s.From, t1);
        s.To = std::min(s.To, t2);
    };
    clip(ax, ux, area.Left - margin, area.Right + margin);
    clip(ay, uy, area.Top - margin, area.Bottom + margin);
    if (s.Empty()) s = {};
    return s;
}

inline ShownStretch StretchShown(const TGn& a, const Direction& d, const PixelArea& area,
                                 double margin) {
    return StretchShown(a.x, a.y, d.ux, d.uy, d.length, area, margin);
}

// The first k >= 0 whose mark at first + k * step may stand in the stretch (one early at
// most: the walks test the stretch's end themselves).
inline std::int64_t FirstMarkShown(const ShownStretch& s, double first, double step) {
    if (!(s.From > first) || !(step > 0)) return 0;
    return static_cast<std::int64_t>(std::floor((s.From - first) / step));
}

inline TGn Round(double x, double y) { return {RoundHalfEven(x), RoundHalfEven(y)}; }

inline void Stroke(Canvas& c, const TGn& from, const TGn& to) {
    c.MoveTo(from.x, from.y);
    c.LineTo(to.x, to.y);
}

}  // namespace travik
