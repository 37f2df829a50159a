// The display layer commands of the window: forming layers, showing the map by layers, and
// switching the code filter off and on.
#include "app/MainWindow.h"
#include "app/SloysForms.h"
#include "app/WindowDialogs.h"

namespace travik {

void TForm1::FormCushesClick() {
    TSloysForm dialog(LayerFoldersOf(ws_), classifier_, *dialogs_, this);
    dialog.exec();
}

void TForm1::ShowCushesClick() {
    if (ws_.map.MapFileName.empty()) return dialogs_->ShowMessage("Нет карты.");
    TViewSloysFrm dialog(LayerFoldersOf(ws_), ws_.display, *dialogs_, [this] { RedrawByLayers(); }, this);
    dialog.exec();
    ShowCodeFilterState();
}

void TForm1::SloyOtklClick() {
    if (ws_.map.MapFileName.empty()) {
        ShowCodeFilterState();  // the click ticked it; nothing changed
        return dialogs_->ShowMessage("Нет карты.");
    }
    // Nothing is redrawn: the next redraw and the next search use the new state.
    ws_.display.CodeFilterOn = Action("SloyOtkl")->isChecked();
    ShowCodeFilterState();
}

void TForm1::RedrawByLayers() {
    ws_.display.CodeFilterOn = true;
    Redraw(true);
    ShowCodeFilterState();
}

void TForm1::ShowCodeFilterState() {
    Action("SloyOtkl")->setChecked(ws_.display.CodeFilterOn);
    // Objects the filter hides are not lost: say that a filter is on.
    SetStatus2(4, ws_.display.CodeFilterOn ? "Фильтр слоев включен" : "");
}

}  // namespace travik
