// Nodes in the editor: creating them by clicks, moving one with the line ends tied to it,
// and the commands of the menu "Узлы" (show, save, load, restore from the objects' ties).
#include "editor/NodeTool.h"

#include <algorithm>

#include "model/MapDocument.h"
#include "model/NodeFile.h"
#include "model/Nodes.h"
#include "model/View.h"
#include "platform/Canvas.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "symbology/DrawObject.h"
#include "symbology/Nodes.h"

namespace travik {

namespace {

constexpr TColor kYellow = 0x0000FFFF;
constexpr int kNodeMarkRadius = 3;

void Circle(Canvas& canvas, TGn p, int r) { canvas.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r); }

}  // namespace

bool NodeTool::OnPress(const Press& press) { return Create(press) || Move(press); }

// Row 6: every left press is a node; a right press ends the series.
bool NodeTool::Create(const Press& p) {
    if (!ctx.Armed(ArmedTool::NodeCreate)) return false;
    if (p.button == MouseButton::Left) {
        const TGn press{ctx.click.ClickX, ctx.click.ClickY};
        if (ctx.canvas) Circle(*ctx.canvas, press, kNodeMarkRadius);
        const TXY at = ScreenToWorld(ctx.ws.view, press);
        EditStepScope step(ctx.ws.map, "Создать узел");
        AddNode(ctx.ws.map, at.X, at.Y);
        ctx.ui.NodesChanged();
        ctx.ui.Repaint();
    } else if (p.button == MouseButton::Right) {
        ctx.Disarm(ArmedTool::NodeCreate);
    }
    return true;
}

// Draws every object tied to the node by either end, in not-xor to take it off the picture
// before the node moves, or in copy once it has moved.
void NodeTool::DrawTiedObjects(int nodeNumber, bool erase) {
    if (!ctx.canvas) return;
    const CanvasPen pen = ctx.canvas->Pen();
    const CanvasBrush brush = ctx.canvas->Brush();
    ctx.canvas->SetPenMode(erase ? PenMode::NotXor : PenMode::Copy);
    DrawScratch scratch;
    for (const auto& o : ctx.ws.map.ObjectList) {
        if (o->Vertices.empty()) continue;
        if (o->StartNode == nodeNumber || o->EndNode == nodeNumber)
            DrawObject(*ctx.canvas, ctx.ws, *o, ctx.pictures, scratch);
    }
    ctx.canvas->SetPen(pen);
    ctx.canvas->SetBrush(brush);
}

// Row 7: the first press picks the node, the second one puts it down.
bool NodeTool::Move(const Press&) {
    if (!ctx.modes.NodeMoveMode) return false;
    if (presses_.Value() == 0) {
        TGn at{ctx.click.ClickX, ctx.click.ClickY};
        const NodeHit hit = FindNodeAt(ctx.ws, at);
        if (hit.Number < 0) {
            ctx.dialogs.ShowMessage("Узел не найден");
            return true;
        }
        ctx.click.ClickX = at.x;
        ctx.click.ClickY = at.y;
        ctx.click.FoundNumber = hit.Number;
        ctx.click.SavedPixel = at;
        // The node found is the first one at that pixel; several nodes may share a number
        // after a restore, so it is told apart by its position too.
        ctx.ws.map.CurrentNode = nullptr;
        for (const auto& u : ctx.ws.map.NodeList)
            if (u->Number == hit.Number && u->X == hit.X && u->Y == hit.Y) {
                ctx.ws.map.CurrentNode = u.get();
                break;
            }
        presses_.Set(1);
        if (ctx.canvas) {
            ctx.canvas->SetPenMode(PenMode::NotXor);
            Circle(*ctx.canvas, at, kNodeMarkRadius);
            ctx.canvas->SetPenMode(PenMode::Copy);
        }
        ctx.ui.Prompt("Укажите новое местоположение");
        ctx.ui.Repaint();
        return true;
    }
    if (presses_.Value() != 1) return false;

    TUzel* node = ctx.ws.map.CurrentNode;
    ctx.modes.NodeMoveMode = false;
    presses_.Reset();
    if (ctx.canvas) {
        // The mark of the pick goes; so do the tied objects where they were.
        ctx.canvas->SetPenMode(PenMode::NotXor);
        Circle(*ctx.canvas, ctx.click.SavedPixel, kNodeMarkRadius);
        // And the node's own ring there, in whatever pen it was drawn: drawn once in copy
        // and once more in not-xor, it leaves the ground white as an erased object does.
        const BrushStyle brush = ctx.canvas->Brush().Style;
        ctx.canvas->SetBrushStyle(BrushStyle::Clear);
        ctx.canvas->SetPenMode(PenMode::Copy);
        Circle(*ctx.canvas, ctx.click.SavedPixel, kNodeMarkRadius);
        ctx.canvas->SetPenMode(PenMode::NotXor);
        Circle(*ctx.canvas, ctx.click.SavedPixel, kNodeMarkRadius);
        ctx.canvas->SetBrushStyle(brush);
        ctx.canvas->SetPenMode(PenMode::Copy);
    }
    if (!node) return true;
    DrawTiedObjects(node->Number, true);
    const TGn press{ctx.click.ClickX, ctx.click.ClickY};
    const TXY to = ScreenToWorld(ctx.ws.view, press);
    {
        EditStepScope step(ctx.ws.map, "Переместить узел");
        MoveNode(ctx.ws.map, *node, to.X, to.Y);
    }
    ctx.ui.NodesChanged();
    ctx.ui.MapChanged();  // the tied line ends moved with it
    if (ctx.canvas) {
        ctx.canvas->SetPenMode(PenMode::Copy);
        DrawNode(*ctx.canvas, ctx.ws, *node, kNodeMarkRadius);
    }
    DrawTiedObjects(node->Number, false);
    ctx.ui.Prompt("");
    ctx.ui.Repaint();
    return true;
}

void NodeTool::CreaUzlsClick() {
    ctx.ResetModes();
    ctx.modes.FindMode = false;
    ctx.ws.display.BlinkOn = false;
    if (ctx.canvas) {
        ctx.canvas->SetPenStyle(PenStyle::Solid);
        ctx.canvas->SetPenColor(kYellow);
        ctx.canvas->SetPenMode(PenMode::Copy);
    }
    ctx.Arm(ArmedTool::NodeCreate);
    ctx.ui.EnableNodeCommands();
    presses_.Reset();
}

void NodeTool::ShowUzlsClick(int lineThickness) {
    if (ctx.ws.map.NodeList.empty()) {
        ctx.dialogs.ShowMessage("Узлы не загружены");
        return;
    }
    if (!ctx.canvas) return;
    ctx.canvas->SetPenMode(PenMode::Copy);
    DrawNodes(*ctx.canvas, ctx.ws, ShownNodeRadius(lineThickness));
    ctx.ui.Repaint();
}

void NodeTool::SaveUzlsClick() {
    ctx.Disarm(ArmedTool::NodeCreate);
    // Without a map there is no name to give the file (the window asks for one first).
    const std::string path = ctx.ws.map.MapFileName.empty()
                                 ? std::string()
                                 : ChangeFileExt(ctx.ws.map.MapFileName, ".uzl");
    ctx.ui.SetCursor(UiCursor::HourGlass);
    try {
        WriteNodeFile(ctx.ws.map, path);
        ctx.ui.NodesSaved();
    } catch (const TravikError& e) {
        ctx.ui.SetCursor(UiCursor::Default);
        ctx.dialogs.ShowMessage(e.what());
        return;
    }
    ctx.ui.SetCursor(UiCursor::Default);
}

void NodeTool::SaveUzlsAsClick(const std::string& path) {
    ctx.Disarm(ArmedTool::NodeCreate);
    if (path.empty()) return;
    try {
        WriteNodeFile(ctx.ws.map, ChangeFileExt(path, ".uzl"));
        ctx.ui.NodesSaved();
    } catch (const TravikError& e) {
        ctx.dialogs.ShowMessage(e.what());
    }
}

void NodeTool::ChangeUzlClick() {
    ctx.ui.Prompt("Укажите новое местоположение");
    ctx.modes.NodeMoveMode = true;
    ctx.modes.FindMode = false;
    ctx.Disarm(ArmedTool::NodeCreate);
    presses_.Reset();
}

// The chosen file only names the node file: the map keeps its own path, so that a node
// file taken from another map's folder does not make "Сохранить" write this map's objects
// over that map.
void NodeTool::LoadUzls1Click(const std::string& path) {
    if (path.empty()) return;
    ctx.Disarm(ArmedTool::NodeCreate);
    ctx.ws.map.PointList.clear();
    const std::string file = ChangeFileExt(path, ".uzl");
    if (!FileExists(file)) {
        ctx.dialogs.ShowMessage("Узлы не созданы.");
    } else if (!ctx.ws.view.Orientation.IsOriented()) {
        ctx.dialogs.ShowMessage("Ориентирование не выполнено.");
    } else {
        if (ctx.canvas) ctx.canvas->SetPenMode(PenMode::Copy);
        try {
            EditStepScope step(ctx.ws.map, "Загрузить узлы");
            ReadNodeFile(ctx.ws.map, file, [this](const TUzel& u) {
                if (ctx.canvas) DrawNode(*ctx.canvas, ctx.ws, u, kNodeMarkRadius);
            });
        } catch (const TravikError& e) {
            ctx.dialogs.ShowMessage(e.what());
        }
        ctx.ui.EnableNodeCommands();
        ctx.ui.Repaint();
    }
    ctx.modes.FindMode = false;
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.ResetModes();
}

void NodeTool::OtmenaUzlMenuClick() {
    ctx.ResetModes();
    ctx.modes.FindMode = false;
    ctx.ws.display.BlinkOn = false;
    ctx.ui.SetButtonDown(UiButton::BlickButton, false);
    ctx.ui.SetButtonDown(UiButton::FindButton, false);
    ctx.Disarm(ArmedTool::NodeCreate);
    presses_.Reset();
}

void NodeTool::VosstanUzelsClick() {
    {
        EditStepScope step(ctx.ws.map, "Восстановить узлы");
        RestoreNodes(ctx.ws.map);
    }
    ctx.ui.NodesChanged();
    ctx.ui.EnableNodeCommands();
}

}  // namespace travik
