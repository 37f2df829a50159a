// Nodes in the editor: creating them by clicks, moving one with the line ends tied to it,
// and the commands of the menu "Узлы" (show, save, load, restore from the objects' ties).
#include <algorithm>

#include "editor/Editor.h"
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

// Row 6: every left press is a node; a right press ends the series.
bool Editor::RowNodeCreate(MouseButton b) {
    if (!Armed(ArmedTool::NodeCreate)) return false;
    if (b == MouseButton::Left) {
        const TGn press{click.ClickX, click.ClickY};
        if (canvas_) Circle(*canvas_, press, kNodeMarkRadius);
        const TXY at = ScreenToWorld(ws.view, press);
        EditStepScope step(ws.map, "Создать узел");
        AddNode(ws.map, at.X, at.Y);
        ui.NodesChanged();
        ui.Repaint();
    } else if (b == MouseButton::Right) {
        Disarm(ArmedTool::NodeCreate);
    }
    return true;
}

// Draws every object tied to the node by either end, in not-xor to take it off the picture
// before the node moves, or in copy once it has moved.
void Editor::DrawTiedObjects(int nodeNumber, bool erase) {
    if (!canvas_) return;
    const CanvasPen pen = canvas_->Pen();
    const CanvasBrush brush = canvas_->Brush();
    canvas_->SetPenMode(erase ? PenMode::NotXor : PenMode::Copy);
    DrawScratch scratch;
    for (const auto& o : ws.map.ObjectList) {
        if (o->Vertices.empty()) continue;
        if (o->StartNode == nodeNumber || o->EndNode == nodeNumber)
            DrawObject(*canvas_, ws, *o, pictures_, scratch);
    }
    canvas_->SetPen(pen);
    canvas_->SetBrush(brush);
}

// Row 7: the first press picks the node, the second one puts it down.
bool Editor::RowNodeMove(MouseButton) {
    if (!modes.NodeMoveMode) return false;
    if (click.ClickCount == 0) {
        TGn at{click.ClickX, click.ClickY};
        const NodeHit hit = FindNodeAt(ws, at);
        if (hit.Number < 0) {
            dialogs.ShowMessage("Узел не найден");
            return true;
        }
        click.ClickX = at.x;
        click.ClickY = at.y;
        click.FoundNumber = hit.Number;
        click.SavedPixel = at;
        // The node found is the first one at that pixel; several nodes may share a number
        // after a restore, so it is told apart by its position too.
        ws.map.CurrentNode = nullptr;
        for (const auto& u : ws.map.NodeList)
            if (u->Number == hit.Number && u->X == hit.X && u->Y == hit.Y) {
                ws.map.CurrentNode = u.get();
                break;
            }
        click.ClickCount = 1;
        if (canvas_) {
            canvas_->SetPenMode(PenMode::NotXor);
            Circle(*canvas_, at, kNodeMarkRadius);
            canvas_->SetPenMode(PenMode::Copy);
        }
        ui.Prompt("Укажите новое местоположение");
        ui.Repaint();
        return true;
    }
    if (click.ClickCount != 1) return false;

    TUzel* node = ws.map.CurrentNode;
    modes.NodeMoveMode = false;
    click.ClickCount = 0;
    if (canvas_) {
        // The mark of the pick goes; so do the tied objects where they were.
        canvas_->SetPenMode(PenMode::NotXor);
        Circle(*canvas_, click.SavedPixel, kNodeMarkRadius);
        // And the node's own ring there, in whatever pen it was drawn: drawn once in copy
        // and once more in not-xor, it leaves the ground white as an erased object does.
        const BrushStyle brush = canvas_->Brush().Style;
        canvas_->SetBrushStyle(BrushStyle::Clear);
        canvas_->SetPenMode(PenMode::Copy);
        Circle(*canvas_, click.SavedPixel, kNodeMarkRadius);
        canvas_->SetPenMode(PenMode::NotXor);
        Circle(*canvas_, click.SavedPixel, kNodeMarkRadius);
        canvas_->SetBrushStyle(brush);
        canvas_->SetPenMode(PenMode::Copy);
    }
    if (!node) return true;
    DrawTiedObjects(node->Number, true);
    const TGn press{click.ClickX, click.ClickY};
    const TXY to = ScreenToWorld(ws.view, press);
    {
        EditStepScope step(ws.map, "Переместить узел");
        MoveNode(ws.map, *node, to.X, to.Y);
    }
    ui.NodesChanged();
    ui.MapChanged();  // the tied line ends moved with it
    if (canvas_) {
        canvas_->SetPenMode(PenMode::Copy);
        DrawNode(*canvas_, ws, *node, kNodeMarkRadius);
    }
    DrawTiedObjects(node->Number, false);
    ui.Prompt("");
    ui.Repaint();
    return true;
}

void Editor::CreaUzlsClick() {
    ResetModes();
    modes.FindMode = false;
    ws.display.BlinkOn = false;
    if (canvas_) {
        canvas_->SetPenStyle(PenStyle::Solid);
        canvas_->SetPenColor(kYellow);
        canvas_->SetPenMode(PenMode::Copy);
    }
    Arm(ArmedTool::NodeCreate);
    ui.EnableNodeCommands();
    click.ClickCount = 0;
}

void Editor::ShowUzlsClick(int lineThickness) {
    if (ws.map.NodeList.empty()) {
        dialogs.ShowMessage("Узлы не загружены");
        return;
    }
    if (!canvas_) return;
    canvas_->SetPenMode(PenMode::Copy);
    DrawNodes(*canvas_, ws, ShownNodeRadius(lineThickness));
    ui.Repaint();
}

void Editor::SaveUzlsClick() {
    Disarm(ArmedTool::NodeCreate);
    // Without a map there is no name to give the file (the window asks for one first).
    const std::string path =
        ws.map.MapFileName.empty() ? std::string() : ChangeFileExt(ws.map.MapFileName, ".uzl");
    ui.SetCursor(UiCursor::HourGlass);
    try {
        WriteNodeFile(ws.map, path);
        ui.NodesSaved();
    } catch (const TravikError& e) {
        ui.SetCursor(UiCursor::Default);
        dialogs.ShowMessage(e.what());
        return;
    }
    ui.SetCursor(UiCursor::Default);
}

void Editor::SaveUzlsAsClick(const std::string& path) {
    Disarm(ArmedTool::NodeCreate);
    if (path.empty()) return;
    try {
        WriteNodeFile(ws.map, ChangeFileExt(path, ".uzl"));
        ui.NodesSaved();
    } catch (const TravikError& e) {
        dialogs.ShowMessage(e.what());
    }
}

void Editor::ChangeUzlClick() {
    ui.Prompt("Укажите новое местоположение");
    modes.NodeMoveMode = true;
    modes.FindMode = false;
    Disarm(ArmedTool::NodeCreate);
    click.ClickCount = 0;
}

// The chosen file only names the node file: the map keeps its own path, so that a node
// file taken from another map's folder does not make "Сохранить" write this map's objects
// over that map.
void Editor::LoadUzls1Click(const std::string& path) {
    if (path.empty()) return;
    Disarm(ArmedTool::NodeCreate);
    ws.map.PointList.clear();
    const std::string file = ChangeFileExt(path, ".uzl");
    if (!FileExists(file)) {
        dialogs.ShowMessage("Узлы не созданы.");
    } else if (!ws.view.Orientation.IsOriented()) {
        dialogs.ShowMessage("Ориентирование не выполнено.");
    } else {
        if (canvas_) canvas_->SetPenMode(PenMode::Copy);
        try {
            EditStepScope step(ws.map, "Загрузить узлы");
            ReadNodeFile(ws.map, file, [this](const TUzel& u) {
                if (canvas_) DrawNode(*canvas_, ws, u, kNodeMarkRadius);
            });
        } catch (const TravikError& e) {
            dialogs.ShowMessage(e.what());
        }
        ui.EnableNodeCommands();
        ui.Repaint();
    }
    modes.FindMode = false;
    ui.SetButtonDown(UiButton::FindButton, false);
    ResetModes();
}

void Editor::OtmenaUzlMenuClick() {
    ResetModes();
    modes.FindMode = false;
    ws.display.BlinkOn = false;
    ui.SetButtonDown(UiButton::BlickButton, false);
    ui.SetButtonDown(UiButton::FindButton, false);
    Disarm(ArmedTool::NodeCreate);
    click.ClickCount = 0;
}

void Editor::VosstanUzelsClick() {
    {
        EditStepScope step(ws.map, "Восстановить узлы");
        RestoreNodes(ws.map);
    }
    ui.NodesChanged();
    ui.EnableNodeCommands();
}

}  // namespace travik
