// The dialogs only the main window asks: questions, the file dialogs, and the dialogs of
// its own commands (layers, colours, printing, passport, sheets, joining, file
// information). They extend the editor's dialogs, so that one port answers both; the
// program answers it with real dialogs (app/QtDialogs.h), tests with a script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/EditorDialogs.h"
#include "geodesy/Trapezium.h"
#include "model/ObjectStyle.h"
#include "model/Passport.h"
#include "symbology/PrintScale.h"

namespace travik {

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
    std::string Text;                    // the warning
    bool OfferOtherOrientation = false;  // the sheet turned takes the print whole
    std::string SmallerScale;            // "1:14 000", the scale at which it fits
    int Pages = 0;                       // the sheets of the print in pieces
};

// Virtual inheritance lets a test's scripted window dialogs take the editor's scripted
// answers as they are.
class WindowDialogs : public virtual EditorDialogs {
public:
    // A Yes/No question; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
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
    // The save dialog of an export, titled `caption`: `suggested` proposed, and a name typed
    // without an extension given the one of the filter chosen. The plain save dialog where a port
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
};

}  // namespace travik
