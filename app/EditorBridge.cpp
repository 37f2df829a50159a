// The digitizing commands of the main window handed to the editor: the menu "Создать
// объект", "Составить объект", the find and node buttons, the picket buttons, the
// boundary line and "Показать пикеты (все)"; and the editor's report of changed objects.
#include "app/MainWindow.h"
#include "app/PictureView.h"

namespace travik {

void TForm1::ConnectCreateMenu() {
    editor_->SetClassifier(&classifier_);
    auto command = [this](const char* name, void (Editor::*handler)()) {
        QAction* a = Action(name);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, handler] {
            (editor_.get()->*handler)();
            Image->update();
        });
    };
    command("LineButton", &Editor::LineButtonClick);
    command("AreaButton", &Editor::AreaButtonClick);
    command("PointButton", &Editor::PointButtonClick);
    command("RectMenu", &Editor::RectMenuClick);
    command("CircleMenu", &Editor::CircleMenuClick);
    command("ArcMenu", &Editor::ArcMenuClick);
    command("OtmenaCrea", &Editor::OtmenaCreaClick);
    command("SostObjMenu", &Editor::SostObjMenuClick);
    command("FindButton", &Editor::FindButtonClick);
    command("DelLastPiket", &Editor::DelLastPiketClick);
    command("GranLineButton", &Editor::GranLineButtonClick);
    command("PiketButton", &Editor::PiketButtonClick);
    command("EndUzelButton", &Editor::EndUzelButtonClick);
    // "Начать с узла" starts disabled; the creation commands enable it.
    connect(Action("NachUzelButton"), &QAction::triggered, this,
            [this] { editor_->NachUzelButtonClick(); });
    // "По пикетам" has no handler: digitizing reads whether it is down.
    Action("PiketButton1")->setEnabled(true);
}

void TForm1::MapChanged() { SetModified(true); }
void TForm1::NamesChanged() { SetModified(false, true); }
void TForm1::NodesChanged() { SetModified(false, false, true); }
void TForm1::NamesSaved() { namesModified_ = false; }
void TForm1::NodesSaved() { nodesModified_ = false; }

}  // namespace travik
