// Vectorized lines into the map: each line through the orientation as a line object, the
// whole batch one edit step; and the elevations of the contours a line crosses.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/ObjectStyle.h"
#include "model/Workspace.h"
#include "vectorize/Vectorize.h"

namespace travik {

struct VectorLineObjects {
    std::int32_t Code = 0;
    std::int32_t Layer = -1;
    ObjectStyle Style;
};

// Appends one line object per line of two points or more, its vertices the ground points of
// the line's raster positions through ws.view.Orientation, with the code, layer and style
// given, numbered in turn, as one step named "Векторизовать слой". The objects added; none
// when the orientation holds no orientation (the caller says so first).
std::vector<TObj*> AddVectorLines(Workspace& ws, const std::vector<VectorLine>& lines,
                                  const VectorLineObjects& as);

struct ContourCrossing {
    TObj* Contour = nullptr;
    double Elevation = 0;
};

// The elevations of the contour lines that the segment from `from` to `to` (ground points)
// crosses, in the order met from `from`: the first gets `first`, each next one `interval`
// more (a negative interval goes down the slope). A contour crossed more than once takes the
// place of its first crossing. Contours are the line objects whose code `isContour` accepts.
std::vector<ContourCrossing> ContourElevations(const MapState& map, TXY from, TXY to, double first,
                                               double interval,
                                               const std::function<bool(std::int32_t)>& isContour);
// Gives the contours their elevations (the elevation field that contour lines keep) as one
// step named "Отметки горизонталей". The count given.
int ApplyContourElevations(MapState& map, const std::vector<ContourCrossing>& crossings);

}  // namespace travik
