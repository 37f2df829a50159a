// "Привязать конечную точку к узлу": the command asks for a node, and the press (row 8
// of the press order) ties the last vertex of the found object to the node under it.
#include "editor/EditSupport.h"
#include "editor/Editor.h"
#include "model/MapDocument.h"
#include "model/Nodes.h"
#include "model/View.h"

namespace travik {

void Editor::JointUzelMenuClick() {
    ResetModes();
    ui.Prompt("Укажите узел.");
    Arm(ArmedTool::TieEnd);
}

bool Editor::RowTieEnd(MouseButton) {
    if (!Armed(ArmedTool::TieEnd)) return false;
    TGn at{click.ClickX, click.ClickY};
    const NodeHit node = FindNodeAt(ws, at);
    if (node.Number < 0) {
        dialogs.ShowMessage("Узел не найден");
        return true;
    }
    click.ClickX = at.x;
    click.ClickY = at.y;
    TieEndToNode(node.Number, node.X, node.Y);
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    return true;
}

void Editor::TieEndToNode(int nodeNumber, double X, double Y) {
    if (TObj* obj = ws.map.CurrentObject; obj && !obj->Vertices.empty()) {
        EraseObject(canvas_, ws, *obj, pictures_);
        EditStepScope step(ws.map, "Привязать конечную точку к узлу");
        TouchObject(ws.map, *obj);
        obj->EndNode = nodeNumber;
        obj->Vertices.back() = TXY{X, Y};
        // PointList follows, so that the next command on the object picks what is shown.
        if (ws.map.PointList.size() == obj->Vertices.size())
            ws.map.PointList.back() = WorldToScreen(ws, obj->Vertices.back());
        PaintObject(canvas_, ws, *obj, pictures_);
        ui.MapChanged();
    }
    Disarm(ArmedTool::TieEnd);
    FindOff();
}

}  // namespace travik
