// The group commands of the menu "Опции": the four reorderings of the map's objects and the
// replacement of one code by another.
#include <functional>

#include "editor/EditorDialogs.h"
#include "editor/Editor.h"
#include "editor/SemChange.h"
#include "model/GroupEdits.h"
#include "model/MapDocument.h"
#include "symbology/Classifier.h"

namespace travik {

// The new order shows at the next redraw; the found object is let go.
void Editor::Reorder(const char* name, const std::function<bool()>& edit) {
    ui.SetCursor(UiCursor::HourGlass);
    bool changed = false;
    {
        EditStepScope step(ws.map, name);
        changed = edit();
    }
    if (changed) ui.MapChanged();
    ui.SetCursor(UiCursor::Default);
    ui.EnableObjectCommands(false);
    ctx_.StopBlinking();
    ctx_.FindOff();
}

void Editor::BringtofrontClick() {
    Reorder("Площадные вперед", [this] { return ReorderByKind(ws.map, true); });
}

void Editor::SendToBackClick() {
    Reorder("Площадные в конец", [this] { return ReorderByKind(ws.map, false); });
}

void Editor::GrupToFrontMenuClick() {
    // The group is the objects of the chosen code: with none chosen there is no group.
    if (ws.sel.CurrentSemCode == -1) {
        dialogs.ShowMessage("Присвойте семантику!");
        return;
    }
    Reorder("Группу объектов вперед",
            [this] { return ReorderByCode(ws.map, ws.sel.CurrentSemCode, true); });
}

void Editor::GrupToBackMenuClick() {
    if (ws.sel.CurrentSemCode == -1) {
        dialogs.ShowMessage("Присвойте семантику!");
        return;
    }
    Reorder("Группу объектов в конец",
            [this] { return ReorderByCode(ws.map, ws.sel.CurrentSemCode, false); });
}

void Editor::SemChangeGrupClick() {
    static const Classifier none;
    SemChangeSession session(ws, classifier_ ? *classifier_ : none, dialogs, ui);
    dialogs.ShowSemChange(session);
}

}  // namespace travik
