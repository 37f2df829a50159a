// Edits of many objects at once: reordering the list by kind or by code, replacing one code
// by another, and the pieces of composing one object out of several. Each touches what it
// changes, so that an open edit step records it; none draws.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

// "Площадные вперед" (areasFirst) and "Площадные в конец": the areas (kind 3) before or
// after the points and lines (kinds 1 and 2); every other kind, the composite areas among
// them, after both. Each part keeps its order. True when the order changed.
bool ReorderByKind(MapState& map, bool areasFirst);

// "Группу объектов вперед" (groupFirst) and "Группу объектов в конец": the objects of
// `code` before or after all others, each part in its order. True when the order changed.
bool ReorderByCode(MapState& map, std::int32_t code, bool groupFirst);

// Every object of oldCode takes newCode; nothing else of it changes. The number changed.
int ReplaceSemCode(MapState& map, std::int32_t oldCode, std::int32_t newCode);

// Whether a member added to a composite object runs the wrong way: its last vertex lies on
// the previous member's end in X or in Y (a digitized junction rarely matches in both), and
// its first vertex does not already go on from that end.
bool EndsWhereGroupEnds(const TObj& member, const TXY& groupEnd);

// What a composite object is made with: its kind (2, 3 or 5), code, layer and style.
struct ComposeTarget {
    std::uint8_t Kind = KindLine;
    std::int32_t SemCode = -1;
    std::int32_t Layer = -1;
    ObjectStyle Style;
};

// The object composed of `members` in order: number 0, the first member's start node and
// the last one's end node, copies of every member's vertices and characteristics (copies:
// the members keep theirs), and for an area the first vertex again at the end.
std::unique_ptr<TObj> ComposeObject(const std::vector<TObj*>& members, const ComposeTarget& target);

// The characteristics the object composed of `members` holds: every member's, as many times
// as the member is there. Beyond kMaxCharsPerObject the map could not be saved.
int ComposedCharsCount(const std::vector<TObj*>& members);

// The composed object joins the map: the next number, `layer`, appended to ObjectList.
TObj& StoreComposed(MapState& map, std::unique_ptr<TObj> composed, std::int32_t layer);

// Every member of GroupList leaves ObjectList (an object picked twice goes once), PointList
// is emptied and GroupList with it. The number of objects removed.
int RemoveGroupMembers(MapState& map);

}  // namespace travik
