// The dialogs the editor asks the operator through: message and information boxes, input
// boxes and the small modal dialogs of its tools (object type, name, characteristic, font,
// control point, sheet, orientation results, semantics replacement). The window answers
// them with real dialogs (app/QtDialogs.h), tests with a script. Each dialog fills or
// returns a plain struct, so every rule about what the values mean stays with the caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace travik {

class SemChangeSession;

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
    bool Arbitrary = false;  // "Произвольная" chosen rather than "Стандартная"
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
// its residuals in both approximations, already in their texts, each approximation's root
// mean square residual, and the choice of "Принять" (at first the approximation with the
// smaller one), which counts however the dialog is closed.
// With the sheet's scale known, each row also gives the residual of the approximation
// offered on paper ("0.12 мм", Marked when over the limit) and the residual with the point
// left out of the fit.
struct OrnResultRow {
    std::string Number, Dx1, Dy1, Dx2, Dy2;
    std::string PaperMm, LeaveOneOutMm;
    bool Marked = false;
};
struct OrnResultsData {
    std::vector<OrnResultRow> Rows;
    bool AcceptFirst = false;
    std::string Rms1, Rms2;  // "0.04 мм" on paper, "0.42 м" without the sheet's scale
    bool OnPaper = false;    // the millimetre columns are filled
    std::string Suspect;     // "Вероятно, ошибочна точка 3", or empty
};

// The sheet of "Углы рамки по номенклатуре": its system (1942 or 1963), the denominator of
// its scale and its nomenclature, offered from the passport when it holds one.
struct SheetChoice {
    int System = 1942;
    int Scale = 10000;
    std::string Nomenclature;
};

class EditorDialogs {
public:
    virtual ~EditorDialogs() = default;

    // A message with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // An information box with an OK button.
    virtual void ShowInformation(const std::string& text) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& defaultText) = 0;
    // The dialog "Тип объекта".
    virtual ObjectTypeAnswer AskObjectType() = 0;
    // The name dialog "Названия" over `data`; true for "OK". The category comes back from
    // Cancel too, the texts only from OK.
    virtual bool AskName(NameDialogData& data) = 0;
    // The dialog "Характеристика объекта" over `data`; true for OK.
    virtual bool EditChars(CharsDialogData& data) = 0;
    // The font dialog of "Шрифт" over `font`; true for OK.
    virtual bool ChooseFont(FontDialogData& font) = 0;
    // The control point dialog "Геодезические координаты" over `data`; true for
    // "Принять". The fields and TypedKind come back however it is closed.
    virtual bool AskControlPoint(OrnDialogData& data) = 0;
    // The sheet whose frame corners are to be clicked; true for OK. A port without the
    // dialog never starts the corner entry.
    virtual bool AskSheet(SheetChoice& /*sheet*/) { return false; }
    // The orientation results with the choice of approximation.
    virtual void ShowOrientationResults(OrnResultsData& data) = 0;
    // The stored residuals, one line a point.
    virtual void ShowResidualList(const std::vector<std::string>& lines) = 0;
    // The dialog "Замена семантики" over `session` (editor/SemChange.h): every choice in its
    // boxes and every press of "Заменить" goes to the session, and its captions show the
    // session's. A port without the dialog never opens it.
    virtual void ShowSemChange(SemChangeSession& /*session*/) {}
};

}  // namespace travik
