// The menus "Узлы" and "Названия" of the main window: each command handed to the editor,
// with the file dialogs the node commands need and the name dialog.
#include <QMenu>
#include <QSpinBox>

#include "app/MainWindow.h"

namespace travik {

void TForm1::ConnectNodeAndNameMenus() {
    auto on = [this](const char* name, auto handler) {
        connect(Action(name), &QAction::triggered, this, handler);
    };
    auto saveAs = [this] {
        const std::string path = dialogs_->SaveMapFileName(SaveMapDialogFilter());
        if (!path.empty()) editor_->SaveUzlsAsClick(path);
    };

    on("CreaUzls", [this] { editor_->CreaUzlsClick(); });
    on("ShowUzls", [this] { editor_->ShowUzlsClick(SpinEdit->value()); });
    on("SaveUzls", [this, saveAs] {
        if (ws_.map.MapFileName.empty())
            saveAs();
        else
            editor_->SaveUzlsClick();
    });
    on("SaveUzlsAs", saveAs);
    on("ChangeUzl", [this] { editor_->ChangeUzlClick(); });
    on("LoadUzls1", [this] {
        const std::string path = dialogs_->OpenMapFileName(OpenMapDialogFilter());
        if (!path.empty()) editor_->LoadUzls1Click(path);
    });
    on("OtmenaUzlMenu", [this] { editor_->OtmenaUzlMenuClick(); });
    on("VosstanUzels", [this] { editor_->VosstanUzelsClick(); });

    // Opening the menu "Названия" ends whatever was going on.
    if (QMenu* names = Action("Nazvania")->menu())
        connect(names, &QMenu::aboutToShow, this, [this] { editor_->NazvaniaClick(); });
    auto shown = [this] { return Action("NazShow")->isChecked(); };
    on("CreaNazv", [this] { editor_->CreaNazvClick(); });
    on("VyvNazv", [this, shown] { editor_->VyvNazvClick(shown()); });
    on("MoveNazv", [this] { editor_->MoveNazvClick(); });
    on("DelNazv", [this] { editor_->DelNazvClick(); });
    on("KorrNazv", [this] { editor_->KorrNazvClick(); });
    on("DisplDelet", [this, shown] { editor_->DisplDeletClick(shown()); });
    on("SaveNaz", [this] { editor_->SaveNazClick(); });
    on("CancelNaz", [this] { editor_->CancelNazClick(); });
}

}  // namespace travik
