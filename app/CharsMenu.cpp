// The menu "Характеристики" handed to the editor.
#include "app/MainWindow.h"

namespace travik {

CommandRow TForm1::CharsMenu() {
    return Menu("CharsMenu", "Характеристики",
                {
                    // Offered once an object is found (EnableObjectCommands).
                    Item("CreaCharsMenu", "Создать/добавить ", Ed(&Editor::CreaCharsMenuClick),
                         Disabled),
                    Item("DeleteCharsMenu", "Удалить ", Ed(&Editor::DeleteCharsMenuClick),
                         Disabled),
                    Item("CharsChangeMenu", "Корректировать", Ed(&Editor::CharsChangeMenuClick),
                         Disabled),
                    Item("ChangeFontChars", "Заменить шрифт у всех характ.",
                         Ed(&Editor::ChangeFontCharsClick)),
                    Separator(),
                    Item("OtmenaChars", "Отмена", Ed(&Editor::OtmenaCharsClick)),
                });
}

}  // namespace travik
