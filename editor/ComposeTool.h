// Composing one object out of several found ones (the menu "Формировать объект"): the
// objects are picked with the find tool and added one by one, then composed into a new
// object, which is stored in the map; the members can then be taken away. Picking goes on
// beside the other commands until the object is stored or the composing cancelled.
#pragma once

#include <memory>

#include "model/Obj.h"

namespace travik {

// What the menu offers of the composing.
struct ComposeMenu {
    bool Picking = false;           // "Отбор объектов" ticked
    bool AddShown = false;          // "Добавить"
    bool ComposeEnabled = true;     // "Сформировать общий "
    bool StoreEnabled = false;      // "Запомнить"
    bool RemoveOldEnabled = false;  // "Убрать старые"
};

// The objects added are GroupList itself: where the last of them ends is read from it, so
// that a list emptied or shortened under the tool (an undo, a member deleted) is what the
// next "Добавить" goes on from.
struct ComposeTool {
    // Made by "Сформировать общий ", not in the map until "Запомнить".
    std::unique_ptr<TObj> ComposedObject;
    ComposeMenu Menu;
};

}  // namespace travik
