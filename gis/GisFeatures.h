// What one map object or name becomes in a GIS layer: which layer takes it, its outline in
// ground coordinates (figures as polylines, areas closed) and its attribute values.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Nazv.h"
#include "model/Obj.h"

namespace travik {

enum class GisLayer { Points, Lines, Areas, Names };

// Kind 1 to points; kinds 3 and 5 to areas; every other kind to lines.
GisLayer LayerOfObject(const TObj& obj);

// The largest distance a chord of a circle or an arc of a figure keeps from the curve.
inline constexpr double kFigureChordError = 0.005;  // metres
// The most points one figure is written with, whatever its radius.
inline constexpr int kFigureMaxPoints = 1 << 16;

// The curve of a circle (Figure 1) or an arc (Figure 2) through the first three vertices,
// as a polyline that passes through all three: the circle runs from vertex 0 through 1 and
// 2 back to vertex 0, the arc from vertex 0 through 1 to 2. Empty when the object is no
// figure, has fewer than three vertices, or its three points lie on one line.
std::vector<TXY> FigurePolyline(const TObj& obj);

// The vertices written for a line or an area: the figure's polyline when it has one, else
// the vertices (a figure's first three); an area ends on its first vertex, a line of one
// vertex repeats it so that it stays a line.
std::vector<TXY> ObjectOutline(const TObj& obj);

// "#RRGGBB" of a colour stored as 0x00BBGGRR.
std::string ColourText(TColor colour);

// The elevation a code carries: the elevation field of a contour (codes 2130 to 2134), the
// number of the elevation characteristic of an elevation point (codes 12, 50, 60, 70) when
// it reads as one; none for any other code.
std::optional<double> ObjectElevation(const TObj& obj);

// The texts of the object's characteristics as stored, separated by " | ".
std::string CharsText(const TObj& obj);

// The direction from the name's first placement point to its second in degrees,
// counter-clockwise from east, 0 to 360 with one decimal; 0 for fewer than two points or two
// equal ones.
double NameRotation(const TNazv& name);

// The height the name's letters take on the ground, in metres: the window spreads the
// letters along the name's points, one step of the line's length over the number of letters
// and one apart, and no letter grows taller than its step. 0 for fewer than two points.
double NameLetterSize(const TNazv& name);

}  // namespace travik
