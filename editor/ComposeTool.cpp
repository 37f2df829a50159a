// The commands of the menu "Формировать объект" and "Добавить".
#include "editor/ComposeTool.h"

#include <new>

#include "editor/Create.h"
#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "model/GroupEdits.h"
#include "model/MapDocument.h"
#include "model/Measure.h"

namespace travik {

ComposeMenu Editor::ComposeMenuState() const {
    ComposeMenu m = compose_.Menu;
    m.Picking = modes.GroupSelectMode;
    return m;
}

void Editor::OtborObjClick() {
    ResetModes();
    modes.GroupSelectMode = true;
    compose_.Menu.AddShown = true;
    compose_.Menu.ComposeEnabled = true;
    // Each left press finds an object, which "Добавить" then takes.
    modes.FindMode = true;
    ui.SetButtonDown(UiButton::FindButton, true);
    presses_.Reset();
    ws.map.GroupList.clear();
}

namespace {

// The composed object would hold more characteristics than a map can save: said, and false.
bool CharsFit(EditorDialogs& dialogs, int chars, const char* refused) {
    if (chars <= kMaxCharsPerObject) return true;
    dialogs.ShowMessage("У общего объекта было бы больше " + std::to_string(kMaxCharsPerObject) +
                        " характеристик. " + refused);
    return false;
}

}  // namespace

void Editor::Add1Click() {
    TObj* obj = ws.map.CurrentObject;
    if (!modes.GroupSelectMode || obj == nullptr) return;
    std::vector<TObj*>& group = ws.map.GroupList;
    if (!CharsFit(dialogs, ComposedCharsCount(group) + obj->CharsCount(), "Объект не добавлен."))
        return;
    // The previous member ends where its last vertex is now.
    const TObj* previous = group.empty() ? nullptr : group.back();
    if (previous && !previous->Vertices.empty() &&
        EndsWhereGroupEnds(*obj, previous->Vertices.back())) {
        // Turned so that it goes on from where the previous member ended.
        EditStepScope step(ws.map, "Добавить");
        if (Reverse(ws)) ui.MapChanged();
    }
    group.push_back(obj);
}

void Editor::tip2Click() { ws.sel.CurrentKind = KindLine; }
void Editor::tip3Click() { ws.sel.CurrentKind = KindComposite; }

void Editor::FormirClick() {
    if (ws.sel.CurrentSemCode == -1) {
        dialogs.ShowMessage("Присвойте семантику");
        return;
    }
    if (ws.map.GroupList.empty()) {
        dialogs.ShowMessage("Объекты не отобраны");
        return;
    }
    // A member may have gained characteristics since it was added.
    if (!CharsFit(dialogs, ComposedCharsCount(ws.map.GroupList), "Объект не сформирован.")) return;
    ComposeTarget target;
    // A kind left from digitizing points would make a point of many vertices: only an area
    // kind is taken over, anything else composes a line.
    const std::uint8_t kind = ws.sel.CurrentKind;
    target.Kind = kind == KindArea || kind == KindComposite ? kind : std::uint8_t{KindLine};
    target.SemCode = ws.sel.CurrentSemCode;
    target.Layer = ws.sel.CurrentLayer;
    target.Style = ws.sel.CurrentStyle();
    try {
        compose_.ComposedObject = ComposeObject(ws.map.GroupList, target);
    } catch (const std::bad_alloc&) {
        // Copies of every member's vertices, a member picked again once more.
        dialogs.ShowMessage("Недостаточно памяти для общего объекта. Объект не сформирован.");
        return;
    }
    ctx_.StopBlinking();
    FindOff();
    PaintObject(canvas_, ws, *compose_.ComposedObject, pictures_);
    ui.Repaint();
    compose_.Menu.StoreEnabled = true;
    compose_.Menu.ComposeEnabled = false;
    compose_.Menu.AddShown = false;
    ws.sel.CurrentKind = KindNone;
}

void Editor::SaveNewObj1Click() {
    if (!compose_.ComposedObject) {
        dialogs.ShowMessage("Объект не создан");
        return;
    }
    TObj* stored = nullptr;
    {
        EditStepScope step(ws.map, "Запомнить");
        stored = &StoreComposed(ws.map, std::move(compose_.ComposedObject), ws.sel.CurrentLayer);
    }
    ui.MapChanged();
    if (stored->IsArea())
        Describe(1, 4, *stored, "Площадь=" + Fixed(Hectares(Measure(*stored).Area), 10, 2) + " га.");
    modes.GroupSelectMode = false;
    compose_.Menu.RemoveOldEnabled = true;
    compose_.Menu.StoreEnabled = false;
    compose_.Menu.ComposeEnabled = true;
}

// The members are taken off the picture too: the whole map is drawn again.
void Editor::DeleteOldObjClick() {
    int removed = 0;
    {
        EditStepScope step(ws.map, "Убрать старые");
        removed = RemoveGroupMembers(ws.map);
    }
    compose_.Menu.RemoveOldEnabled = false;
    if (removed == 0) return;
    ForgetGoneObjects();
    ui.MapChanged();
    ui.EnableObjectCommands(false);
    ctx_.StopBlinking();
    ui.Redraw();
}

void Editor::DropCompose() {
    compose_.ComposedObject.reset();
    compose_.Menu = ComposeMenu{};
    modes.GroupSelectMode = false;
    ws.map.GroupList.clear();
}

// A composed object not stored is taken off the picture by drawing the map again: erasing
// it alone would take the members it lies on with it.
void Editor::CancelNewObjClick() {
    const bool shown = compose_.ComposedObject != nullptr;
    const bool storeOffered = compose_.Menu.StoreEnabled;
    DropCompose();
    // "Запомнить" stays as it was: pressed now, it says that no object was made.
    compose_.Menu.StoreEnabled = storeOffered;
    ws.sel.CurrentKind = KindNone;
    ws.sel.CurrentSemCode = -1;
    if (shown) ui.Redraw();
}

}  // namespace travik
