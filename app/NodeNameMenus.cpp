// The menus "Узлы" and "Названия" of the main window: each command handed to the editor,
// with the file dialogs the node commands need.
#include <QSpinBox>

#include "app/MainWindow.h"
#include "model/StyleChanges.h"

namespace travik {

// Commands that need nothing from the window go straight to NodeTool through Ed; those that need a
// path or the number in SpinEdit are lambdas that fetch it at the click. The lambdas hold the raw
// window pointer, so they must not run after the window is gone. The string "UzelsMenu1" is also
// the key by which OrnExecuteClick enables this menu.
CommandRow TForm1::NodesMenu() {
    auto saveAs = [this] {
        const std::string path = dialogs_->SaveMapFileName(SaveMapDialogFilter());
        // An empty path means no file was chosen, and then nothing is saved.
        if (!path.empty()) editor_->Nodes().SaveUzlsAsClick(path);
    };
    // The file commands are offered once nodes exist (EnableNodeCommands).
    return Menu(
        "UzelsMenu1", "Узлы",
        {
            Item("CreaUzls", "Создать", Ed(&Editor::Nodes, &NodeTool::CreaUzlsClick)),
            Item("ShowUzls", "Показать", [this] { editor_->Nodes().ShowUzlsClick(SpinEdit->value()); },
                 Disabled),
            Item("SaveUzls", "Сохранить",
                 [this, saveAs] {
                     // SaveUzlsClick takes no path, so a map without a file name goes through the
                     // dialog instead. saveAs is captured by copy, since the local is gone by the
                     // time the command runs.
                     if (ws_.map.MapFileName.empty())
                         saveAs();
                     else
                         editor_->Nodes().SaveUzlsClick();
                 },
                 Disabled),
            Item("SaveUzlsAs", "Сохранить как...", saveAs, Disabled),
            Item("ChangeUzl", "Переместить", Ed(&Editor::Nodes, &NodeTool::ChangeUzlClick), Disabled),
            Separator(),
            Item("LoadUzls1", "Загрузить",
                 [this] {
                     const std::string path = dialogs_->OpenMapFileName(OpenMapDialogFilter());
                     // With no file chosen the nodes are not touched.
                     if (!path.empty()) editor_->Nodes().LoadUzls1Click(path);
                 }),
            Separator(),
            Item("OtmenaUzlMenu", "Отмена", Ed(&Editor::Nodes, &NodeTool::OtmenaUzlMenuClick)),
        });
}

CommandRow TForm1::NamesMenu() {
    // The check state is read at the click, not while the menu is built, so the action "NazShow"
    // has to exist only by then.
    auto shown = [this] { return Action("NazShow")->isChecked(); };
    return Menu(
        "Nazvania", "Названия",
        {
            Item("CreaNazv", "Создать", Ed(&Editor::Names, &NameTool::CreaNazvClick)),
            Item("VyvNazv", "Вывести", [this, shown] { editor_->Names().VyvNazvClick(shown()); }),
            Item("MoveNazv", "Переместить", Ed(&Editor::Names, &NameTool::MoveNazvClick)),
            Item("DelNazv", "Удалить", Ed(&Editor::Names, &NameTool::DelNazvClick)),
            Item("KorrNazv", "Корректировать", Ed(&Editor::Names, &NameTool::KorrNazvClick)),
            Item("DisplDelet", "Убрать с экрана",
                 [this, shown] { editor_->Names().DisplDeletClick(shown()); }),
            Item("SaveNaz", "Сохранить названия", Ed(&Editor::Names, &NameTool::SaveNazClick)),
            Item("FontChangeMenu", "Сменить шрифт у всех названий",
                 [this] {
                     // A map without names is left as saved.
                     if (SetFontOfAllNames(ws_.map, ws_.font) > 0) NamesChanged();
                     // The redraw runs even when no name took the font; only NamesChanged depends
                     // on the count.
                     Redraw();
                 }),
            Separator(),
            Item("CancelNaz", "Отмена", Ed(&Editor::Names, &NameTool::CancelNazClick)),
            Separator(),
        },
        0,
        // Opening the menu ends whatever was going on.
        [this] { editor_->Names().NazvaniaClick(); });
}

}  // namespace travik
