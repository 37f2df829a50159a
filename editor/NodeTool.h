// Nodes: creating them by presses, moving one with the line ends tied to it, and the
// commands of the menu "Узлы" (show, save, load, restore from the objects' ties). The node
// move is a mode beside the armed tool: "Переместить" of the menu arms it over whatever
// tool is armed, and ResetModes ends it.
#pragma once

#include <string>

#include "editor/Tool.h"

namespace travik {

class NodeTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    NodeTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}

    // Menu "Узлы". The window asks for the file of "Сохранить как..." and "Загрузить"
    // and hands the chosen path on; "Сохранить" without a map name is its "Сохранить как...".
    void CreaUzlsClick();                           // "Создать"
    void ShowUzlsClick(int lineThickness);          // "Показать"
    void SaveUzlsClick();                           // "Сохранить"
    void SaveUzlsAsClick(const std::string& path);  // "Сохранить как..."
    void ChangeUzlClick();                          // "Переместить"
    void LoadUzls1Click(const std::string& path);   // "Загрузить"
    void OtmenaUzlMenuClick();                      // "Отмена"
    void VosstanUzelsClick();                       // "Восстановить узлы"

    // Rows 6 and 7: a node at each left press; the pick and the drop of the node move.
    bool OnPress(const Press& press) override;

private:
    PressCount& presses_;
    bool Create(const Press& press);
    bool Move(const Press& press);
    void DrawTiedObjects(int nodeNumber, bool erase);
};

}  // namespace travik
