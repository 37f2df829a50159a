/*
 * Converts angles by working on their size and putting the sign back last, and solves the plane
 * geometry in doubles. PointOnSegment builds on DirectionAngle, taking the segment's direction and
 * those from both ends to the point, then comparing rounded projections. The functions share no
 * state.
 */
#include "geodesy/Angles.h"

#include <cmath>
#include <cstdlib>

#include "geodesy/Rounding.h"

namespace travik {

double DmsToRadians(double degrees, double minutes, double seconds) {
    const long double a =
        (std::fabs(static_cast<long double>(degrees)) + minutes / 60.0L + seconds / 3600.0L) * kPi /
        180.0L;
    // Minus zero is not below zero: an angle between -1 and 0 degrees has no DMS form.
    return static_cast<double>(degrees < 0 ? -a : a);
}

Dms RadiansToDms(double radians) {
    const double a = static_cast<double>(std::fabs(static_cast<long double>(radians)) * 180.0L /
                                         static_cast<long double>(kPi));
    Dms r;
    r.Degrees = std::trunc(a);
    const double m60 = (a - r.Degrees) * 60;  // stored before the minutes come off
    r.Minutes = std::trunc(m60);
    r.Seconds = (m60 - r.Minutes) * 60;
    if (radians < 0) r.Degrees = -r.Degrees;
    return r;
}

Direction DirectionAngle(double x1, double y1, double x2, double y2) {
    Direction r;
    if (x1 == x2 && y1 == y2) return r;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    r.Distance = std::sqrt(dx * dx + dy * dy);
    const double sx = dx < 0 ? -1 : 1;
    const double sy = dy < 0 ? -1 : 1;
    // Tested first, since the other branch divides by dy.
    if (std::fabs(dy) < 0.05 * r.Distance / kSecondsPerRadian) {
        r.Angle = (1 - sx) * kPi / 2;  // within 0.05" of the x axis
    } else {
        // The arctangent spans only half a turn, so sy picks the half: from (0, 0) to (-1, -1)
        // this is 3*pi/2 - pi/4 = 5*pi/4.
        r.Angle = (2 - sy) * kPi / 2 - std::atan(dx / dy);
    }
    return r;
}

bool PointOnSegment(int x1, int y1, int x2, int y2, int px, int py) {
    const Direction s = DirectionAngle(x1, y1, x2, y2);
    if (s.Angle == kNoDirection) return false;
    const Direction a = DirectionAngle(x1, y1, px, py);
    if (a.Angle == kNoDirection) return false;
    const long long k1 = std::llabs(
        static_cast<long long>(RoundHalfEven(std::cos(std::fabs(s.Angle - a.Angle)) * a.Distance)));
    const Direction b = DirectionAngle(x2, y2, px, py);
    if (b.Angle == kNoDirection) return false;
    // This may be a full turn off, which changes neither the cosine nor the size of the sine.
    const double delta = std::fabs(s.Angle + kPi - b.Angle);
    const long long k2 =
        std::llabs(static_cast<long long>(RoundHalfEven(std::cos(delta) * b.Distance)));
    const long long h =
        std::llabs(static_cast<long long>(RoundHalfEven(std::sin(delta) * b.Distance)));
    // Past an end the two projections add up to more than the length: with length 10 and the foot
    // at 13, 13 + 3 = 16, so the point is refused.
    return std::llabs(RoundHalfEven(s.Distance) - (k1 + k2)) < 2 && h < 5;
}

}  // namespace travik
