// Length and area of a map object, in ground metres.
#pragma once

#include "model/Obj.h"

namespace travik {

struct Measurement {
    double Length = 0;  // metres: the sum of the straight distances between vertices
    double Area = 0;    // square metres; areas (kind 3) only, 0 for every other kind
};

// The length runs vertex to vertex in order (an area's closing vertex makes it the
// perimeter); the area is |sum Y_i * (X_{i+1} - X_{i-1})| / 2 over the vertices taken
// cyclically, which a closing repetition of the first vertex does not change.
Measurement Measure(const TObj& obj);

// Area in hectares, as the operator is shown it.
inline double Hectares(double squareMetres) { return squareMetres / 10000; }

}  // namespace travik
