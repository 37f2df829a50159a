// What every editing tool is built on: the press handed to it, the context it works in
// (the map, the view, the window, the dialogs, the picture and the state the press rows
// share), and the interface the editor drives it through.
// A tool is one class owning its state, its rows of the press order and its commands; the
// editor keeps the order of the rows and the modes beside the armed tool, and offers each
// press to the rows in turn. A tool's header is included by its own source and by the
// editor's row list only; no tool includes the editor.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/EditorUi.h"
#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

class Canvas;
class PictureFile;

enum class MouseButton { Left, Right, Middle };

// The keys held with a press.
enum KeyModifier : std::uint8_t { NoModifier = 0, ShiftKey = 1, ControlKey = 2, AltKey = 4 };

// One press on the picture: where it is on the picture and on the ground, the button and
// the keys held.
struct Press {
    TGn pixel;
    TXY ground;
    MouseButton button = MouseButton::Left;
    std::uint8_t modifiers = NoModifier;
};

// EditState values.
enum EditStateValue : std::uint8_t {
    Idle = 0,
    NamePicked = 1,
    VertexPicked = 6,
    InsertAwaitStart = 7,
    InsertCollect = 8,
    NameMoved = 10,
    RotateAwaitPivot = 12,
    RotateAwaitHandle = 13,
    RotateDragging = 14,
};

// The tool that takes the presses. At most one is armed: each command arms its tool right
// after ResetModes, which disarms whichever was. The values are in the order of the press
// rows.
enum class ArmedTool : std::uint8_t {
    None,
    CharsCorrect,
    CharsDelete,
    CharsPlace,
    Create,
    NodeCreate,
    TieEnd,
    ControlPoint,
    Compose,
    VertexMove,
    FragmentDelete,
    FragmentInsert,
    VertexDelete,
    ObjectMove,  // the move of the found object, or its parallel copy
    NameCreate,
    NameDelete,
    NameMove,
    NameCorrect,
    BoundaryLine,
};

// The modes that run beside the armed tool: the node buttons of digitizing, the node move,
// measuring, the turn and the divide can be armed over another tool and take the presses
// their rows reach first; find, find-next and group picking stay on under the tools; the
// picture drag is a window switch. ResetModes clears all but GroupSelectMode, DivideMode,
// FindNextMode and the drag.
struct SideModes {
    bool StartAtNode = false;
    bool EndAtNode = false;
    bool NodeMoveMode = false;
    bool MeasureMode = false;
    bool RotateMode = false;
    bool DivideMode = false;  // not cleared by ResetModes
    bool FindMode = false;
    bool FindNextMode = false;     // not cleared by ResetModes
    bool GroupSelectMode = false;  // not cleared by ResetModes
    // Window switches outside ResetModes.
    bool ImageDragMode = false;
    bool ImageDragging = false;
};

// The count of the presses of the operation in hand, which several rows share: a press one
// of them counts is counted for the others (measuring armed while a line is digitized
// steps the line's count too, and its closing right press reads the line's). The editor
// owns the one count and hands it to the tools whose rows read or write it; no other tool
// can reach it.
class PressCount {
public:
    int Value() const { return count_; }
    void Set(int count) { count_ = count; }
    void Step() { ++count_; }
    void Reset() { count_ = 0; }

private:
    int count_ = 0;
};

// The click state shared by the steps of an operation.
struct ClickState {
    int ClickX = 0, ClickY = 0;
    TGn AnchorPixel;
    TGn RubberEnd;
    // Where the rubber lines ended before the press in hand moved RubberEnd to it; set by
    // the dispatcher with each press.
    TGn RubberShown;
    int PickIndex = -1;
    int SecondIndex = -1;
    TGn SavedPixel;
    int FoundNumber = -1;
    std::vector<TGn> ClickPixels;
    std::vector<TXY> ClickWorld;
    std::vector<TGn> WorkPixels;
};

// What a tool works on and speaks through, and the state the press rows share. The editor
// owns it; every tool is handed it.
class ToolContext {
public:
    ToolContext(Workspace& w, EditorUi& u, EditorDialogs& d) : ws(w), ui(u), dialogs(d) {}
    ToolContext(const ToolContext&) = delete;
    ToolContext& operator=(const ToolContext&) = delete;

    Workspace& ws;
    EditorUi& ui;
    EditorDialogs& dialogs;
    Canvas* canvas = nullptr;               // the picture's canvas; may be null
    const PictureFile* pictures = nullptr;  // the sign pictures; may be null

    ArmedTool armed = ArmedTool::None;
    SideModes modes;
    std::uint8_t editState = Idle;
    ClickState click;

    bool Armed(ArmedTool t) const { return armed == t; }
    void Arm(ArmedTool t) { armed = t; }
    // The tool goes off when it is the one armed; another one armed stays.
    void Disarm(ArmedTool t) {
        if (armed == t) armed = ArmedTool::None;
    }
    // The press in hand as the rows see it now (a row before may have moved it onto what it
    // found).
    Press PressInHand(MouseButton b) const;

    // The editor's ResetModes: every tool and mode but the ones it keeps goes off.
    std::function<void()> resetModes;
    void ResetModes() { resetModes(); }
    // Measuring ends as anything but its closing right press ends it: its lines leave the
    // picture.
    std::function<void()> endMeasuring;
    void EndMeasuring() { endMeasuring(); }
    // A status panel (bar 1 the lower, 2 the upper) given a text about an object: the
    // editor clears it once the object is gone.
    std::function<void(int bar, int panel, const TObj& obj, const std::string& text)> describe;
    void Describe(int bar, int panel, const TObj& obj, const std::string& text) {
        describe(bar, panel, obj, text);
    }
    // The panels still describing an object gone since are cleared.
    std::function<void()> forgetGoneObjects;
    void ForgetGoneObjects() { forgetGoneObjects(); }
    // The prompt panel emptied unless it shows what was found out about an object: that
    // stays until another object is described.
    std::function<void()> clearPrompt;
    void ClearPrompt() { clearPrompt(); }
    // The status bars describe the object found (its name, code, size, layer, number and
    // characteristics).
    std::function<void()> describeFound;
    void DescribeFound() { describeFound(); }

    // Blinking off, with its button.
    void StopBlinking();
    // The end of most edits: the object commands go off and the find tool is up again, so
    // that the next operation starts from a freshly found object.
    void EndEdit();
    // The find tool goes off with its button.
    void FindOff();
    // The pen turns yellow when it is red and red otherwise.
    void TogglePen();
    // The vertex marks of the current object with the canvas's pen, in copy mode so that
    // they stay on the picture.
    void MarkCurrent(int r = 2);
    // Rubber line from `from`: the one shown to `shownTo` is erased (not-xor), the line
    // follows the mouse and is drawn again; `shownTo` becomes the mouse.
    void RubberLine(TGn from, TGn& shownTo, TGn mouse);
};

// An editing tool. The editor hands it the presses its rows are offered, the mouse, the
// release, the cancel of ResetModes and the picture drawn anew; what the tool shows while
// it works (a rubber line, a rectangle, an outline) it draws itself.
class Tool {
public:
    explicit Tool(ToolContext& context) : ctx(context) {}
    virtual ~Tool() = default;
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // The press offered to the tool's row; true when the press ends there.
    virtual bool OnPress(const Press&) { return false; }
    // The mouse moved over the picture.
    virtual void OnMove(TGn) {}
    // The button was let go.
    virtual void OnRelease(const Press&) {}
    // ResetModes: the tool goes off as the armed tool does.
    virtual void Cancel() {}
    // The whole picture was drawn again: what the tool had shown on it is gone.
    virtual void PictureDrawnAnew() {}
    // What the tool shows while it works, drawn in not-xor: drawn once it is on the
    // picture, drawn again it is taken off.
    virtual void DrawOverlay(Canvas&) {}

protected:
    ToolContext& ctx;
};

}  // namespace travik
