// "Файл" / "Экспорт ": the DXF export and the DXF layer set-up.
#include "app/AcadForms.h"
#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "dxf/DxfExport.h"
#include "app/WindowDialogs.h"

namespace travik {

void TForm1::AutoCadMenuClick() {
    if (ws_.map.MapFileName.empty()) return dialogs_->ShowMessage(kDxfNoMap);
    DxfProgressPanel progress;
    // The callbacks capture this form, which outlives the dialog: it is local, and exec() returns
    // before it is destroyed.
    progress.Begin = [this] { StatusBar1->BeginProgress(3); };
    progress.Set = [this](int percent) { StatusBar1->SetPercent(percent); };
    progress.End = [this] { StatusBar1->EndProgress(); };
    TACadForm dialog(ws_, *dialogs_, std::move(progress), this);
    dialog.exec();
}

void TForm1::AcadNastrSloyMenuClick() {
    // The dialog keeps a reference to classifier_, so its rows are the entries as they stand when
    // it opens.
    TAcadSloiFrm dialog(LayerFoldersOf(ws_), classifier_, *dialogs_, this);
    dialog.exec();
}

}  // namespace travik
