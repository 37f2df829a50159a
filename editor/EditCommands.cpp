// The commands of the menu "Редактор" that act on the found object at once; the ones that
// arm a tool for the presses that follow live in the tool's own file.
#include <cstdio>

#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "model/Geometry.h"
#include "model/MapDocument.h"
#include "model/Objects.h"
#include "model/View.h"

namespace travik {

void Editor::DeleteButtonClick() {
    ResetModes();
    if (TObj* obj = ws.map.CurrentObject) EraseObject(canvas_, ws, *obj, pictures_);
    {
        EditStepScope step(ws.map, "Удалить объект");
        if (RemoveObject(ws.map)) ui.MapChanged();
    }
    ForgetGoneObjects();
    ui.Repaint();
    ui.SetButtonDown(UiButton::FindButton, false);
    ui.EnableObjectCommands(false);
}

// Not drawn: the reversed object looks the same until a sign shows its direction at the
// next redraw.
void Editor::ChangDirectionClick() {
    EditStepScope step(ws.map, "Изменить направление");
    if (Reverse(ws)) ui.MapChanged();
    ui.EnableObjectCommands(false);
}

// The object takes the semantics and style chosen now; with none chosen its code is -1.
// The new look shows at the next redraw.
void Editor::ChangeSemClick() {
    if (TObj* obj = ws.map.CurrentObject) {
        EditStepScope step(ws.map, "Изменить семантику");
        TouchObject(ws.map, *obj);
        const Selection& sel = ws.sel;
        obj->SemCode = sel.CurrentSemCode;
        obj->Style() = sel.CurrentStyle();
        ui.MapChanged();
    }
    ui.EnableObjectCommands(false);
    ctx_.StopBlinking();
}

void Editor::SloiChangeMenuClick() {
    if (TObj* obj = ws.map.CurrentObject) {
        EditStepScope step(ws.map, "Изменить слой");
        TouchObject(ws.map, *obj);
        obj->Layer = ws.sel.CurrentLayer;
        ui.MapChanged();
    }
    ui.EnableObjectCommands(false);
}

// Closing or opening changes the object's outline and its kind: the old picture is taken
// away and the new one drawn, so no closing segment or fill is left on the screen.
void Editor::zmknutClick() {
    ctx_.StopBlinking();
    TObj* obj = ws.map.CurrentObject;
    if (obj) EraseObject(canvas_, ws, *obj, pictures_);
    EditStepScope step(ws.map, "Замкнуть");
    if (CloseObject(ws.map)) ui.MapChanged();
    if (obj) PaintObject(canvas_, ws, *obj, pictures_);
    ui.EnableObjectCommands(false);
}

void Editor::RazmkMenuClick() {
    ctx_.StopBlinking();
    TObj* obj = ws.map.CurrentObject;
    if (obj) EraseObject(canvas_, ws, *obj, pictures_);
    EditStepScope step(ws.map, "Разомкнуть");
    if (OpenObject(ws.map)) ui.MapChanged();
    if (obj) PaintObject(canvas_, ws, *obj, pictures_);
    ui.EnableObjectCommands(false);
}

// Reordering is not redrawn: the picture keeps its order until the next redraw.
void Editor::BringToFirstClick() {
    EditStepScope step(ws.map, "Объект на передний план");
    if (MoveObjectToFront(ws.map, ws.map.CurrentObject)) ui.MapChanged();
    ui.EnableObjectCommands(false);
    ctx_.StopBlinking();
}

void Editor::SendToLastClick() {
    EditStepScope step(ws.map, "Объект на задний план");
    if (MoveObjectToBack(ws.map, ws.map.CurrentObject)) ui.MapChanged();
    ui.EnableObjectCommands(false);
    ctx_.StopBlinking();
}

void Editor::PiketShowMenuClick() {
    if (canvas_) canvas_->SetPen({kMarkRed, 1, PenStyle::Solid, PenMode::Copy});
    ctx_.MarkCurrent();
    ui.EnableObjectCommands(false);
    ctx_.StopBlinking();
    ctx_.FindOff();
}

void Editor::DivPiketsMenuClick() {
    ResetModes();
    if (TObj* obj = ws.map.CurrentObject) {
        EraseObject(canvas_, ws, *obj, pictures_);
        EditStepScope step(ws.map, "Разрядить пикеты");
        const bool any = ThinVertices(ws.map);
        if (canvas_) {
            canvas_->SetPen({kMarkRed, 1, PenStyle::Solid, PenMode::Copy});
            DrawVertexMarks(*canvas_, ws.view, *obj, 3);
        }
        if (any) PaintObject(canvas_, ws, *obj, pictures_);
        ui.MapChanged();
    }
    // The thinned object no longer matches the pixels it was found with.
    ws.map.PointList.clear();
    ui.EnableObjectCommands(false);
    ctx_.StopBlinking();
    ctx_.FindOff();
}

// Only while a contour code (2130 to 2134) is chosen in the semantics box.
void Editor::ChangeOtmGorClick() {
    const int code = ws.sel.CurrentSemCode;
    if (code < 2130 || code > 2134) return;
    TObj* obj = ws.map.CurrentObject;
    if (obj == nullptr) {
        dialogs.ShowMessage("Укажите объект.");
        return;
    }
    const std::optional<std::string> answer = dialogs.InputBox("Отметка горизонтали", "", "");
    if (!answer) return;
    const std::optional<double> value = ParseReal(*answer);
    if (!value) {
        dialogs.ShowMessage("Ошибка в отметке-не допустимый символ.");
        return;
    }
    {
        EditStepScope step(ws.map, "Изменить отметку горизонтали");
        TouchObject(ws.map, *obj);
        obj->Elevation = *value;
    }
    ui.MapChanged();
    ui.EnableObjectCommands(false);
    modes.FindMode = false;
    ws.display.BlinkOn = false;
    ui.SetButtonDown(UiButton::BlickButton, false);
    ui.SetButtonDown(UiButton::FindButton, false);
    ResetModes();
}

void Editor::LargeButtonClick() {
    TObj* obj = ws.map.CurrentObject;
    if (obj == nullptr) {
        dialogs.ShowMessage("Укажите объект.");
        return;
    }
    char current[64];
    std::snprintf(current, sizeof current, "%3.1f", obj->Width);
    const std::optional<std::string> answer = dialogs.InputBox("Ширина объекта", current, current);
    if (!answer) return;
    const std::optional<double> value = ParseReal(*answer);
    if (!value) {
        dialogs.ShowMessage("Ошибка в ширине-не допустимый символ.");
        return;
    }
    {
        EditStepScope step(ws.map, "Ввести ширину объекта");
        TouchObject(ws.map, *obj);
        obj->Width = *value;
    }
    ui.MapChanged();
    ui.EnableObjectCommands(false);
}

// EditState is left as it is: the rows that read it also need their own mode, which is off.
void Editor::OtmenaRedkClick() {
    ResetModes();
    ui.EnableObjectCommands(false);
    ui.SetButtonDown(UiButton::FindButton, false);
}

}  // namespace travik
