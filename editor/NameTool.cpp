// Map names in the editor: placing a new name point by point, deleting, moving and
// correcting one found under the press, and the commands of the menu "Названия".
#include <algorithm>

#include "editor/EditSupport.h"
#include "editor/Editor.h"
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

// The name in its font, or in white (painted out) while `hidden`; NamesHidden is put back.
void Editor::PaintName(const TNazv& name, bool hidden) {
    if (!canvas_) return;
    const bool was = ws.display.NamesHidden;
    ws.display.NamesHidden = hidden || was;
    canvas_->SetPenMode(PenMode::Copy);
    DrawName(*canvas_, ws, name);
    ws.display.NamesHidden = was;
}

void Editor::DropNewName() {
    if (names_.newName && ws.map.CurrentName == names_.newName.get()) ws.map.CurrentName = nullptr;
    names_.newName.reset();
    names_.pixels.clear();
    names_.shownFrom = 0;
}

// The right press of row 22: the texts from the dialog, the default font, and the name
// joins the map. One point gives no line to write along, so the name is not finished.
// The shared ClickCount decides that the press finishes the name (the measuring tool, armed
// meanwhile, counts its points in it too); the lines taken off are the name's own.
void Editor::FinishName() {
    if (!names_.newName) return;
    if (names_.newName->Points.size() < 2) {
        dialogs.ShowMessage("Название не создано: укажите не менее двух точек.");
        return;
    }
    // The segments the rubber line left between the points, and the rubber line where the
    // mouse left it, go before the text is written.
    const std::vector<TGn>& p = names_.pixels;
    if (canvas_ && !p.empty()) {
        canvas_->SetPenWidth(1);
        canvas_->SetPenColor(kFeedbackBlue);
        canvas_->SetPenMode(PenMode::NotXor);
        for (size_t i = std::min(names_.shownFrom, p.size() - 1); i + 1 < p.size(); ++i) {
            canvas_->MoveTo(p[i].x, p[i].y);
            canvas_->LineTo(p[i + 1].x, p[i + 1].y);
        }
        canvas_->MoveTo(p.back().x, p.back().y);
        canvas_->LineTo(names_.rubberTo.x, names_.rubberTo.y);
        canvas_->SetPenMode(PenMode::Copy);
    }
    names_.pixels.clear();
    names_.shownFrom = 0;

    NameDialogData texts;
    texts.NameLayer = names_.newName->NameLayer;
    const bool ok = dialogs.AskName(texts);
    names_.newName->NameLayer = texts.NameLayer;
    Disarm(ArmedTool::NameCreate);
    click.ClickCount = 0;
    ui.Prompt("");
    if (!ok) {
        DropNewName();
        ui.Repaint();
        return;
    }
    names_.newName->OldName = texts.OldName;
    names_.newName->NewName = texts.NewName;
    ApplyDefaultFont(ws, *names_.newName, canvas_);
    TNazv& name = *names_.newName;
    {
        EditStepScope step(ws.map, "Создать название");
        AddName(ws.map, std::move(names_.newName));
    }
    ui.NamesChanged();
    PaintName(name, false);
    ui.Repaint();
}

// Row 22.
bool Editor::RowNameCreate(MouseButton b) {
    if (!Armed(ArmedTool::NameCreate)) return false;
    if (b == MouseButton::Right && click.ClickCount > 0) {
        FinishName();
        return true;
    }
    if (!names_.newName) {
        names_.newName = CreateName();
        ws.map.CurrentName = names_.newName.get();
    }
    const TGn press{click.ClickX, click.ClickY};
    names_.newName->Points.push_back(ScreenToWorld(ws.view, press));
    if (canvas_ && !names_.pixels.empty())
        LayRubberSegment(*canvas_, names_.pixels.back(), names_.rubberTo, press);
    names_.pixels.push_back(press);
    names_.rubberTo = press;
    ++click.ClickCount;
    return true;
}

// Row 23.
bool Editor::RowNameDelete(MouseButton) {
    if (!Armed(ArmedTool::NameDelete)) return false;
    const NameHit hit = FindNameAt(ws, {click.ClickX, click.ClickY});
    if (!hit.Found) {
        dialogs.ShowMessage("Название не найдено");
        return true;
    }
    PaintName(*ws.map.CurrentName, true);
    {
        EditStepScope step(ws.map, "Удалить название");
        RemoveName(ws.map);
    }
    ui.NamesChanged();
    Disarm(ArmedTool::NameDelete);
    ui.Prompt("Удалено.");
    ui.Repaint();
    return true;
}

// Row 24: the pick, then the press that gives the new place.
bool Editor::RowNameMove(MouseButton) {
    if (!Armed(ArmedTool::NameMove)) return false;
    if (EditState == Idle) {
        const NameHit hit = FindNameAt(ws, {click.ClickX, click.ClickY});
        if (!hit.Found) {
            dialogs.ShowMessage("Название не найдено");
            return true;
        }
        click.SavedPixel = hit.Pixel;
        click.ClickCount = 0;
        EditState = NamePicked;
        ui.Prompt("Укажите новое место названия");
        return true;
    }
    if (EditState != NamePicked || click.ClickCount != 0) return false;
    TNazv* name = ws.map.CurrentName;
    if (name) {
        // The whole name shifts by the ground distance between the two pixels, so that the
        // points keep their exact relative positions.
        const TXY from = ScreenToWorld(ws.view, click.SavedPixel);
        const TXY to = ScreenToWorld(ws.view, TGn{click.ClickX, click.ClickY});
        PaintName(*name, true);
        EditStepScope step(ws.map, "Переместить название");
        TouchName(ws.map, *name);
        for (TXY& p : name->Points) {
            p.X += to.X - from.X;
            p.Y += to.Y - from.Y;
        }
        ui.NamesChanged();
        PaintName(*name, false);
    }
    click.ClickCount = 1;
    Disarm(ArmedTool::NameMove);
    EditState = NameMoved;
    ui.Prompt("");
    ui.Repaint();
    return true;
}

// Row 25.
bool Editor::RowNameCorrect(MouseButton) {
    if (!Armed(ArmedTool::NameCorrect)) return false;
    const NameHit hit = FindNameAt(ws, {click.ClickX, click.ClickY});
    if (!hit.Found) {
        dialogs.ShowMessage("Название не найдено");
        return true;
    }
    TNazv& name = *ws.map.CurrentName;
    NameDialogData texts{name.OldName, name.NewName, name.NameLayer};
    const bool ok = dialogs.AskName(texts);
    EditStepScope step(ws.map, "Корректировать название");
    TouchName(ws.map, name);
    if (name.NameLayer != texts.NameLayer) ui.NamesChanged();
    name.NameLayer = texts.NameLayer;
    if (ok) {
        ui.NamesChanged();
        PaintName(name, true);
        name.OldName = texts.OldName;
        name.NewName = texts.NewName;
        PaintName(name, false);
        ui.Repaint();
    }
    Disarm(ArmedTool::NameCorrect);
    ui.Prompt("");
    return true;
}

void Editor::NazvaniaClick() {
    ResetModes();
    ws.display.BlinkOn = false;
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::BlickButton, false);
    ui.SetButtonDown(UiButton::FindButton, false);
    EditState = Idle;
    ui.SetStatus1(5, "");
}

void Editor::CreaNazvClick() {
    ResetModes();
    click.ClickCount = 0;
    Arm(ArmedTool::NameCreate);
    DropNewName();
    names_.newName = CreateName();
    ws.map.CurrentName = names_.newName.get();
    if (canvas_) canvas_->SetFontColor(kBlack);
    ui.Prompt("Укажите местоположение названия.");
}

void Editor::VyvNazvClick(bool show) {
    if (ws.map.NamesFileName.empty()) {
        dialogs.ShowMessage("Нет файла названий.");
        return;
    }
    if (!canvas_) return;
    canvas_->SetPenMode(PenMode::Copy);
    canvas_->SetFontColor(kBlack);
    ui.SetCursor(UiCursor::HourGlass);
    DrawNames(*canvas_, ws, show);
    ui.SetCursor(UiCursor::Default);
    ui.Repaint();
}

void Editor::MoveNazvClick() {
    ResetModes();
    Arm(ArmedTool::NameMove);
    EditState = Idle;
    ui.Prompt("Укажите название.");
}

void Editor::DelNazvClick() {
    ResetModes();
    Arm(ArmedTool::NameDelete);
    click.ClickCount = 0;
    ui.Prompt("Укажите название.");
}

void Editor::KorrNazvClick() {
    ResetModes();
    Arm(ArmedTool::NameCorrect);
    ui.Prompt("Укажите название.");
}

// The first use paints every name out in white, the second brings them back.
void Editor::DisplDeletClick(bool show) {
    if (ws.map.NamesFileName.empty()) {
        dialogs.ShowMessage("Нет имени файла.");
        return;
    }
    ws.display.NamesHidden = !ws.display.NamesHidden;
    if (!canvas_) return;
    canvas_->SetPenMode(PenMode::Copy);
    DrawNames(*canvas_, ws, show);
    ui.Repaint();
}

void Editor::SaveNazClick() {
    MapState& map = ws.map;
    if (map.NamesFileName.empty()) {
        // Without a map there is no folder and base name to put the names file beside.
        if (map.MapFileName.empty()) {
            dialogs.ShowMessage("Нет имени файла.");
            return;
        }
        map.NamesFileName = ChangeFileExt(map.MapFileName, ".nzm");
    }
    map.NamesFileName = ChangeFileExt(map.NamesFileName, ".nzm");
    if (map.NameList.empty()) return;
    ui.SetCursor(UiCursor::HourGlass);
    try {
        WriteNamesFile(map, map.NamesFileName);
        ui.NamesSaved();
    } catch (const TravikError& e) {
        ui.SetCursor(UiCursor::Default);
        dialogs.ShowMessage(e.what());
        return;
    }
    ui.SetCursor(UiCursor::Default);
}

void Editor::CancelNazClick() {
    ResetModes();
    click.ClickCount = 0;
    DropNewName();
    ui.SetStatus1(5, "");
}

}  // namespace travik
