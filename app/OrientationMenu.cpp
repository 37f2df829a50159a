// The menu "Ориентирование": each command handed to the editor, and what the window does
// once an orientation has been computed.
#include <QAction>

#include "app/MainWindow.h"
#include "gis/MapCrs.h"
#include "model/View.h"
#include "platform/Error.h"

namespace travik {

CommandRow TForm1::OrientationMenu() {
    return Menu(
        "OrntMenu", "Ориентирование",
        {
            Item("OrnPointsCrea", "Создать ориентир. точки", Ed(&Editor::OrnPointsCreaClick)),
            Item("OrnExecute", "Выполнить ориентирование", [this] { OrnExecuteClick(); }),
            // Shown once an orientation has been computed.
            Item("OrnPresizMenu", "Результаты", Ed(&Editor::OrnPresizMenuClick), Hidden),
            Separator(),
            Item("OrnWorldFile", "Сохранить привязку растра",
                 [this] { editor_->OrnWorldFileClick(rasterFileName_, RasterPrjText()); }),
        });
}

// The ".prj" of the map's coordinate system for the scan's world file; none when the
// system is not known (the world file alone still places the scan).
std::string TForm1::RasterPrjText() const {
    try {
        return MapPrjText(ws_.map, ws_.view);
    } catch (const TravikError&) {
        return {};
    }
}

void TForm1::OrnExecuteClick() {
    if (!editor_->OrnExecuteClick()) return;
    FitViewScale(ws_.view, screenWidth_);
    Action("UzelsMenu1")->setEnabled(true);
    Action("OrnPresizMenu")->setVisible(true);
}

}  // namespace travik
