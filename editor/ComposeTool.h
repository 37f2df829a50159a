// Composing one object out of several found ones (the menu "Формировать объект"): the
// objects are picked with the find tool and added one by one, then composed into a new
// object, which is stored in the map; the members can then be taken away. Picking goes on
// beside the other commands until the object is stored or the composing cancelled.
#pragma once

#include <memory>

#include "editor/Tool.h"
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
class ComposeTool : public Tool {
public:
    // "Отбор объектов" sets back the press count the rows of the operation in hand share.
    ComposeTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}

    // Menu "Формировать объект" and "Добавить".
    void OtborObjClick();      // "Отбор объектов"
    void Add1Click();          // "Добавить"
    void tip2Click();          // "линейный"
    void tip3Click();          // "площадной"
    void FormirClick();        // "Сформировать общий "
    void SaveNewObj1Click();   // "Запомнить"
    void DeleteOldObjClick();  // "Убрать старые"
    void CancelNewObjClick();  // "Отмена"
    ComposeMenu ComposeMenuState() const;
    // The map's objects were replaced (another map opened) or stepped through (undo, redo):
    // the picked objects and the object composed of them are given up, and the composing
    // ends; the semantics and kind chosen stay.
    void DropCompose();
    const TObj* ComposedObject() const { return composed_.get(); }

private:
    PressCount& presses_;
    // Made by "Сформировать общий ", not in the map until "Запомнить".
    std::unique_ptr<TObj> composed_;
    ComposeMenu menu_;
};

}  // namespace travik
