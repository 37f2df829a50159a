// The commands of the menu "Формировать объект" and "Добавить".
#include "editor/ComposeTool.h"

#include <new>

#include "editor/Create.h"
#include "editor/EditSupport.h"
#include "model/Geometry.h"
#include "model/GroupEdits.h"
#include "model/MapDocument.h"
#include "model/Measure.h"

namespace travik {

ComposeMenu ComposeTool::ComposeMenuState() const {
    ComposeMenu m = menu_;
    m.Picking = ctx.modes.GroupSelectMode;
    return m;
}

void ComposeTool::OtborObjClick() {
    ctx.ResetModes();
    ctx.modes.GroupSelectMode = true;
    menu_.AddShown = true;
    menu_.ComposeEnabled = true;
    // Each left press finds an object, which "Добавить" then takes.
    ctx.modes.FindMode = true;
    ctx.ui.SetButtonDown(UiButton::FindButton, true);
    presses_.Reset();
    ctx.ws.map.GroupList.clear();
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

void ComposeTool::Add1Click() {
    TObj* obj = ctx.ws.map.CurrentObject;
    if (!ctx.modes.GroupSelectMode || obj == nullptr) return;
    std::vector<TObj*>& group = ctx.ws.map.GroupList;
    if (!CharsFit(ctx.dialogs, ComposedCharsCount(group) + obj->CharsCount(), "Объект не добавлен."))
        return;
    // The previous member ends where its last vertex is now.
    const TObj* previous = group.empty() ? nullptr : group.back();
    if (previous && !previous->Vertices.empty() &&
        EndsWhereGroupEnds(*obj, previous->Vertices.back())) {
        // Turned so that it goes on from where the previous member ended.
        EditStepScope step(ctx.ws.map, "Добавить");
        if (Reverse(ctx.ws)) ctx.ui.MapChanged();
    }
    group.push_back(obj);
}

void ComposeTool::tip2Click() { ctx.ws.sel.CurrentKind = KindLine; }
void ComposeTool::tip3Click() { ctx.ws.sel.CurrentKind = KindComposite; }

void ComposeTool::FormirClick() {
    if (ctx.ws.sel.CurrentSemCode == -1) {
        ctx.dialogs.ShowMessage("Присвойте семантику");
        return;
    }
    if (ctx.ws.map.GroupList.empty()) {
        ctx.dialogs.ShowMessage("Объекты не отобраны");
        return;
    }
    // A member may have gained characteristics since it was added.
    if (!CharsFit(ctx.dialogs, ComposedCharsCount(ctx.ws.map.GroupList), "Объект не сформирован.")) return;
    ComposeTarget target;
    // A kind left from digitizing points would make a point of many vertices: only an area
    // kind is taken over, anything else composes a line.
    const std::uint8_t kind = ctx.ws.sel.CurrentKind;
    target.Kind = kind == KindArea || kind == KindComposite ? kind : std::uint8_t{KindLine};
    target.SemCode = ctx.ws.sel.CurrentSemCode;
    target.Layer = ctx.ws.sel.CurrentLayer;
    target.Style = ctx.ws.sel.CurrentStyle();
    try {
        composed_ = ComposeObject(ctx.ws.map.GroupList, target);
    } catch (const std::bad_alloc&) {
        // Copies of every member's vertices, a member picked again once more.
        ctx.dialogs.ShowMessage("Недостаточно памяти для общего объекта. Объект не сформирован.");
        return;
    }
    ctx.StopBlinking();
    ctx.FindOff();
    PaintObject(ctx.canvas, ctx.ws, *composed_, ctx.pictures);
    ctx.ui.Repaint();
    menu_.StoreEnabled = true;
    menu_.ComposeEnabled = false;
    menu_.AddShown = false;
    ctx.ws.sel.CurrentKind = KindNone;
}

void ComposeTool::SaveNewObj1Click() {
    if (!composed_) {
        ctx.dialogs.ShowMessage("Объект не создан");
        return;
    }
    TObj* stored = nullptr;
    {
        EditStepScope step(ctx.ws.map, "Запомнить");
        stored = &StoreComposed(ctx.ws.map, std::move(composed_), ctx.ws.sel.CurrentLayer);
    }
    ctx.ui.MapChanged();
    if (stored->IsArea())
        ctx.Describe(1, 4, *stored, "Площадь=" + Fixed(Hectares(Measure(*stored).Area), 10, 2) + " га.");
    ctx.modes.GroupSelectMode = false;
    menu_.RemoveOldEnabled = true;
    menu_.StoreEnabled = false;
    menu_.ComposeEnabled = true;
}

// The members are taken off the picture too: the whole map is drawn again.
void ComposeTool::DeleteOldObjClick() {
    int removed = 0;
    {
        EditStepScope step(ctx.ws.map, "Убрать старые");
        removed = RemoveGroupMembers(ctx.ws.map);
    }
    menu_.RemoveOldEnabled = false;
    if (removed == 0) return;
    ctx.ForgetGoneObjects();
    ctx.ui.MapChanged();
    ctx.ui.EnableObjectCommands(false);
    ctx.StopBlinking();
    ctx.ui.Redraw();
}

void ComposeTool::DropCompose() {
    composed_.reset();
    menu_ = ComposeMenu{};
    ctx.modes.GroupSelectMode = false;
    ctx.ws.map.GroupList.clear();
}

// A composed object not stored is taken off the picture by drawing the map again: erasing
// it alone would take the members it lies on with it.
void ComposeTool::CancelNewObjClick() {
    const bool shown = composed_ != nullptr;
    const bool storeOffered = menu_.StoreEnabled;
    DropCompose();
    // "Запомнить" stays as it was: pressed now, it says that no object was made.
    menu_.StoreEnabled = storeOffered;
    ctx.ws.sel.CurrentKind = KindNone;
    ctx.ws.sel.CurrentSemCode = -1;
    if (shown) ctx.ui.Redraw();
}

}  // namespace travik
