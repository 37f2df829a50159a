// The menu "Ориентирование": each command handed to the editor, and what the window does
// once an orientation has been computed.
#include <QAction>

#include "app/MainWindow.h"
#include "model/View.h"

namespace travik {

CommandRow TForm1::OrientationMenu() {
    return Menu("OrntMenu", "Ориентирование",
                {
                    Item("OrnPointsCrea", "Создать ориентир. точки",
                         Ed(&Editor::OrnPointsCreaClick)),
                    Item("OrnExecute", "Выполнить ориентирование", [this] { OrnExecuteClick(); }),
                    // Shown once an orientation has been computed.
                    Item("OrnPresizMenu", "Результаты", Ed(&Editor::OrnPresizMenuClick), Hidden),
                    Separator(),
                    Item("OrnWorldFile", "Сохранить привязку растра",
                         [this] { editor_->OrnWorldFileClick(rasterFileName_); }),
                });
}

void TForm1::OrnExecuteClick() {
    if (!editor_->OrnExecuteClick()) return;
    FitViewScale(ws_.view, screenWidth_);
    Action("UzelsMenu1")->setEnabled(true);
    Action("OrnPresizMenu")->setVisible(true);
}

}  // namespace travik
