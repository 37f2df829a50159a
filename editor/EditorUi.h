// The only way the editor reaches the window: messages, questions, input boxes, status
// panels, buttons, the object commands, cursor, repaint and the modal dialogs. The main
// window implements it with real widgets; tests use a scripted fake.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Obj.h"

namespace travik {

// Tool buttons and menu items whose state the editor reads or sets.
enum class UiButton {
    FindButton,       // "Искать объект"
    BlickButton,      // "Мигание"
    KfUv,             // "Увеличить"
    NachUzelButton,   // "Начать с узла"
    EndUzelButton,    // "Закончить на узле"
    PiketButton1,     // "По пикетам"
    GeocordButton,    // "Координаты и расстояния"
    MoveRastrButton,  // "Перемещение изображения"
};

enum class UiCursor { Default, HourGlass, HandPoint };

// The modal dialog "Тип объекта": true for "Площадной", false for "Линейный".
struct ObjectTypeAnswer {
    bool area = true;
};

// The name dialog "Названия": the texts and the category of one map name, filled in before
// the dialog opens and read back after it. NameLayer is the category list's index (-1:
// none); choosing a category takes effect at once, so it comes back even from Cancel.
struct NameDialogData {
    std::string OldName;  // "Старое название"
    std::string NewName;  // "Новое название"
    int NameLayer = -1;   // "Слой"
};

// The dialog "Характеристика объекта" (TCharsForm): the edit boxes Edit1 .. Edit17 by their
// numbers, the chosen kind's radio button and the orientation, filled before the dialog
// opens and read back after OK.
struct CharsDialogData {
    int Kind = 1;                      // RadioButton1 .. RadioButton6
    std::array<std::string, 18> Edit;  // Edit[1] .. Edit[17]; Edit[0] is not used
    bool Arbitrary = false;            // "Произвольная" chosen rather than "Стандартная"
};

// The font dialog of the "Шрифт" button, preset before it opens and read back after OK.
struct FontDialogData {
    std::string Name;
    int Size = 8;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    std::int64_t Color = 0;  // 0x00BBGGRR; negative for a system colour
};

// The control point dialog "Геодезические координаты" (TOrnDlg): the texts of Edit1 .. Edit8
// (X, Y; B and L as degrees, minutes, seconds) and the number of the point being entered.
// The same data go into every showing, so each field keeps what was typed for the previous
// point. TypedKind is the kind the operator's typing chose while the dialog was open
// (1: a change in X, 2: a change in B degrees; 0: neither), and comes back even from Cancel.
struct OrnDialogData {
    std::array<std::string, 9> Edit;  // Edit[1] .. Edit[8]; Edit[0] is not used
    int PointNumber = 1;
    int TypedKind = 0;
};

// The results dialog "Результаты ориентирования" (TRezOrnDlg): one row a control point with
// its residuals in both approximations, already in their texts, and the choice of "Принять"
// ("Второе" at first), which counts however the dialog is closed.
struct OrnResultRow {
    std::string Number, Dx1, Dy1, Dx2, Dy2;
};
struct OrnResultsData {
    std::vector<OrnResultRow> Rows;
    bool AcceptFirst = false;
};

class EditorUi {
public:
    virtual ~EditorUi() = default;

    // Message box with an OK button.
    virtual void Message(const std::string& text) = 0;
    // Information box with an OK button.
    virtual void Information(const std::string& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool Question(const std::string& text) = 0;
    // Input box; nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& defaultText) = 0;

    // Status panels: StatusBar1 (lower, panels 0..5; panel 4 is the prompt) and StatusBar2
    // (upper, panels 0..3).
    virtual void SetStatus1(int panel, const std::string& text) = 0;
    virtual void SetStatus2(int panel, const std::string& text) = 0;
    void Prompt(const std::string& text) { SetStatus1(4, text); }

    virtual void SetButtonDown(UiButton button, bool down) = 0;
    virtual bool IsButtonDown(UiButton button) const = 0;
    virtual void SetButtonEnabled(UiButton button, bool enabled) = 0;

    // The 25 commands that act on a found object, all together.
    virtual void EnableObjectCommands(bool enabled) = 0;
    // The node commands, once nodes exist.
    virtual void EnableNodeCommands() = 0;

    virtual void SetCursor(UiCursor cursor) = 0;
    // Shows the picture again after the editor drew on it.
    virtual void Repaint() = 0;
    // Full redraw of the map (the "Обновить экран" command).
    virtual void Redraw() = 0;

    // The dialog "Тип объекта".
    virtual ObjectTypeAnswer AskObjectType() = 0;

    // The objects of the map changed (an object made, moved or edited): the window keeps
    // track of what is not saved yet.
    virtual void MapChanged() {}
    // The names or the nodes changed, or were written to their files: the window keeps
    // track of what would be lost on closing.
    virtual void NamesChanged() {}
    virtual void NodesChanged() {}
    virtual void NamesSaved() {}
    virtual void NodesSaved() {}
    // The dialog "Названия" (TVvodNaz) over `data`; true for "OK". Without a window
    // there is nobody to answer, which counts as Cancel.
    virtual bool TVvodNaz(NameDialogData& data) {
        (void)data;
        return false;
    }

    // The dialog "Характеристика объекта" over `data`; true for OK. Without a window
    // nobody answers, which counts as Cancel.
    virtual bool TCharsForm(CharsDialogData& data) {
        (void)data;
        return false;
    }
    // The font dialog FontDialog1 over `font`; true for OK.
    virtual bool FontDialog1(FontDialogData& font) {
        (void)font;
        return false;
    }

    // The control point dialog over `data`; true for "Принять". Unanswered, a Cancel.
    virtual bool TOrnDlg(OrnDialogData& data) {
        (void)data;
        return false;
    }
    // The results dialog over `data`; unanswered, the choice stays as it was filled in.
    virtual void TRezOrnDlg(OrnResultsData& data) { (void)data; }
    // The window "Результаты ориентирования" (TOrnPresizFrm) listing `lines`.
    virtual void TOrnPresizFrm(const std::vector<std::string>& lines) { (void)lines; }

    // The view: zoom to the picture rectangle between two corners (in any order), the
    // picture moved inside its scroll box (dragging), and scrolling by pixels.
    virtual void ZoomToRectangle(TGn first, TGn second) = 0;
    virtual void MoveImageBy(int dx, int dy) = 0;
    virtual void ScrollBy(int dx, int dy) = 0;
    // Client size of the main window, for Page Up/Down and Home/End.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
};

}  // namespace travik
