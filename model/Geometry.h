// The geometric edits of a map object, as changes of the data only. They act on
// CurrentObject and on PointList (the pixels of its vertices when it was found); the
// editor erases the object before an edit and draws it after one, and each edit says
// whether it changed anything so that a refused one can be reported. Each touches the
// object before changing it, so that an open edit step records its earlier state.
#pragma once

#include <memory>
#include <optional>

#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

// MoveObject: with D = ground(PointList[i]) - ground(P), the vertices become the ground
// positions of the PointList entries minus D (so they lie on the view's pixel grid).
// False without a current object or with i outside PointList.
bool MoveObject(Workspace& ws, int i, const TGn& P);

// The outline shown while an object is dragged (DrawShiftedOutline): every point shifted
// by P - points[i], in place, so that points[i] lies on P. False with i outside points.
bool ShiftOutline(TNn& points, int i, const TGn& P);

// RotatePoints: turns every point other than the pivot p by theta radians about it,
// keeping its distance (directions from north toward east); a point on the pivot stays.
// The screen points of the turned points are recomputed. False with p outside world.
bool RotatePoints(const ViewState& view, TDn& world, TNn& screen, int p, double theta);

// SetVertices: the vertices become the first points, as many as PointList has entries
// (no more than there are points). False without a current object.
bool SetVertices(MapState& map, const TDn& points);

// DeleteVertexAt: deletes the first vertex whose PointList pixel is under the click, and
// its PointList entry. The index deleted, or -1 when none is under the click.
int DeleteVertexAt(Workspace& ws, const TGn& click);

// DeleteFragment: deletes the vertices strictly between a and b and their PointList
// entries. Refused (false, nothing changed) when fewer than two lie between them, or an
// index is not a vertex.
bool DeleteFragment(MapState& map, int a, int b);

// MoveVertex: vertex i goes to the ground position of P. An area (kind 3) stays closed:
// moving vertex 0 moves the last one too and moving the last one moves vertex 0.
// `exact`, when given, is the ground point itself (P is its pixel: a snapped press).
bool MoveVertex(Workspace& ws, int i, const TGn& P, const TXY* exact = nullptr);

// Reverse: swaps the start and end nodes, reverses the vertices and rebuilds PointList.
bool Reverse(Workspace& ws);

// Splitting at vertex i, in two steps. The first keeps vertices 0..i in CurrentObject
// (its end node becomes -1) and gives back what the second part takes: vertices i..last
// and the old end node. Nothing when there is no current object or i is not a vertex.
struct SplitRest {
    TDn Vertices;
    std::int32_t EndNode = -1;
};
std::optional<SplitRest> SplitFirstStep(MapState& map, int i);

// A second part shaped like `first`: its code, kind, layer and style, no figure, text or
// characteristics, start node -1. The caller may change it before the second step.
std::unique_ptr<TObj> SplitPartLike(const TObj& first);

// The second step: `part` receives the rest's vertices and end node and the next number,
// is appended to ObjectList and becomes CurrentObject.
TObj& SplitSecondStep(MapState& map, std::unique_ptr<TObj> part, SplitRest rest);

// Parallel copy, in two steps. The first records every attribute of CurrentObject, its
// number, vertices and characteristics included (a copy: nothing is shared).
struct ParallelSource {
    TObj Attributes;
    const TObj* Source = nullptr;
};
std::optional<ParallelSource> ParallelFirstStep(const MapState& map);

// The second makes the copy: the recorded attributes, nodes -1, the vertices shifted by
// (dX, dY), the next number; appends it and makes the source current again (the same
// object when it is still in the list, else the first object with its number).
TObj& ParallelSecondStep(MapState& map, const ParallelSource& source, double dX, double dY);

// InsertFragment: the pixels digitized from vertex a toward vertex b, taken to the ground
// (and reversed when b < a, so that they run toward the higher index), replace vertices
// min(a, b) to max(a, b) inclusive. False, nothing changed, with no points or an index
// that is not a vertex.
bool InsertFragment(Workspace& ws, int a, int b, const TNn& pixels);

// ThinVertices: keeps the vertices of even index and the last one; an area (kind 3) gets
// the first kept vertex again at its end. True when any vertex remains (to be drawn).
bool ThinVertices(MapState& map);

// "Замкнуть": the first vertex is repeated at the end and the object becomes an area.
// "Разомкнуть": the last vertex is removed and the object becomes a line; an object with a
// single vertex is left as it is, since nothing of it would remain.
bool CloseObject(MapState& map);
bool OpenObject(MapState& map);

// Reordering of ObjectList: to the front (index 0, drawn first, tried first by a search)
// or to the back (drawn last, on top).
bool MoveObjectToFront(MapState& map, const TObj* obj);
bool MoveObjectToBack(MapState& map, const TObj* obj);

}  // namespace travik
