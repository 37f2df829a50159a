// Angles between degrees-minutes-seconds and radians, and the plane geometry of the map:
// direction angle and distance between two points, and the point-on-segment test.
#pragma once

namespace travik {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kSecondsPerRadian = 206264.806247;  // rho''
inline constexpr double kNoDirection = 9999;                // direction angle of two equal points

// (|d| + m/60 + s/3600) in radians, negative only when the degrees field is below zero;
// minutes and seconds are added with whatever sign they carry.
double DmsToRadians(double degrees, double minutes, double seconds);

struct Dms {
    double Degrees = 0;  // whole, negative for a negative angle
    double Minutes = 0;  // whole, never negative
    double Seconds = 0;  // with fraction, never negative
};
Dms RadiansToDms(double radians);

struct Direction {
    double Distance = 0;
    double Angle = kNoDirection;  // radians in [0, 2*pi) from +x toward +y, or kNoDirection
};

// The plane inverse problem from (x1, y1) to (x2, y2). Equal points give kNoDirection
// and distance 0. Called per segment while drawing, so it allocates nothing.
Direction DirectionAngle(double x1, double y1, double x2, double y2);

// Whether (px, py) projects inside the segment within 2 units and lies less than 5 units
// off its line; the end points themselves are not on it.
bool PointOnSegment(int x1, int y1, int x2, int y2, int px, int py);

}  // namespace travik
