// Numbering, creation and removal of map objects.
#include "model/Objects.h"

#include <algorithm>
#include <functional>

namespace travik {

std::int32_t NextObjectNumber(MapState& map) { return ++map.ObjectCounter; }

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
        const std::less<const TChars*> before;
        if (!chars.empty() && !before(map.CurrentChars, chars.data()) &&
            before(map.CurrentChars, chars.data() + chars.size()))
            map.CurrentChars = nullptr;
    }
    std::erase(map.GroupList, obj);
    map.ObjectList.erase(it);
    return true;
}

bool RemoveObject(MapState& map) {
    map.PointList.clear();
    return RemoveFromObjectList(map, map.CurrentObject);
}

void ClearObjectList(MapState& map) {
    map.CurrentObject = nullptr;
    map.CurrentChars = nullptr;
    map.GroupList.clear();
    map.PointList.clear();
    map.ObjectList.clear();
}

}  // namespace travik
