// Map names in the editor: placing a new name point by point, deleting, moving and
// correcting one found under the press, and the commands of the menu "Названия".
#include "editor/NameTool.h"

#include <algorithm>

#include "editor/EditSupport.h"
#include "editor/NamePick.h"
#include "model/MapDocument.h"
#include "model/NamesFile.h"
#include "model/View.h"
#include "platform/Canvas.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "symbology/Names.h"

namespace travik {

namespace {

constexpr TColor kBlack = 0;

}  // namespace

bool NameTool::OnPress(const Press& press) {
    return Create(press) || Delete(press) || Move(press) || Correct(press);
}

void NameTool::OnMove(TGn mouse) {
    if (ctx.Armed(ArmedTool::NameCreate) && !pixels_.empty())
        ctx.RubberLine(pixels_.back(), rubberTo_, mouse);
}

void NameTool::PictureDrawnAnew() {
    if (ctx.Armed(ArmedTool::NameCreate) && newName_ && !pixels_.empty() &&
        pixels_.size() == newName_->Points.size()) {
        shownFrom_ = pixels_.size() - 1;
        pixels_.back() = WorldToScreen(ctx.ws.view, newName_->Points.back());
        rubberTo_ = pixels_.back();
    }
}

// The name in its font, or in white (painted out) while `hidden`; NamesHidden is put back.
void NameTool::Paint(const TNazv& name, bool hidden) {
    Canvas* canvas = ctx.canvas;
    if (!canvas) return;
    Workspace& ws = ctx.ws;
    const bool was = ws.display.NamesHidden;
    ws.display.NamesHidden = hidden || was;
    canvas->SetPenMode(PenMode::Copy);
    DrawName(*canvas, ws, name);
    ws.display.NamesHidden = was;
}

void NameTool::DropNew() {
    if (newName_ && ctx.ws.map.CurrentName == newName_.get()) ctx.ws.map.CurrentName = nullptr;
    newName_.reset();
    pixels_.clear();
    shownFrom_ = 0;
}

// The right press of row 22: the texts from the dialog, the default font, and the name
// joins the map. One point gives no line to write along, so the name is not finished.
// The shared press count decides that the press finishes the name (the measuring tool, armed
// meanwhile, counts its points in it too); the lines taken off are the name's own.
void NameTool::Finish() {
    if (!newName_) return;
    if (newName_->Points.size() < 2) {
        ctx.dialogs.ShowMessage("Название не создано: укажите не менее двух точек.");
        return;
    }
    Canvas* canvas = ctx.canvas;
    // The segments the rubber line left between the points, and the rubber line where the
    // mouse left it, go before the text is written.
    const std::vector<TGn>& p = pixels_;
    if (canvas && !p.empty()) {
        canvas->SetPenWidth(1);
        canvas->SetPenColor(kFeedbackBlue);
        canvas->SetPenMode(PenMode::NotXor);
        for (size_t i = std::min(shownFrom_, p.size() - 1); i + 1 < p.size(); ++i) {
            canvas->MoveTo(p[i].x, p[i].y);
            canvas->LineTo(p[i + 1].x, p[i + 1].y);
        }
        canvas->MoveTo(p.back().x, p.back().y);
        canvas->LineTo(rubberTo_.x, rubberTo_.y);
        canvas->SetPenMode(PenMode::Copy);
    }
    pixels_.clear();
    shownFrom_ = 0;

    NameDialogData texts;
    texts.NameLayer = newName_->NameLayer;
    const bool ok = ctx.dialogs.AskName(texts);
    newName_->NameLayer = texts.NameLayer;
    ctx.Disarm(ArmedTool::NameCreate);
    presses_.Reset();
    ctx.ui.Prompt("");
    if (!ok) {
        DropNew();
        ctx.ui.Repaint();
        return;
    }
    newName_->OldName = texts.OldName;
    newName_->NewName = texts.NewName;
    ApplyDefaultFont(ctx.ws, *newName_, canvas);
    TNazv& name = *newName_;
    {
        EditStepScope step(ctx.ws.map, "Создать название");
        AddName(ctx.ws.map, std::move(newName_));
    }
    ctx.ui.NamesChanged();
    Paint(name, false);
    ctx.ui.Repaint();
}

// Row 22.
bool NameTool::Create(const Press& press) {
    if (!ctx.Armed(ArmedTool::NameCreate)) return false;
    if (press.button == MouseButton::Right && presses_.Value() > 0) {
        Finish();
        return true;
    }
    if (!newName_) {
        newName_ = CreateName();
        ctx.ws.map.CurrentName = newName_.get();
    }
    newName_->Points.push_back(press.ground);
    if (ctx.canvas && !pixels_.empty())
        LayRubberSegment(*ctx.canvas, pixels_.back(), rubberTo_, press.pixel);
    pixels_.push_back(press.pixel);
    rubberTo_ = press.pixel;
    presses_.Step();
    return true;
}

// Row 23.
bool NameTool::Delete(const Press& press) {
    if (!ctx.Armed(ArmedTool::NameDelete)) return false;
    Workspace& ws = ctx.ws;
    const NameHit hit = FindNameAt(ws, press.pixel);
    if (!hit.Found) {
        ctx.dialogs.ShowMessage("Название не найдено");
        return true;
    }
    Paint(*ws.map.CurrentName, true);
    {
        EditStepScope step(ws.map, "Удалить название");
        RemoveName(ws.map);
    }
    ctx.ui.NamesChanged();
    ctx.Disarm(ArmedTool::NameDelete);
    ctx.ui.Prompt("Удалено.");
    ctx.ui.Repaint();
    return true;
}

// Row 24: the pick, then the press that gives the new place.
bool NameTool::Move(const Press& press) {
    if (!ctx.Armed(ArmedTool::NameMove)) return false;
    Workspace& ws = ctx.ws;
    ClickState& click = ctx.click;
    if (ctx.editState == Idle) {
        const NameHit hit = FindNameAt(ws, press.pixel);
        if (!hit.Found) {
            ctx.dialogs.ShowMessage("Название не найдено");
            return true;
        }
        click.SavedPixel = hit.Pixel;
        presses_.Reset();
        ctx.editState = NamePicked;
        ctx.ui.Prompt("Укажите новое место названия");
        return true;
    }
    if (ctx.editState != NamePicked || presses_.Value() != 0) return false;
    TNazv* name = ws.map.CurrentName;
    if (name) {
        // The whole name shifts by the ground distance between the two pixels, so that the
        // points keep their exact relative positions.
        const TXY from = ScreenToWorld(ws.view, click.SavedPixel);
        const TXY to = press.ground;
        Paint(*name, true);
        EditStepScope step(ws.map, "Переместить название");
        TouchName(ws.map, *name);
        for (TXY& p : name->Points) {
            p.X += to.X - from.X;
            p.Y += to.Y - from.Y;
        }
        ctx.ui.NamesChanged();
        Paint(*name, false);
    }
    presses_.Set(1);
    ctx.Disarm(ArmedTool::NameMove);
    ctx.editState = NameMoved;
    ctx.ui.Prompt("");
    ctx.ui.Repaint();
    return true;
}

// Row 25.
bool NameTool::Correct(const Press& press) {
    if (!ctx.Armed(ArmedTool::NameCorrect)) return false;
    Workspace& ws = ctx.ws;
    const NameHit hit = FindNameAt(ws, press.pixel);
    if (!hit.Found) {
        ctx.dialogs.ShowMessage("Название не найдено");
        return true;
    }
    TNazv& name = *ws.map.CurrentName;
    NameDialogData texts{name.OldName, name.NewName, name.NameLayer};
    const bool ok = ctx.dialogs.AskName(texts);
    EditStepScope step(ws.map, "Корректировать название");
    TouchName(ws.map, name);
    if (name.NameLayer != texts.NameLayer) ctx.ui.NamesChanged();
    name.NameLayer = texts.NameLayer;
    if (ok) {
        ctx.ui.NamesChanged();
        Paint(name, true);
        name.OldName = texts.OldName;
        name.NewName = texts.NewName;
        Paint(name, false);
        ctx.ui.Repaint();
    }
    ctx.Disarm(ArmedTool::NameCorrect);
    ctx.ui.Prompt("");
    return true;
}

void NameTool::NazvaniaClick() {
    ctx.ResetModes();
    ctx.ws.display.BlinkOn = false;
    ctx.modes.FindMode = false;
    ctx.ui.SetButtonDown(UiButton::BlickButton, false);
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.editState = Idle;
    ctx.ui.SetStatus1(5, "");
}

void NameTool::CreaNazvClick() {
    ctx.ResetModes();
    presses_.Reset();
    ctx.Arm(ArmedTool::NameCreate);
    DropNew();
    newName_ = CreateName();
    ctx.ws.map.CurrentName = newName_.get();
    if (ctx.canvas) ctx.canvas->SetFontColor(kBlack);
    ctx.ui.Prompt("Укажите местоположение названия.");
}

void NameTool::VyvNazvClick(bool show) {
    if (ctx.ws.map.NamesFileName.empty()) {
        ctx.dialogs.ShowMessage("Нет файла названий.");
        return;
    }
    Canvas* canvas = ctx.canvas;
    if (!canvas) return;
    canvas->SetPenMode(PenMode::Copy);
    canvas->SetFontColor(kBlack);
    ctx.ui.SetCursor(UiCursor::HourGlass);
    DrawNames(*canvas, ctx.ws, show);
    ctx.ui.SetCursor(UiCursor::Default);
    ctx.ui.Repaint();
}

void NameTool::MoveNazvClick() {
    ctx.ResetModes();
    ctx.Arm(ArmedTool::NameMove);
    ctx.editState = Idle;
    ctx.ui.Prompt("Укажите название.");
}

void NameTool::DelNazvClick() {
    ctx.ResetModes();
    ctx.Arm(ArmedTool::NameDelete);
    presses_.Reset();
    ctx.ui.Prompt("Укажите название.");
}

void NameTool::KorrNazvClick() {
    ctx.ResetModes();
    ctx.Arm(ArmedTool::NameCorrect);
    ctx.ui.Prompt("Укажите название.");
}

// The first use paints every name out in white, the second brings them back.
void NameTool::DisplDeletClick(bool show) {
    Workspace& ws = ctx.ws;
    if (ws.map.NamesFileName.empty()) {
        ctx.dialogs.ShowMessage("Нет имени файла.");
        return;
    }
    ws.display.NamesHidden = !ws.display.NamesHidden;
    Canvas* canvas = ctx.canvas;
    if (!canvas) return;
    canvas->SetPenMode(PenMode::Copy);
    DrawNames(*canvas, ws, show);
    ctx.ui.Repaint();
}

void NameTool::SaveNazClick() {
    MapState& map = ctx.ws.map;
    if (map.NamesFileName.empty()) {
        // Without a map there is no folder and base name to put the names file beside.
        if (map.MapFileName.empty()) {
            ctx.dialogs.ShowMessage("Нет имени файла.");
            return;
        }
        map.NamesFileName = ChangeFileExt(map.MapFileName, ".nzm");
    }
    map.NamesFileName = ChangeFileExt(map.NamesFileName, ".nzm");
    if (map.NameList.empty()) return;
    ctx.ui.SetCursor(UiCursor::HourGlass);
    try {
        WriteNamesFile(map, map.NamesFileName);
        ctx.ui.NamesSaved();
    } catch (const TravikError& e) {
        ctx.ui.SetCursor(UiCursor::Default);
        ctx.dialogs.ShowMessage(e.what());
        return;
    }
    ctx.ui.SetCursor(UiCursor::Default);
}

void NameTool::CancelNazClick() {
    ctx.ResetModes();
    presses_.Reset();
    DropNew();
    ctx.ui.SetStatus1(5, "");
}

}  // namespace travik
