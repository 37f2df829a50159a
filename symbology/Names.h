// Map names on the screen and on paper: a text written once along two points, or letter by
// letter along the smooth curve through more points, each turned to its direction.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "model/Nazv.h"
#include "model/Obj.h"

namespace travik {

class Canvas;
struct Workspace;

// The clockwise screen angle of the pixel vector (dx, dy), y downward, in whole degrees;
// 0 for any level vector, leftward included, so a name is never written upside down.
int TextAngle(double dx, double dy);

// Writes text with its top-left corner at (x, y), turned clockwise by angleDegrees (the
// font's escapement -10 x angle) with a clear brush; the font's escapement is restored.
void DrawTurnedText(Canvas& canvas, int x, int y, int angleDegrees, std::string_view text);

// Letter positions every `step` pixels along the uniform cubic B-spline through the points
// (the end points doubled): the first point, then one position each time the distance
// from the last position, summed over the samples of a span, reaches the step.
std::vector<TGn> SplineSteps(std::span<const TGn> points, double step);

// The text along the pixel points with the canvas font, whose size is lowered so that
// n + 1 letter steps fit the line: two points write the whole text once; more points write
// each letter at its spline position. The curve is shorter than the polyline the step is
// taken from; letters it has no position for continue in steps along its last direction
// rather than being left out.
void DrawTextAlong(Canvas& canvas, std::span<const TGn> points, std::string_view text);

// One name in its font (white while NamesHidden is on): NewName, or OldName when that is
// empty. Points through WorldToScreen (the raster transform in RasterMode).
void DrawName(Canvas& canvas, const Workspace& ws, const TNazv& name);

// The same with x = [(Y - YMin) factor], y = [(XMax - X) factor], never through the raster
// transform: the print drawing.
void DrawNameScaled(Canvas& canvas, const Workspace& ws, const TNazv& name, double factor);

// Every name of NameList in order; nothing when show is false.
void DrawNames(Canvas& canvas, const Workspace& ws, bool show);

}  // namespace travik
