// The menu "Формировать объект", shown while the option "Формирование объектов" is ticked,
// and "Добавить" of the menu bar: the editor composes; the menu shows what it offers.
#include <QComboBox>

#include "app/MainWindow.h"

namespace travik {

std::function<void()> TForm1::Composing(void (ComposeTool::*command)()) {
    return [this, run = Ed(&Editor::Compose, command)] {
        run();
        ShowComposeState();
    };
}

CommandRow TForm1::FormObjectMenu() {
    return Menu("FormObjMenu", "Формировать объект",
                {
                    Item("OtborObj", "Отбор объектов", Composing(&ComposeTool::OtborObjClick), Check),
                    Menu("N3", "Тип объекта",
                         {
                             Item("tip2", "линейный", Ed(&Editor::Compose, &ComposeTool::tip2Click)),
                             Item("tip3", "площадной", Ed(&Editor::Compose, &ComposeTool::tip3Click)),
                         }),
                    Item("Formir", "Сформировать общий ", Composing(&ComposeTool::FormirClick)),
                    Item("SaveNewObj1", "Запомнить", Composing(&ComposeTool::SaveNewObj1Click),
                         Disabled),
                    Item("DeleteOldObj", "Убрать старые", Composing(&ComposeTool::DeleteOldObjClick),
                         Disabled),
                    Separator(),
                    Item("CancelNewObj", "Отмена", [this] { CancelNewObjClick(); }),
                },
                Hidden);
}

void TForm1::ToolsCreClick() {
    Action("FormObjMenu")->setVisible(Action("ToolsCre")->isChecked());
}

// The semantics chosen for the composed object is given up with it.
void TForm1::CancelNewObjClick() {
    Composing(&ComposeTool::CancelNewObjClick)();
    ComboBox1->setCurrentIndex(-1);
}

void TForm1::ShowComposeState() {
    const ComposeMenu m = editor_->Compose().ComposeMenuState();
    Action("OtborObj")->setChecked(m.Picking);
    Action("Add1")->setVisible(m.AddShown);
    Action("Formir")->setEnabled(m.ComposeEnabled);
    Action("SaveNewObj1")->setEnabled(m.StoreEnabled);
    Action("DeleteOldObj")->setEnabled(m.RemoveOldEnabled);
}

}  // namespace travik
