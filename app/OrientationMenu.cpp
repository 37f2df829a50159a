// The menu "Ориентирование" and "Сохранить ориентировку" of "Файл": each command handed to
// the editor, and what the window does once an orientation has been computed.
#include <QAction>

#include "app/MainWindow.h"
#include "model/View.h"

namespace travik {

void TForm1::ConnectOrientationMenu() {
    auto on = [this](const char* name, auto handler) {
        connect(Action(name), &QAction::triggered, this, handler);
    };
    on("OrnPointsCrea", [this] { editor_->OrnPointsCreaClick(); });
    on("OrnExecute", [this] { OrnExecuteClick(); });
    on("OrnPresizMenu", [this] { editor_->OrnPresizMenuClick(); });
    on("OrnSave", [this] { editor_->OrnSaveClick(); });
    on("OrnWorldFile", [this] { editor_->OrnWorldFileClick(rasterFileName_); });
}

void TForm1::OrnExecuteClick() {
    if (!editor_->OrnExecuteClick()) return;
    FitViewScale(ws_.view, screenWidth_);
    Action("UzelsMenu1")->setEnabled(true);
    Action("OrnPresizMenu")->setVisible(true);
}

}  // namespace travik
