// The tie of the found object's end to a node: the command, the press on the node and the
// edit that puts the last vertex there.
#include "editor/TieEndTool.h"

#include "editor/EditSupport.h"
#include "model/MapDocument.h"
#include "model/Nodes.h"
#include "model/View.h"

namespace travik {

void TieEndTool::JointUzelMenuClick() {
    ctx.ResetModes();
    ctx.ui.Prompt("Укажите узел.");
    ctx.Arm(ArmedTool::TieEnd);
}

bool TieEndTool::OnPress(const Press& press) {
    if (!ctx.Armed(ArmedTool::TieEnd)) return false;
    TGn at = press.pixel;
    const NodeHit node = FindNodeAt(ctx.ws, at);
    if (node.Number < 0) {
        ctx.dialogs.ShowMessage("Узел не найден");
        return true;
    }
    ctx.click.ClickX = at.x;
    ctx.click.ClickY = at.y;
    TieEndToNode(node.Number, node.X, node.Y);
    ctx.modes.FindMode = false;
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    return true;
}

void TieEndTool::TieEndToNode(int nodeNumber, double X, double Y) {
    if (TObj* obj = ctx.ws.map.CurrentObject; obj && !obj->Vertices.empty()) {
        EraseObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
        EditStepScope step(ctx.ws.map, "Привязать конечную точку к узлу");
        TouchObject(ctx.ws.map, *obj);
        obj->EndNode = nodeNumber;
        obj->Vertices.back() = TXY{X, Y};
        // PointList follows, so that the next command on the object picks what is shown.
        if (ctx.ws.map.PointList.size() == obj->Vertices.size())
            ctx.ws.map.PointList.back() = WorldToScreen(ctx.ws, obj->Vertices.back());
        PaintObject(ctx.canvas, ctx.ws, *obj, ctx.pictures);
        ctx.ui.MapChanged();
    }
    ctx.Disarm(ArmedTool::TieEnd);
    ctx.FindOff();
}

}  // namespace travik
