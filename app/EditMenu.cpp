// The menu "Редактор": the editor's commands on the found object.
#include "app/MainWindow.h"

namespace travik {

// Supplies the editing rows, from undo to the map check. Rows that work on a found object start
// disabled and are made by two small helpers, so that none is offered before there is an object to
// act on. Composing, the map check and cancelling need no found object and start enabled. Undo,
// redo and the layer change call the window itself and so do without the repaint and refresh that
// Ed adds.
CommandRow TForm1::EditMenu() {
    // Offered once an object is found (EnableObjectCommands).
    auto onFound = [this](const char* name, const char* caption, void (Editor::*command)()) {
        return Item(name, caption, Ed(command), Disabled);
    };
    // For commands that live in one of the editor's tools: the first pointer names the Editor
    // method that gives the tool, the second the tool's own method. Both are auto because their
    // types differ from tool to tool; the two must belong together, as &Editor::Move with a
    // MoveTool method.
    auto onFoundTool = [this](const char* name, const char* caption, auto tool, auto command) {
        return Item(name, caption, Ed(tool, command), Disabled);
    };
    // The last argument runs as the menu opens and refreshes the commands just before they are
    // seen. That is not enough for shortcuts, since Qt ignores the shortcut of a disabled action:
    // Ctrl+Z works with the menu closed only if UndoMenu was enabled earlier, which is why Shown
    // refreshes after each command too.
    return Menu(
        "N7", "Редактор",
        {
            // Ctrl+Y as well is set where the menus are made: a row has one shortcut.
            Item("UndoMenu", "Отменить", [this] { UndoClick(); }, Disabled).Key("Ctrl+Z"),
            Item("RedoMenu", "Повторить", [this] { RedoClick(); }, Disabled).Key("Ctrl+Shift+Z"),
            Separator(),
            onFound("DeleteButton", "Удалить объект", &Editor::DeleteButtonClick),
            onFoundTool("ChangeButton", "Переместить объект", &Editor::Move, &MoveTool::ChangeButtonClick),
            onFoundTool("DelPointButton", "Удалить точку", &Editor::Vertex, &VertexTool::DelPointButtonClick),
            onFoundTool("MovPoinButton", "Переместить точку", &Editor::Vertex, &VertexTool::MovPoinButtonClick),
            onFoundTool("Udline", "Удалить фрагмент", &Editor::Fragment, &FragmentTool::UdlineClick),
            onFoundTool("IsertFagmBitton", "Вставить фрагмент", &Editor::Fragment, &FragmentTool::IsertFagmBittonClick),
            onFound("ChangDirection", "Изменить направление", &Editor::ChangDirectionClick),
            onFound("ChangeSem", "Изменить семантику", &Editor::ChangeSemClick),
            Item("SloiChangeMenu", "Изменить слой", [this] { SloiChangeMenuClick(); }, Disabled),
            onFound("zmknut", "Замкнуть", &Editor::zmknutClick),
            onFound("RazmkMenu", "Разомкнуть", &Editor::RazmkMenuClick),
            onFoundTool("JointUzelMenu", "Привязать конечную точку к узлу", &Editor::TieEnd,
                        &TieEndTool::JointUzelMenuClick),
            onFoundTool("TurnObj", "Вращать объект", &Editor::Turn, &TurnTool::TurnObjClick),
            onFoundTool("ParallelMenu", "Параллельный", &Editor::Move, &MoveTool::ParallelMenuClick),
            onFoundTool("DivideButton", "Разделить объект", &Editor::Fragment, &FragmentTool::DivideButtonClick),
            onFoundTool("SuitButton", "Найти следующий объект", &Editor::Find,
                        &FindTool::SuitButtonClick),
            onFound("BringToFirst", "Объект на передний план", &Editor::BringToFirstClick),
            onFound("SendToLast", "Объект на задний план", &Editor::SendToLastClick),
            onFound("PiketShowMenu", "Показать пикеты", &Editor::PiketShowMenuClick),
            onFound("DivPiketsMenu", "Разрядить пикеты", &Editor::DivPiketsMenuClick),
            onFound("ChangeOtmGor", "Изменить отметку горизонтали", &Editor::ChangeOtmGorClick),
            Item("SostObjMenu", "Составить объект", Ed(&Editor::Pickets, &PicketTool::SostObjMenuClick)),
            Separator(),
            Item("ValidateMenu", "Проверка карты", [this] { ValidateMapClick(); }),
            Separator(),
            Item("OtmenaRedk", "Отмена", Ed(&Editor::OtmenaRedkClick)),
        },
        0, [this] { RefreshEditCommands(); });
}

}  // namespace travik
