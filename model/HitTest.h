// Finding what lies under a click on the picture: a vertex, a segment, one object, the
// first object of the map, the next one, or any vertex of any object. All in pixels.
#pragma once

#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

// What a hit test found. Number -1 and a null Object: nothing under the click.
struct ObjectHit {
    TObj* Object = nullptr;
    int Number = -1;  // the object's Number
    int Index = -1;   // the vertex hit, or the first vertex of the segment hit
    double X = -1;    // the vertex's ground coordinates; -1 for a segment hit
    double Y = -1;
    bool OnVertex = false;
    explicit operator bool() const { return Object != nullptr; }
};

// A vertex is under the click when it is less than 3 pixels away on each axis.
inline constexpr int kVertexTolerance = 3;
bool NearVertex(const TGn& click, const TGn& vertex);

// Whether the click lies on the segment p1-p2 (PointOnSegment): it projects inside the
// segment within 2 pixels and lies less than 5 pixels off its line. A segment of no length
// and a click exactly on either end are not on it.
bool OnSegment(const TGn& click, const TGn& p1, const TGn& p2);

// Rebuilds PointList with the pixels of obj's vertices, then tries, for each vertex in
// order, the vertex and then the segment to the next vertex. A vertex hit moves the click
// onto the vertex's pixel.
ObjectHit TestObject(Workspace& ws, TObj& obj, TGn& click);

// The first object of ObjectList under the click (only objects whose code is in CodeFilter
// while CodeFilterOn is on). A hit makes the object CurrentObject and leaves PointList
// holding its pixels; a miss leaves CurrentObject as it was and PointList empty.
ObjectHit FindObjectAt(Workspace& ws, TGn& click);

// The same search, without the code filter, over the objects that follow `after` in
// ObjectList (all of them when `after` is null or no longer in the list): the object
// under the click that lies above the one found first.
ObjectHit FindNextObjectAt(Workspace& ws, TGn& click, const TObj* after);

// The first vertex of any object under the click, objects and vertices in list order (the
// code filter does not apply). PointList and CurrentObject are not touched; the click moves
// onto the vertex's pixel. The map's index, when it has one, is brought up to date.
ObjectHit FindVertexAt(Workspace& ws, TGn& click);

// The position of obj in ObjectList, or -1.
int ObjectPosition(const MapState& map, const TObj* obj);

}  // namespace travik
