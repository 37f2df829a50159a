// The dispatcher: presses offered to the armed modes in fixed order, mouse moves drawing
// the rubber-band feedback, and the keys.
#include "editor/Editor.h"

#include "editor/Create.h"
#include "editor/EditSupport.h"
#include "model/HitTest.h"
#include "model/Measure.h"
#include "model/View.h"
#include "platform/Canvas.h"
#include "platform/Codec.h"
#include "symbology/Classifier.h"

namespace travik {

Editor::Editor(Workspace& w, EditorUi& u, EditorDialogs& d) : ctx_(w, u, d) {
    ctx_.resetModes = [this] { ResetModes(); };
    ctx_.endMeasuring = [this] { measure_.Cancel(); };
    ctx_.describe = [this](int bar, int panel, const TObj& obj, const std::string& text) {
        Describe(bar, panel, obj, text);
    };
    ctx_.forgetGoneObjects = [this] { ForgetGoneObjects(); };
    ctx_.clearPrompt = [this] { ClearPrompt(); };
    ctx_.describeFound = [this] { ShowObjectInfo(); };
}

void Editor::ImageMouseDown(MouseButton b, int x, int y) {
    if (b == MouseButton::Left) {  // a snapped press is on its target
        const TGn at = SnapMouse({x, y});
        x = at.x, y = at.y;
    }
    if (canvas_) canvas_->MoveTo(x, y);
    click.RubberShown = click.RubberEnd;
    zoom_.NotePress(click);
    click.ClickX = x;
    click.ClickY = y;
    click.AnchorPixel = {x, y};
    click.RubberEnd = {x, y};

    // The priority order of the modes. A row that answers false passes the press on; a
    // tool's row is handed the press as the rows before it left it.
    const auto offer = [&](Tool& tool) { return tool.OnPress(ctx_.PressInHand(b)); };
    if (offer(chars_)) return;         // 1  characteristics: correct
                                       // 2  characteristics: delete
                                       // 3  characteristics: place
    if (create_.StartAtNodePress(ctx_.PressInHand(b))) return;  // 4  creation: first vertex on a node
    if (offer(create_)) return;        // 5  creation: vertices, finish
    if (offer(nodes_)) return;         // 6  nodes: create
                                       // 7  nodes: move
    if (offer(tieEnd_)) return;        // 8  editing: tie the last vertex to a node
    if (offer(controlPoints_)) return;  // 9  orientation: control points
    if (offer(pickets_)) return;       // 10 creation: compose from pickets
    if (offer(zoom_)) return;          // 11 view: zoom rectangle
    if (offer(measure_)) return;       // 12 measuring
    if (offer(turn_)) return;          // 13 editing: rotate
    if (offer(vertex_)) return;        // 14 editing: move a vertex
    if (fragment_.DividePress(ctx_.PressInHand(b))) return;  // 15 editing: divide
    if (fragment_.DeletePress(ctx_.PressInHand(b))) return;  // 16 editing: delete a fragment
    if (offer(fragment_)) return;      // 17 editing: insert a fragment
    if (vertex_.DeletePress(ctx_.PressInHand(b))) return;  // 18 editing: delete a vertex
    if (offer(move_)) return;          // 19 editing: drop the moved object
                                       // 20 editing: pick the object to move
    if (offer(find_)) return;          // 21 find
    if (offer(names_)) return;         // 22 names: create
                                       // 23 names: delete
                                       // 24 names: move
                                       // 25 names: correct
    if (offer(drag_)) return;          // 26 view: picture drag
    offer(boundary_);                  // 27 creation: boundary line
}

void Editor::ResetModes() {
    // A tool on until now takes its prompt (or its running figures) with it; what a tool
    // that has ended left on the panel (a measured area) stays until another one is taken.
    const bool toolOn = armed_ != ArmedTool::None || modes.MeasureMode || modes.NodeMoveMode ||
                        modes.RotateMode || modes.StartAtNode || modes.EndAtNode;
    measure_.Cancel();
    const bool group = modes.GroupSelectMode, divide = modes.DivideMode, next = modes.FindNextMode,
               drag = modes.ImageDragMode, dragging = modes.ImageDragging;
    modes = SideModes{};
    armed_ = ArmedTool::None;
    move_.Cancel();
    modes.GroupSelectMode = group;
    modes.DivideMode = divide;
    modes.FindNextMode = next;
    modes.ImageDragMode = drag;
    modes.ImageDragging = dragging;
    ws.display.BlinkOn = false;
    ui.SetButtonDown(UiButton::BlickButton, false);
    if (toolOn) ClearPrompt();
}

void Editor::ClearPrompt() {
    // What the panel says of the object found is no prompt and stays.
    const std::string shown = ui.StatusText1(4);
    for (const PanelDescription& d : described_)
        if (d.bar == 1 && d.panel == 4 && d.text == shown) return;
    ui.Prompt("");
}

EditModes Editor::Modes() const {
    EditModes m;
    static_cast<SideModes&>(m) = modes;
    m.CharsCorrectMode = Armed(ArmedTool::CharsCorrect);
    m.CharsDeleteMode = Armed(ArmedTool::CharsDelete);
    m.CharsPlaceMode = Armed(ArmedTool::CharsPlace);
    m.CreateMode = Armed(ArmedTool::Create);
    m.NodeCreateMode = Armed(ArmedTool::NodeCreate);
    m.TieEndMode = Armed(ArmedTool::TieEnd);
    m.ControlPointMode = Armed(ArmedTool::ControlPoint);
    m.ComposeMode = Armed(ArmedTool::Compose);
    m.VertexMoveMode = Armed(ArmedTool::VertexMove);
    m.FragmentDeleteMode = Armed(ArmedTool::FragmentDelete);
    m.FragmentInsertMode = Armed(ArmedTool::FragmentInsert);
    m.VertexDeleteMode = Armed(ArmedTool::VertexDelete);
    m.ObjectMoveMode = Armed(ArmedTool::ObjectMove);
    m.ParallelMode = move_.Parallel();
    m.NameCreateMode = Armed(ArmedTool::NameCreate);
    m.NameDeleteMode = Armed(ArmedTool::NameDelete);
    m.NameMoveMode = Armed(ArmedTool::NameMove);
    m.NameCorrectMode = Armed(ArmedTool::NameCorrect);
    m.BoundaryLineMode = Armed(ArmedTool::BoundaryLine);
    return m;
}

void Editor::PictureDrawnAnew() {
    names_.PictureDrawnAnew();
    measure_.PictureDrawnAnew();
    create_.PictureDrawnAnew();
}

void Editor::KfUmClick() { EditState = Idle; }

// Mouse move, in this order; several steps can act on one move.
void Editor::ImageMouseMove(int x, int y) {
    const TGn mouse = SnapMouse({x, y});  // the feedback follows a snapped pointer
    turn_.OnMove(mouse);  // 1
    if (canvas_) {                                                              // 2
        canvas_->SetPenWidth(1);
        canvas_->SetPenColor(0xFF0000);
    }
    move_.OnMove(mouse);  // 3
    vertex_.OnMove(mouse);  // 4
    names_.OnMove(mouse);  // 5
    measure_.OnMove(mouse);  // 6
    zoom_.OnMove(mouse);  // 7
    drag_.OnMove({x, y});  // 8
    create_.OnMove(mouse);  // 9
    chars_.OnMove(mouse);  // 10
    fragment_.OnMove(mouse);  // 11
    boundary_.OnMove(mouse);  // 12
    ShowPointer(x, y);  // 13
}

// The pointer panel: over an oriented scan the ground under the pointer, in the map's
// metres, with the scan's pixel in the panel's tool tip; otherwise the pixel itself.
void Editor::ShowPointer(int x, int y) {
    // The pixel of the scan, or of the map's whole picture, under the pointer: where the
    // window shows it does not matter.
    const TGn at = ws.view.RasterMode ? ScanPixelAt(ws.view, x, y)
                                      : TGn{x + ws.view.OriginX, y + ws.view.OriginY};
    const std::string pixel = std::to_string(at.x) + "," + std::to_string(at.y);
    if (ws.view.RasterMode && ws.view.Orientation.IsOriented()) {
        const TXY g = ScreenToWorld(ws.view, x, y);
        ui.SetStatus1(2, "X=" + Fixed(g.X, 0, 0) + " Y=" + Fixed(g.Y, 0, 0));
        ui.SetStatusTip1(2, "Пиксель " + pixel);
        return;
    }
    ui.SetStatus1(2, pixel);
    ui.SetStatusTip1(2, "");
}

void Editor::ImageMouseUp(MouseButton b, int x, int y) {
    const TGn pixel{x, y};
    drag_.OnRelease(Press{pixel, ScreenToWorld(ws, pixel), b, NoModifier});
}

void Editor::FormKeyDown(EditKey key) {
    switch (key) {
        case EditKey::PageUp:
            ui.ScrollBy(0, -ui.ClientHeight());
            break;
        case EditKey::PageDown:
            ui.ScrollBy(0, ui.ClientHeight());
            break;
        case EditKey::Home:
            ui.ScrollBy(-ui.ClientWidth(), 0);
            break;
        case EditKey::End:
            ui.ScrollBy(ui.ClientWidth(), 0);
            break;
        case EditKey::Left:
            ui.ScrollBy(-8, 0);
            break;
        case EditKey::Right:
            ui.ScrollBy(8, 0);
            break;
        case EditKey::Up:
            ui.ScrollBy(0, -8);
            break;
        case EditKey::Down:
            ui.ScrollBy(0, 8);
            break;
        case EditKey::Escape:
            controlPoints_.EscapeKey();
            break;
        case EditKey::Other:
            break;
    }
}


}  // namespace travik
