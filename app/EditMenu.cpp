// The menu "Редактор" and the width tool button connected to the editor's commands on the
// found object.
#include "app/MainWindow.h"
#include "app/PictureView.h"

namespace travik {

void TForm1::ConnectEditMenu() {
    // The commands that change the object at once mark the map changed here; the others
    // change it on later presses of the picture.
    auto edit = [this](const char* name, void (Editor::*command)(), bool changes) {
        connect(Action(name), &QAction::triggered, this, [this, command, changes] {
            (editor_.get()->*command)();
            if (changes) SetModified(true);
            Image->update();
        });
    };
    edit("DeleteButton", &Editor::DeleteButtonClick, true);
    edit("ChangeButton", &Editor::ChangeButtonClick, false);
    edit("ParallelMenu", &Editor::ParallelMenuClick, false);
    edit("DelPointButton", &Editor::DelPointButtonClick, false);
    edit("MovPoinButton", &Editor::MovPoinButtonClick, false);
    edit("Udline", &Editor::UdlineClick, false);
    edit("IsertFagmBitton", &Editor::IsertFagmBittonClick, false);
    edit("ChangDirection", &Editor::ChangDirectionClick, true);
    edit("ChangeSem", &Editor::ChangeSemClick, true);
    edit("zmknut", &Editor::zmknutClick, true);
    edit("RazmkMenu", &Editor::RazmkMenuClick, true);
    edit("JointUzelMenu", &Editor::JointUzelMenuClick, false);
    edit("TurnObj", &Editor::TurnObjClick, false);
    edit("DivideButton", &Editor::DivideButtonClick, false);
    edit("SuitButton", &Editor::SuitButtonClick, false);
    edit("BringToFirst", &Editor::BringToFirstClick, true);
    edit("SendToLast", &Editor::SendToLastClick, true);
    edit("PiketShowMenu", &Editor::PiketShowMenuClick, false);
    edit("DivPiketsMenu", &Editor::DivPiketsMenuClick, true);
    edit("ChangeOtmGor", &Editor::ChangeOtmGorClick, true);
    edit("LargeButton", &Editor::LargeButtonClick, true);
    edit("OtmenaRedk", &Editor::OtmenaRedkClick, false);
}

}  // namespace travik
