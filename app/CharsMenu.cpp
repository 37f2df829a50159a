// The menu "Характеристики" handed to the editor.
#include "app/MainWindow.h"

namespace travik {

std::function<void()> TForm1::OnFoundObject(std::function<void()> command) {
    return [this, command = std::move(command)] {
        if (!objectFound_) return dialogs_->ShowMessage(kFindObjectFirst);
        command();
    };
}

CommandRow TForm1::CharsMenu() {
    return Menu("CharsMenu", "Характеристики",
                {
                    // They act on the object found: always offered, they say so when no
                    // object is found (EnableObjectCommands says when one is).
                    Item("CreaCharsMenu", "Создать/добавить ",
                         OnFoundObject(Ed(&Editor::Chars, &CharsTool::CreaCharsMenuClick))),
                    Item("DeleteCharsMenu", "Удалить ",
                         OnFoundObject(Ed(&Editor::Chars, &CharsTool::DeleteCharsMenuClick))),
                    Item("CharsChangeMenu", "Корректировать",
                         OnFoundObject(Ed(&Editor::Chars, &CharsTool::CharsChangeMenuClick))),
                    Item("ChangeFontChars", "Заменить шрифт у всех характ.",
                         Ed(&Editor::Chars, &CharsTool::ChangeFontCharsClick)),
                    Separator(),
                    Item("OtmenaChars", "Отмена", Ed(&Editor::Chars, &CharsTool::OtmenaCharsClick)),
                });
}

}  // namespace travik
