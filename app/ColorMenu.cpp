// "Изменить цвет": the found object's pen and brush, for it alone or for every object of its
// code, changed in the colour dialog as one edit step.
#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "app/WindowDialogs.h"
#include "model/StyleChanges.h"

namespace travik {

void TForm1::ColorButtonClick() {
    TObj* obj = ws_.map.CurrentObject;
    // Nothing found yet: there is no style to start from.
    if (!obj) {
        dialogs_->ShowMessage("Укажите объект.");
        return;
    }
    StyleDialogData data;
    data.Style = obj->Style();
    data.SemanticText = StatusBar1->Text(4).toStdString();
    if (dialogs_->EditObjectStyle(data)) {
        if (data.Target == StyleTarget::None) {
            dialogs_->ShowMessage("Не указано что изменять");
        } else {
            // The same style again changes nothing, and leaves the map as saved.
            if (SetObjectStyle(ws_.map, *obj, data.Style, data.Target == StyleTarget::AllOfCode) > 0)
                MapChanged();
            Redraw();
        }
    }
    EnableObjectCommands(false);
}

}  // namespace travik
