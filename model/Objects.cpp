// Numbering, creation and removal of map objects.
#include "model/Objects.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "model/MapDocument.h"

namespace travik {

// Keeps the map's object list and the references into it in step. Creation takes a number, fills a
// new object from the current selection and appends it; removal and clearing drop the current
// object, characteristic and group references before ownership of the object goes to ParkRemoved.
// The list owns its objects through unique_ptr, so the other pointers to them are plain borrowed
// addresses.
std::int32_t NextObjectNumber(MapState& map) {
    if (map.ObjectCounter < std::numeric_limits<std::int32_t>::max()) return ++map.ObjectCounter;
    // The counter has reached the largest number the file can hold: going on would wrap to
    // negative numbers, so the lowest number no object carries is taken instead.
    std::vector<std::int32_t> used;
    used.reserve(map.ObjectList.size());
    for (const auto& o : map.ObjectList)
        if (o->Number >= 0) used.push_back(o->Number);
    std::sort(used.begin(), used.end());
    std::int32_t free = 0;
    for (std::int32_t n : used) {
        if (n > free) break;
        // Sorted order lets one pass find the gap, and a duplicate, by then below free, changes
        // nothing: 0, 1, 1, 3 takes free to 1, then 2, and stops at 3 with 2 as the answer.
        if (n == free) ++free;
    }
    map.ObjectCounter = free;
    return free;
}

TObj& CreateObjectFromPoints(Workspace& ws, const TDn& points) {
    MapState& map = ws.map;
    Selection& sel = ws.sel;
    if (map.ObjectList.empty()) map.ObjectCounter = -1;
    auto obj = std::make_unique<TObj>();
    obj->Number = NextObjectNumber(map);
    obj->StartNode = sel.CurrentStartNode;
    obj->EndNode = sel.CurrentEndNode;
    obj->SemCode = sel.CurrentSemCode;
    obj->Kind = sel.CurrentKind;
    obj->Figure = sel.CurrentFigure;
    obj->Layer = sel.CurrentLayer;
    if (sel.CurrentPenWidth == 0) sel.CurrentPenWidth = 1;
    obj->Style() = sel.CurrentStyle();
    // Must follow the style copy, which would otherwise overwrite this pen style.
    if (obj->Kind == KindComposite) obj->PenStyle = 5;
    obj->Vertices = points;
    return AppendObject(map, std::move(obj));
}

TObj& AppendObject(MapState& map, std::unique_ptr<TObj> obj) {
    map.ObjectList.push_back(std::move(obj));
    return *map.ObjectList.back();
}

bool RemoveFromObjectList(MapState& map, const TObj* obj) {
    if (obj == nullptr) return false;
    auto it = std::find_if(map.ObjectList.begin(), map.ObjectList.end(),
                           [obj](const auto& p) { return p.get() == obj; });
    if (it == map.ObjectList.end()) return false;
    if (map.CurrentObject == obj) map.CurrentObject = nullptr;
    if (map.CurrentChars != nullptr) {
        const auto& chars = obj->Chars;
        // std::less orders unrelated pointers, which the built-in < does not guarantee. The range
        // is half-open: the address just past the last element does not count as inside.
        const std::less<const TChars*> before;
        if (!chars.empty() && !before(map.CurrentChars, chars.data()) &&
            before(map.CurrentChars, chars.data() + chars.size()))
            map.CurrentChars = nullptr;
    }
    std::erase(map.GroupList, obj);
    // Ownership leaves the slot first, as erase would otherwise destroy the object here.
    std::unique_ptr<TObj> gone = std::move(*it);
    map.ObjectList.erase(it);
    ParkRemoved(map, std::move(gone));
    return true;
}

bool RemoveObject(MapState& map) {
    map.PointList.clear();
    // The pointer is passed by value, so clearing CurrentObject inside does not lose the object
    // being removed.
    return RemoveFromObjectList(map, map.CurrentObject);
}

void ClearObjectList(MapState& map) {
    map.CurrentObject = nullptr;
    map.CurrentChars = nullptr;
    map.GroupList.clear();
    map.PointList.clear();
    for (auto& o : map.ObjectList) ParkRemoved(map, std::move(o));
    map.ObjectList.clear();
}

}  // namespace travik
