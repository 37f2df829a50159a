// The life of objects in the map's list: numbering, creation from digitized points and
// removal, which never leaves CurrentObject, CurrentChars or GroupList pointing at an
// object that is gone.
#pragma once

#include <memory>

#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

// The number for an object being created: ObjectCounter + 1, which becomes ObjectCounter.
// Once ObjectCounter has reached 2^31 - 1 it is the lowest number >= 0 that no object of
// ObjectList carries (numbers never wrap negative).
std::int32_t NextObjectNumber(MapState& map);

// Creation from digitized points: a new object with the next number (the first object of
// an empty map gets 0, whatever ObjectCounter held), the current nodes, code, kind,
// figure, layer and style (a pen width of 0 is raised to 1, in the selection too; a
// composite area gets no outline, pen style 5), one vertex per point in order. It is
// appended to ObjectList, drawn last; CurrentObject is not changed.
TObj& CreateObjectFromPoints(Workspace& ws, const TDn& points);

// Appends an object made elsewhere (a split part, a parallel copy) and returns it.
TObj& AppendObject(MapState& map, std::unique_ptr<TObj> obj);

// Takes obj (its first occurrence) out of ObjectList and destroys it. CurrentObject and
// CurrentChars are cleared when they point at it or into it, and it leaves GroupList.
// False when obj is not in the list.
bool RemoveFromObjectList(MapState& map, const TObj* obj);

// RemoveObject: removes CurrentObject from ObjectList and empties PointList. False when
// there is no current object in the list (PointList is emptied all the same).
bool RemoveObject(MapState& map);

// Empties ObjectList together with everything that points into it.
void ClearObjectList(MapState& map);

}  // namespace travik
