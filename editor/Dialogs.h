// Every dialog the program shows, one method a dialog: message and information boxes,
// questions, input boxes, the small modal dialogs, file dialogs. The editor and the main
// window ask the operator only through this port; the program answers it with real
// dialogs (app/QtDialogs.h), tests with a script. Each dialog fills or returns a plain
// struct, so every rule about what the values mean stays with the caller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geodesy/Trapezium.h"
#include "model/ObjectStyle.h"
#include "model/Passport.h"
#include "symbology/PrintScale.h"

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
    std::string Suspect;   // "Вероятно, ошибочна точка 3", or empty
};

// The sheet of "Углы рамки по номенклатуре": its system (1942 or 1963), the denominator of
// its scale and its nomenclature, offered from the passport when it holds one.
struct SheetChoice {
    int System = 1942;
    int Scale = 10000;
    std::string Nomenclature;
};

// The colour dialog "Color" (TColorForm): the found object's pen and brush and its
// classifier text, read back after "Сохранить" with what they are for ("Принять ").
enum class StyleTarget { None, ThisObject, AllOfCode };
struct StyleDialogData {
    ObjectStyle Style;
    std::string SemanticText;
    StyleTarget Target = StyleTarget::None;
};

enum class SaveAnswer { Yes, No, Cancel };

// The trapezium window "Трапеция": the sheet's corners, sides and zone as computed, the
// scale and the nomenclature its captions show.
struct TrapeziumWindowData {
    Trapezium Sheet;
    int Scale = 0;
    std::string Nomenclature;
};

// The join dialog "Объединить файлы": the picked ".orm" files (full paths, in the file
// list's order) and "Имя общего файла", read back after OK.
struct JoinDialogData {
    std::vector<std::string> Files;
    std::string Name;
    // Metres within which line ends of different maps at the common frame are brought
    // together (and the lines they end joined); 0: the lines stay as they are.
    double Snap = 0;
};

// The outcome of the object layer dialog: OK with the selected row (Index -1 when nothing
// is selected), "&Close", or the window closed by its frame or Esc (nothing changes).
enum class LayerButton { Ok, Close, Dismissed };
struct LayerChoice {
    LayerButton Button = LayerButton::Dismissed;
    int Index = -1;
    std::string Name;  // the selected row's text
};

// What to do with a print that does not fit its sheet.
enum class PrintFitAnswer { AsIs, OtherOrientation, SmallerScale, SeveralPages, Cancel };
struct PrintFitQuestion {
    std::string Text;                   // the warning
    bool OfferOtherOrientation = false;  // the sheet turned takes the print whole
    std::string SmallerScale;           // "1:14 000", the scale at which it fits
    int Pages = 0;                      // the sheets of the print in pieces
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message with an OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // An information box with an OK button.
    virtual void ShowInformation(const std::string& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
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
    // The colour dialog over `data`; true for "Сохранить", false for "Отмена". A port
    // without the dialog changes no colour.
    virtual bool EditObjectStyle(StyleDialogData& /*data*/) { return false; }
    // The three-way question asked before unsaved changes would be lost.
    virtual SaveAnswer AskSaveChanges(const std::string& text) = 0;

    // File dialogs: the chosen path, or empty when cancelled. `filter` is in Qt's form.
    virtual std::string OpenMapFileName(const std::string& filter) = 0;
    virtual std::string SaveMapFileName(const std::string& filter) = 0;
    virtual std::string OpenRasterFileName(const std::string& filter) = 0;
    // The save dialog of the DXF export, opened on `defaultPath` (the map's folder and name
    // with ".dxf").
    virtual std::string SaveDxfFileName(const std::string& defaultPath) = 0;
    // The save dialog of an export, titled `caption`: `suggested` proposed, and a name typed without an
    // extension given the one of the filter chosen. The plain save dialog where a port
    // has no dialog of its own for it.
    virtual std::string SaveExportFileName(const std::string& caption, const std::string& filter,
                                           const std::string& suggested) {
        (void)caption;
        (void)suggested;
        return SaveMapFileName(filter);
    }

    // The open and save dialogs of a file that has a place of its own (the classifier
    // edited): opened in the folder of `suggested` with its name in the name box. The map's
    // dialogs where a port has none of its own.
    virtual std::string OpenFileNameAt(const std::string& filter, const std::string& suggested) {
        (void)suggested;
        return OpenMapFileName(filter);
    }
    virtual std::string SaveFileNameAt(const std::string& filter, const std::string& suggested) {
        (void)suggested;
        return SaveMapFileName(filter);
    }

    // The object layer dialog, shown modally with `current` selected (-1: none).
    virtual LayerChoice ChooseObjectLayer(int current) = 0;
    // The image properties window with the picture's size.
    virtual void ShowImageProperties(int width, int height) = 0;
    virtual void ShowAboutBox() = 0;
    // The print scale dialog, opened anew for each print over `choice` (as the caller
    // starts it: no scale button, "Произвольный масштаб" unticked, "A3"); true for OK,
    // with the choice read back.
    virtual bool AskPrintScale(PrintScaleChoice& choice) = 0;
    // A print that does not fit its sheet: the warning and what the operator takes
    // instead. A port without the question prints as asked.
    virtual PrintFitAnswer AskPrintFit(const PrintFitQuestion& question) {
        (void)question;
        return PrintFitAnswer::AsIs;
    }
    // The passport dialog "Паспорт трапеции" over `passport`; true for "Сохранить", with
    // the entries read back.
    virtual bool EditPassport(TPassport& passport) = 0;
    // The sheet scale dialog "Выбор масштаба" for the sheet system `system` (1942 or 1963;
    // 1963 offers 1:100 000 and larger only); true for OK, with `scale` the chosen
    // denominator or 0 when no scale button is chosen.
    virtual bool AskSheetScale(int system, int& scale) = 0;
    // The trapezium window, with its point conversion panel.
    virtual void ShowTrapezium(const TrapeziumWindowData& data) = 0;
    // The join dialog over `data`; true for OK.
    virtual bool AskJoinMaps(JoinDialogData& data) = 0;
    // While the join runs the join dialog stands over `data` with the caption "Ждите.
    // Создается общий файл."; false takes it away. A port without the dialog shows nothing.
    virtual void ShowJoinRunning(const JoinDialogData& /*data*/, bool /*running*/) {}
    // "Информация о файле": the numbers of objects and names.
    virtual void ShowFileInfo(int objects, int names) = 0;
    // The colour dialog, solid colours only, preset to `color` (0x00BBGGRR); true for OK,
    // with the chosen colour read back.
    virtual bool ChooseColor(std::uint32_t& color) = 0;
    // The dialog "Замена семантики" over `session` (editor/SemChange.h): every choice in its
    // boxes and every press of "Заменить" goes to the session, and its captions show the
    // session's. A port without the dialog never opens it.
    virtual void ShowSemChange(SemChangeSession& /*session*/) {}
};

}  // namespace travik
