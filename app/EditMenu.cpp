// The menu "Редактор" and the width tool button connected to the editor's commands on the
// found object.
#include "app/MainWindow.h"
#include "app/PictureView.h"

namespace travik {

void TForm1::ConnectEditMenu() {
    // The editor reports the changes it makes (MapChanged); the picture is shown again
    // after each command for the marks and drawings it made.
    auto edit = [this](const char* name, void (Editor::*command)()) {
        connect(Action(name), &QAction::triggered, this, [this, command] {
            (editor_.get()->*command)();
            Image->update();
        });
    };
    edit("DeleteButton", &Editor::DeleteButtonClick);
    edit("ChangeButton", &Editor::ChangeButtonClick);
    edit("ParallelMenu", &Editor::ParallelMenuClick);
    edit("DelPointButton", &Editor::DelPointButtonClick);
    edit("MovPoinButton", &Editor::MovPoinButtonClick);
    edit("Udline", &Editor::UdlineClick);
    edit("IsertFagmBitton", &Editor::IsertFagmBittonClick);
    edit("ChangDirection", &Editor::ChangDirectionClick);
    edit("ChangeSem", &Editor::ChangeSemClick);
    edit("zmknut", &Editor::zmknutClick);
    edit("RazmkMenu", &Editor::RazmkMenuClick);
    edit("JointUzelMenu", &Editor::JointUzelMenuClick);
    edit("TurnObj", &Editor::TurnObjClick);
    edit("DivideButton", &Editor::DivideButtonClick);
    edit("SuitButton", &Editor::SuitButtonClick);
    edit("BringToFirst", &Editor::BringToFirstClick);
    edit("SendToLast", &Editor::SendToLastClick);
    edit("PiketShowMenu", &Editor::PiketShowMenuClick);
    edit("DivPiketsMenu", &Editor::DivPiketsMenuClick);
    edit("ChangeOtmGor", &Editor::ChangeOtmGorClick);
    edit("LargeButton", &Editor::LargeButtonClick);
    edit("OtmenaRedk", &Editor::OtmenaRedkClick);
}

}  // namespace travik
