// The orientation of a raster from control points: a similarity fitted by least squares
// in a centred frame (first approximation), then stretched along X and Y separately
// (second approximation), with the residuals at the points and the record they fill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geodesy/OrientationRecord.h"
#include "geodesy/RasterTransform.h"

namespace travik {

inline constexpr int kControlPointTableSize = 10;
inline constexpr std::uint8_t kCoordRectangular = 1;
inline constexpr std::uint8_t kCoordGeographic = 2;

struct ControlPoint {
    double u = 0;  // raster column of the click
    double v = 0;  // raster row of the click, counted downward
    std::uint8_t Kind = kCoordRectangular;
    // Rectangular: X and Y in metres. Geographic: B and L in radians.
    double X = 0, Y = 0;
    // Geographic only: the number typed in the whole-degrees field of L, which chooses
    // the zone through the mean over the points.
    double LongitudeDegrees = 0;
};

// Given minus computed at one control point, metres.
struct ControlResidual {
    double dx = 0;
    double dy = 0;
};

struct OrientationFit {
    // Filled as the computation leaves it: the second approximation's stretch factors,
    // OrnState 2, CoordKind and AxialMeridian (0 for rectangular points).
    OrientationRecord Record;
    std::vector<GroundPoint> Given;  // the control points in rectangular coordinates
    std::vector<ControlResidual> First;
    std::vector<ControlResidual> Second;
    // Root mean square of the residual lengths of each approximation, metres.
    double FirstRms = 0;
    double SecondRms = 0;
};

struct OrientationOutcome {
    bool Ok = false;
    std::string Message;  // why the points were refused, when !Ok
    OrientationFit Fit;
};

// Computes the orientation from the first ten points (the first `maxPoints`, for the grid
// crosses that may fill the table further). `current` supplies every byte the
// computation does not set (padding, reserved). Refused, with a message and no record:
// no points; fewer than two distinct raster positions; ground positions all equal; points
// of both kinds; a latitude at or beyond a pole. Each stretch factor of the second
// approximation is the least-squares one along its axis, Σ(Xg − X̄)(Xc − X̄) / Σ(Xc − X̄)²,
// and 1 when the points do not spread along that axis.
OrientationOutcome ComputeOrientation(const std::vector<ControlPoint>& points,
                                      const OrientationRecord& current = {},
                                      size_t maxPoints = kControlPointTableSize);

// The operator's choice in the results dialog: the second approximation as computed, or
// the first with both stretch factors 1.0. Gives the record to store and the residuals
// the ".dor" file keeps.
struct AcceptedOrientation {
    OrientationRecord Record;
    std::vector<ControlResidual> Residuals;
};
AcceptedOrientation AcceptOrientation(const OrientationFit& fit, bool firstApproximation);

// Root mean square of the lengths of the residuals, metres.
double ResidualRms(const std::vector<ControlResidual>& residuals);
// The approximation offered first: the one whose root mean square residual is the smaller
// as shown (millimetres of paper with the sheet's scale, metres without it, two decimals);
// the first when they show the same.
bool PreferFirstApproximation(const OrientationFit& fit, int scale);

// Texts of the results dialog and of the precision window.
std::string FormatPointNumber(int number);  // right-aligned in 2 characters
std::string FormatResidual(double metres);  // two decimals, at least 4 characters
// "1  dx= 0.12  dy= -0.05"
std::string FormatResidualLine(int number, double dx, double dy);

}  // namespace travik
