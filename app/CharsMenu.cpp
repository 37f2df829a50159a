// The menu "Характеристики", "Показывать характеристики" and "Точные измерения" of
// "Опции", and the tool-bar buttons "Шрифт" and "Координаты и расстояния", handed to the
// editor; the characteristic and font dialogs answered through the window's dialogs.
#include "app/MainWindow.h"
#include "app/PictureView.h"

namespace travik {

void TForm1::ConnectCharsAndMeasuring() {
    auto command = [this](const char* name, auto handler) {
        QAction* a = Action(name);
        connect(a, &QAction::triggered, this, [this, handler] {
            handler();
            Image->update();
        });
    };
    command("CreaCharsMenu", [this] { editor_->CreaCharsMenuClick(); });
    command("DeleteCharsMenu", [this] { editor_->DeleteCharsMenuClick(); });
    command("CharsChangeMenu", [this] { editor_->CharsChangeMenuClick(); });
    command("ChangeFontChars", [this] { editor_->ChangeFontCharsClick(); });
    command("OtmenaChars", [this] { editor_->OtmenaCharsClick(); });
    command("ShowCharMenu",
            [this] { editor_->ShowCharMenuClick(Action("ShowCharMenu")->isChecked()); });
    command("FontButton", [this] { editor_->FontButtonClick(); });
    // The tool decides whether it is on; the button shows what it decided.
    command("GeocordButton", [this] { editor_->GeocordButtonClick(); });
    QAction* precision = Action("Precision");
    precision->setCheckable(true);
    precision->setChecked(editor_->Precision);
    command("Precision", [this] {
        editor_->PrecisionClick();
        Action("Precision")->setChecked(editor_->Precision);
    });
    for (const char* name : {"ChangeFontChars", "OtmenaChars", "ShowCharMenu", "Precision",
                             "FontButton", "GeocordButton"})
        Action(name)->setEnabled(true);
    ws_.display.CharsVisible = Action("ShowCharMenu")->isChecked();
}

}  // namespace travik
