// What the main window asks of the operator: message boxes, questions, file dialogs and the
// small modal dialogs. The window makes every such call through this interface, so tests
// answer them from a script instead of waiting on a real modal window; the editor's
// interface grows from the same calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/EditorUi.h"

namespace travik {

enum class SaveAnswer { Yes, No, Cancel };

// The outcome of the object layer dialog: OK with the selected row (Index -1 when nothing
// is selected), "&Close", or the window closed by its frame or Esc (nothing changes).
enum class LayerButton { Ok, Close, Dismissed };
struct LayerChoice {
    LayerButton Button = LayerButton::Dismissed;
    int Index = -1;
    std::string Name;  // the selected row's text
};

class WindowUi {
public:
    virtual ~WindowUi() = default;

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
    // The dialog "Тип объекта": true for "Площадной", false for "Линейный".
    virtual bool AskObjectTypeArea() = 0;
    // The name dialog "Названия" over `data`; true for "OK" (the category comes back
    // either way). Unanswered, it is a Cancel.
    virtual bool AskName(NameDialogData& data) {
        (void)data;
        return false;
    }
    // The dialog "Характеристика объекта" over `data`; true for OK. Unanswered, a Cancel.
    virtual bool EditChars(CharsDialogData& data) {
        (void)data;
        return false;
    }
    // The font dialog of "Шрифт" over `font`; true for OK. Unanswered, a Cancel.
    virtual bool ChooseFont(FontDialogData& font) {
        (void)font;
        return false;
    }
    // The control point dialog "Геодезические координаты" over `data`; true for
    // "Принять". Unanswered, a Cancel.
    virtual bool AskControlPoint(OrnDialogData& data) {
        (void)data;
        return false;
    }
    // The orientation results with the choice of approximation; unanswered, the choice
    // stays as filled in.
    virtual void ShowOrientationResults(OrnResultsData& data) { (void)data; }
    // The stored residuals, one line a point.
    virtual void ShowResidualList(const std::vector<std::string>& lines) { (void)lines; }
    // The three-way question asked before unsaved changes would be lost.
    virtual SaveAnswer AskSaveChanges(const std::string& text) = 0;

    // File dialogs: the chosen path, or empty when cancelled. `filter` is in Qt's form.
    virtual std::string OpenMapFileName(const std::string& filter) = 0;
    virtual std::string SaveMapFileName(const std::string& filter) = 0;
    virtual std::string OpenRasterFileName(const std::string& filter) = 0;

    // The object layer dialog, shown modally with `current` selected (-1: none).
    virtual LayerChoice ChooseObjectLayer(int current) = 0;
    // The image properties window with the picture's size.
    virtual void ShowImageProperties(int width, int height) = 0;
    virtual void ShowAboutBox() = 0;
};

}  // namespace travik
