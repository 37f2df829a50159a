// Characteristics in the editor: the commands of the menu "Характеристики", the presses
// that correct, delete and place one (rows 1 to 3), and the default font of the "Шрифт"
// button.
#include <cmath>

#include "editor/CharsForm.h"
#include "editor/Create.h"
#include "editor/Editor.h"
#include "geodesy/Angles.h"
#include "geodesy/Rounding.h"
#include "model/MapDocument.h"
#include "model/StyleChanges.h"
#include "model/View.h"
#include "platform/Canvas.h"
#include "platform/Codec.h"
#include "symbology/CharsDraw.h"

namespace travik {

// The dialog over `chars`; on OK its values are checked (asked again until they can be
// stored) and written back. Cancel leaves the record as it was.
bool Editor::AskChars(TChars& chars) {
    CharsDialogData dialog = Pokaz(chars);
    for (;;) {
        if (!dialogs.EditChars(dialog)) return false;
        const std::optional<std::string> problem = CharsDialogProblem(dialog);
        if (!problem) break;
        dialogs.ShowMessage(*problem);
    }
    OkBtnClick(dialog, chars);
    return true;
}

// --- commands ---------------------------------------------------------------------------

void Editor::CreaCharsMenuClick() {
    ResetModes();
    if (!ws.map.CurrentObject) return;
    chars_.newChars = std::make_unique<TChars>();
    ws.map.CurrentChars = chars_.newChars.get();
    if (AskChars(*chars_.newChars)) {
        Arm(ArmedTool::CharsPlace);
        ui.Prompt("Укажите точку привязки.");
    } else {
        Disarm(ArmedTool::CharsPlace);
        modes.FindMode = false;
        ui.SetButtonDown(UiButton::FindButton, false);
        ws.display.BlinkOn = false;
        ui.SetButtonDown(UiButton::BlickButton, false);
        ui.Prompt("");
        ws.map.CurrentChars = nullptr;
        chars_.newChars.reset();
    }
    presses_.Reset();
    click.WorkPixels.clear();
}

void Editor::ArmCharsPick(ArmedTool tool) {
    ResetModes();
    ctx_.StopBlinking();
    ctx_.FindOff();
    Arm(tool);
    ui.Prompt("Укажите характеристику.");
}

void Editor::DeleteCharsMenuClick() { ArmCharsPick(ArmedTool::CharsDelete); }

void Editor::CharsChangeMenuClick() { ArmCharsPick(ArmedTool::CharsCorrect); }

void Editor::OtmenaCharsClick() {
    ResetModes();
    ui.EnableObjectCommands(false);
    ws.display.BlinkOn = false;
    ui.SetButtonDown(UiButton::BlickButton, false);
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    ui.Prompt("");
}

void Editor::ShowCharMenuClick(bool ticked) { ws.display.CharsVisible = ticked; }

// Every characteristic of the map takes the default font; the map is drawn anew with them.
void Editor::ChangeFontCharsClick() {
    ui.SetButtonDown(UiButton::KfUv, false);
    ui.SetCursor(UiCursor::HourGlass);
    ws.display.BlinkOn = false;
    ui.SetButtonDown(UiButton::BlickButton, false);
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    ws.map.PointList.clear();
    // A map without characteristics is left as saved.
    if (SetFontOfAllChars(ws.map, ws.font) > 0) ui.MapChanged();
    if (canvas_) {
        TChars sample;  // only to put the default font onto the canvas
        ApplyDefaultFont(ws, sample, canvas_);
    }
    ui.Redraw();
    ui.SetCursor(UiCursor::Default);
}

void Editor::FontButtonClick() {
    FontDialogData font;
    font.Name = ws.font.DefaultFontName;
    font.Size = ws.font.DefaultFontSize;
    font.Bold = ws.font.DefaultFontBold;
    font.Italic = ws.font.DefaultFontItalic;
    font.Color = ws.font.DefaultFontColor;
    if (!dialogs.ChooseFont(font)) return;
    // Every name and characteristic takes this font's name into the map files, in cp1251:
    // a family named in other letters would make the map one that cannot be saved.
    if (!fitsCp1251(font.Name)) {
        dialogs.ShowMessage("Название шрифта " + font.Name +
                            " содержит знаки, которые нельзя сохранить в файлах карты.");
        return;
    }
    TakeDialogFont(font, ws.font);
    if (canvas_) {
        canvas_->SetFontName(font.Name);
        canvas_->SetFontSize(ws.font.DefaultFontSize);
        canvas_->SetFontBold(font.Bold);
        canvas_->SetFontItalic(font.Italic);
        canvas_->SetFontColor(ws.font.DefaultFontColor);
    }
}

// --- presses ----------------------------------------------------------------------------

// The found object's characteristic under the press, noted as the one found; -1, said to
// the operator, when there is none.
int Editor::CharsUnderPress() {
    TObj* obj = ws.map.CurrentObject;
    const int index = obj ? FindCharsAt(ws, {click.ClickX, click.ClickY}) : -1;
    click.FoundNumber = index;
    if (index < 0) dialogs.ShowMessage("Характеристика не найдена.");
    return index;
}

// Row 1: the characteristic under the press is opened in its dialog. It takes the current
// default font whatever the dialog answers; its anchor and end stay where they are.
bool Editor::RowCharsCorrect(MouseButton) {
    if (!Armed(ArmedTool::CharsCorrect)) return false;
    TObj* obj = ws.map.CurrentObject;
    const int index = CharsUnderPress();
    if (index < 0) return true;
    TChars& chars = obj->Chars[index];
    if (canvas_) DrawChars(*canvas_, ws, chars, true);
    {
        EditStepScope step(ws.map, "Корректировать характеристику");
        TouchObject(ws.map, *obj);
        ApplyDefaultFont(ws, chars, canvas_);
        AskChars(chars);
    }
    ui.MapChanged();
    if (canvas_) DrawChars(*canvas_, ws, chars, false);
    ui.Repaint();
    ResetModes();
    ui.EnableObjectCommands(false);
    ui.Prompt("");
    return true;
}

// Row 2: the characteristic under the press is painted out and leaves its object.
bool Editor::RowCharsDelete(MouseButton) {
    if (!Armed(ArmedTool::CharsDelete)) return false;
    TObj* obj = ws.map.CurrentObject;
    const int index = CharsUnderPress();
    if (index < 0) return true;
    if (canvas_) DrawChars(*canvas_, ws, obj->Chars[index], true);
    {
        EditStepScope step(ws.map, "Удалить характеристику");
        TouchObject(ws.map, *obj);
        obj->Chars.erase(obj->Chars.begin() + index);
    }
    ui.MapChanged();
    // The record it pointed at is gone, and the ones after it have moved.
    ws.map.CurrentChars = nullptr;
    ui.Repaint();
    ResetModes();
    Disarm(ArmedTool::CharsDelete);
    ui.EnableObjectCommands(false);
    ui.SetStatus2(1, "");
    ui.SetButtonDown(UiButton::FindButton, false);
    ui.Prompt("Характеристика удалена.");
    return true;
}

// Row 3: the anchor press, and for an arbitrary placement the press giving the direction.
// The block's end lies s0 x n pixels from the anchor (s0 the default font size, n the
// characters of its text), to the right or towards the second press.
bool Editor::RowCharsPlace(MouseButton) {
    if (!Armed(ArmedTool::CharsPlace)) return false;
    if (!chars_.newChars) {
        ResetModes();
        return true;
    }
    TChars& chars = *chars_.newChars;
    const TGn press{click.ClickX, click.ClickY};
    const double reach = double(ws.font.DefaultFontSize) * charCount(chars.CharText);
    if (presses_.Value() == 0) {
        click.WorkPixels.assign(1, press);
        if (canvas_) MarkCircle(*canvas_, press, 2);
        const TXY anchor = ScreenToWorld(ws, press);
        const TXY end = ScreenToWorld(ws, TGn{press.x + static_cast<int>(reach), press.y});
        chars.X1 = anchor.X;
        chars.Y1 = anchor.Y;
        chars.X2 = end.X;
        chars.Y2 = end.Y;
        ApplyDefaultFont(ws, chars, canvas_);
        if (canvas_) canvas_->MoveTo(press.x, press.y);
        if (chars.Placement == 2) {
            ui.Prompt("Укажите конец.");
            presses_.Set(1);
            return true;
        }
        AttachNewChars();
        return true;
    }
    if (presses_.Value() == 1 && !click.WorkPixels.empty()) {
        const TGn first = click.WorkPixels[0];
        if (click.WorkPixels.size() < 2) click.WorkPixels.resize(2);
        click.WorkPixels[1] = press;
        if (canvas_) {
            // Takes the rubber line off the picture.
            canvas_->SetPenMode(PenMode::NotXor);
            canvas_->MoveTo(first.x, first.y);
            canvas_->LineTo(press.x, press.y);
        }
        const Direction dir = DirectionAngle(first.x, first.y, press.x, press.y);
        // A second press on the anchor itself gives no direction: the end stays to the
        // right, as for the standard placement.
        if (dir.Angle != kNoDirection) {
            const TXY end =
                ScreenToWorld(ws, TGn{RoundHalfEven(first.x + std::cos(dir.Angle) * reach),
                                      RoundHalfEven(first.y + std::sin(dir.Angle) * reach)});
            chars.X2 = end.X;
            chars.Y2 = end.Y;
        }
        AttachNewChars();
        click.WorkPixels.clear();
    }
    return true;
}

// The placed characteristic joins CurrentObject's list and is drawn.
void Editor::AttachNewChars() {
    TObj* obj = ws.map.CurrentObject;
    std::unique_ptr<TChars> chars = std::move(chars_.newChars);
    ws.map.CurrentChars = nullptr;
    presses_.Reset();
    if (obj && obj->CharsCount() >= kMaxCharsPerObject) {
        dialogs.ShowMessage("У объекта уже " + std::to_string(kMaxCharsPerObject) + " характеристик.");
        chars.reset();
    }
    if (chars && obj) {
        EditStepScope step(ws.map, "Создать характеристику");
        TouchObject(ws.map, *obj);
        obj->Chars.push_back(*chars);
        ws.map.CurrentChars = &obj->Chars.back();
        ui.MapChanged();
    }
    ResetModes();
    ui.EnableObjectCommands(false);
    ui.Prompt("");
    if (canvas_) {
        canvas_->SetPenMode(PenMode::Copy);
        if (ws.map.CurrentChars) DrawChars(*canvas_, ws, *ws.map.CurrentChars, false);
    }
    ui.Repaint();
    ui.SetButtonDown(UiButton::FindButton, false);
}

}  // namespace travik
