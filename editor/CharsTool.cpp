// Characteristics in the editor: the commands of the menu "Характеристики", the presses
// that correct, delete and place one (rows 1 to 3), and the default font of the "Шрифт"
// button.
#include "editor/CharsTool.h"

#include <cmath>

#include "editor/CharsForm.h"
#include "editor/Create.h"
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
bool CharsTool::Ask(TChars& chars) {
    CharsDialogData dialog = Pokaz(chars);
    for (;;) {
        if (!ctx.dialogs.EditChars(dialog)) return false;
        const std::optional<std::string> problem = CharsDialogProblem(dialog);
        if (!problem) break;
        ctx.dialogs.ShowMessage(*problem);
    }
    OkBtnClick(dialog, chars);
    return true;
}

// --- commands ---------------------------------------------------------------------------

void CharsTool::CreaCharsMenuClick() {
    ctx.ResetModes();
    if (!ctx.ws.map.CurrentObject) return;
    newChars_ = std::make_unique<TChars>();
    ctx.ws.map.CurrentChars = newChars_.get();
    if (Ask(*newChars_)) {
        ctx.Arm(ArmedTool::CharsPlace);
        ctx.ui.Prompt("Укажите точку привязки.");
    } else {
        ctx.Disarm(ArmedTool::CharsPlace);
        ctx.modes.FindMode = false;
        ctx.ui.SetButtonDown(UiButton::FindButton, false);
        ctx.ws.display.BlinkOn = false;
        ctx.ui.SetButtonDown(UiButton::BlickButton, false);
        ctx.ui.Prompt("");
        ctx.ws.map.CurrentChars = nullptr;
        newChars_.reset();
    }
    presses_.Reset();
    ctx.click.WorkPixels.clear();
}

void CharsTool::ArmPick(ArmedTool tool) {
    ctx.ResetModes();
    ctx.StopBlinking();
    ctx.FindOff();
    ctx.Arm(tool);
    ctx.ui.Prompt("Укажите характеристику.");
}

void CharsTool::DeleteCharsMenuClick() { ArmPick(ArmedTool::CharsDelete); }

void CharsTool::CharsChangeMenuClick() { ArmPick(ArmedTool::CharsCorrect); }

void CharsTool::OtmenaCharsClick() {
    ctx.ResetModes();
    ctx.ui.EnableObjectCommands(false);
    ctx.ws.display.BlinkOn = false;
    ctx.ui.SetButtonDown(UiButton::BlickButton, false);
    ctx.modes.FindMode = false;
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.ui.Prompt("");
}

void CharsTool::ShowCharMenuClick(bool ticked) { ctx.ws.display.CharsVisible = ticked; }

// Every characteristic of the map takes the default font; the map is drawn anew with them.
void CharsTool::ChangeFontCharsClick() {
    ctx.ui.SetButtonDown(UiButton::KfUv, false);
    ctx.ui.SetCursor(UiCursor::HourGlass);
    ctx.ws.display.BlinkOn = false;
    ctx.ui.SetButtonDown(UiButton::BlickButton, false);
    ctx.modes.FindMode = false;
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.ws.map.PointList.clear();
    // A map without characteristics is left as saved.
    if (SetFontOfAllChars(ctx.ws.map, ctx.ws.font) > 0) ctx.ui.MapChanged();
    if (ctx.canvas) {
        TChars sample;  // only to put the default font onto the canvas
        ApplyDefaultFont(ctx.ws, sample, ctx.canvas);
    }
    ctx.ui.Redraw();
    ctx.ui.SetCursor(UiCursor::Default);
}

void CharsTool::FontButtonClick() {
    FontDialogData font;
    font.Name = ctx.ws.font.DefaultFontName;
    font.Size = ctx.ws.font.DefaultFontSize;
    font.Bold = ctx.ws.font.DefaultFontBold;
    font.Italic = ctx.ws.font.DefaultFontItalic;
    font.Color = ctx.ws.font.DefaultFontColor;
    if (!ctx.dialogs.ChooseFont(font)) return;
    // Every name and characteristic takes this font's name into the map files, in cp1251:
    // a family named in other letters would make the map one that cannot be saved.
    if (!fitsCp1251(font.Name)) {
        ctx.dialogs.ShowMessage("Название шрифта " + font.Name +
                                " содержит знаки, которые нельзя сохранить в файлах карты.");
        return;
    }
    TakeDialogFont(font, ctx.ws.font);
    if (ctx.canvas) {
        ctx.canvas->SetFontName(font.Name);
        ctx.canvas->SetFontSize(ctx.ws.font.DefaultFontSize);
        ctx.canvas->SetFontBold(font.Bold);
        ctx.canvas->SetFontItalic(font.Italic);
        ctx.canvas->SetFontColor(ctx.ws.font.DefaultFontColor);
    }
}

// --- presses ----------------------------------------------------------------------------

bool CharsTool::OnPress(const Press& press) {
    return Correct(press) || Delete(press) || Place(press);
}

void CharsTool::OnMove(TGn mouse) {
    const int n = presses_.Value();
    std::vector<TGn>& work = ctx.click.WorkPixels;
    if (ctx.Armed(ArmedTool::CharsPlace) && n > 0 && n <= static_cast<int>(work.size()))
        ctx.RubberLine(work[n - 1], ctx.click.RubberEnd, mouse);
}

// The found object's characteristic under the press, noted as the one found; -1, said to
// the operator, when there is none.
int CharsTool::UnderPress(const Press& press) {
    TObj* obj = ctx.ws.map.CurrentObject;
    const int index = obj ? FindCharsAt(ctx.ws, press.pixel) : -1;
    ctx.click.FoundNumber = index;
    if (index < 0) ctx.dialogs.ShowMessage("Характеристика не найдена.");
    return index;
}

// Row 1: the characteristic under the press is opened in its dialog. It takes the current
// default font whatever the dialog answers; its anchor and end stay where they are.
bool CharsTool::Correct(const Press& press) {
    if (!ctx.Armed(ArmedTool::CharsCorrect)) return false;
    TObj* obj = ctx.ws.map.CurrentObject;
    const int index = UnderPress(press);
    if (index < 0) return true;
    TChars& chars = obj->Chars[index];
    if (ctx.canvas) DrawChars(*ctx.canvas, ctx.ws, chars, true);
    {
        EditStepScope step(ctx.ws.map, "Корректировать характеристику");
        TouchObject(ctx.ws.map, *obj);
        ApplyDefaultFont(ctx.ws, chars, ctx.canvas);
        Ask(chars);
    }
    ctx.ui.MapChanged();
    if (ctx.canvas) DrawChars(*ctx.canvas, ctx.ws, chars, false);
    ctx.ui.Repaint();
    ctx.ResetModes();
    ctx.ui.EnableObjectCommands(false);
    ctx.ui.Prompt("");
    return true;
}

// Row 2: the characteristic under the press is painted out and leaves its object.
bool CharsTool::Delete(const Press& press) {
    if (!ctx.Armed(ArmedTool::CharsDelete)) return false;
    TObj* obj = ctx.ws.map.CurrentObject;
    const int index = UnderPress(press);
    if (index < 0) return true;
    if (ctx.canvas) DrawChars(*ctx.canvas, ctx.ws, obj->Chars[index], true);
    {
        EditStepScope step(ctx.ws.map, "Удалить характеристику");
        TouchObject(ctx.ws.map, *obj);
        obj->Chars.erase(obj->Chars.begin() + index);
    }
    ctx.ui.MapChanged();
    // The record it pointed at is gone, and the ones after it have moved.
    ctx.ws.map.CurrentChars = nullptr;
    ctx.ui.Repaint();
    ctx.ResetModes();
    ctx.Disarm(ArmedTool::CharsDelete);
    ctx.ui.EnableObjectCommands(false);
    ctx.ui.SetStatus2(1, "");
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.ui.Prompt("Характеристика удалена.");
    return true;
}

// Row 3: the anchor press, and for an arbitrary placement the press giving the direction.
// The block's end lies s0 x n pixels from the anchor (s0 the default font size, n the
// characters of its text), to the right or towards the second press.
bool CharsTool::Place(const Press& pressed) {
    if (!ctx.Armed(ArmedTool::CharsPlace)) return false;
    if (!newChars_) {
        ctx.ResetModes();
        return true;
    }
    TChars& chars = *newChars_;
    const TGn press = pressed.pixel;
    const double reach = double(ctx.ws.font.DefaultFontSize) * charCount(chars.CharText);
    if (presses_.Value() == 0) {
        ctx.click.WorkPixels.assign(1, press);
        if (ctx.canvas) MarkCircle(*ctx.canvas, press, 2);
        const TXY anchor = ScreenToWorld(ctx.ws, press);
        const TXY end = ScreenToWorld(ctx.ws, TGn{press.x + static_cast<int>(reach), press.y});
        chars.X1 = anchor.X;
        chars.Y1 = anchor.Y;
        chars.X2 = end.X;
        chars.Y2 = end.Y;
        ApplyDefaultFont(ctx.ws, chars, ctx.canvas);
        if (ctx.canvas) ctx.canvas->MoveTo(press.x, press.y);
        if (chars.Placement == 2) {
            ctx.ui.Prompt("Укажите конец.");
            presses_.Set(1);
            return true;
        }
        AttachNew();
        return true;
    }
    if (presses_.Value() == 1 && !ctx.click.WorkPixels.empty()) {
        const TGn first = ctx.click.WorkPixels[0];
        if (ctx.click.WorkPixels.size() < 2) ctx.click.WorkPixels.resize(2);
        ctx.click.WorkPixels[1] = press;
        if (ctx.canvas) {
            // Takes the rubber line off the picture.
            ctx.canvas->SetPenMode(PenMode::NotXor);
            ctx.canvas->MoveTo(first.x, first.y);
            ctx.canvas->LineTo(press.x, press.y);
        }
        const Direction dir = DirectionAngle(first.x, first.y, press.x, press.y);
        // A second press on the anchor itself gives no direction: the end stays to the
        // right, as for the standard placement.
        if (dir.Angle != kNoDirection) {
            const TXY end =
                ScreenToWorld(ctx.ws, TGn{RoundHalfEven(first.x + std::cos(dir.Angle) * reach),
                                          RoundHalfEven(first.y + std::sin(dir.Angle) * reach)});
            chars.X2 = end.X;
            chars.Y2 = end.Y;
        }
        AttachNew();
        ctx.click.WorkPixels.clear();
    }
    return true;
}

// The placed characteristic joins CurrentObject's list and is drawn.
void CharsTool::AttachNew() {
    TObj* obj = ctx.ws.map.CurrentObject;
    std::unique_ptr<TChars> chars = std::move(newChars_);
    ctx.ws.map.CurrentChars = nullptr;
    presses_.Reset();
    if (obj && obj->CharsCount() >= kMaxCharsPerObject) {
        ctx.dialogs.ShowMessage("У объекта уже " + std::to_string(kMaxCharsPerObject) +
                                " характеристик.");
        chars.reset();
    }
    if (chars && obj) {
        EditStepScope step(ctx.ws.map, "Создать характеристику");
        TouchObject(ctx.ws.map, *obj);
        obj->Chars.push_back(*chars);
        ctx.ws.map.CurrentChars = &obj->Chars.back();
        ctx.ui.MapChanged();
    }
    ctx.ResetModes();
    ctx.ui.EnableObjectCommands(false);
    ctx.ui.Prompt("");
    if (ctx.canvas) {
        ctx.canvas->SetPenMode(PenMode::Copy);
        if (ctx.ws.map.CurrentChars)
            DrawChars(*ctx.canvas, ctx.ws, *ctx.ws.map.CurrentChars, false);
    }
    ctx.ui.Repaint();
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
}

}  // namespace travik
