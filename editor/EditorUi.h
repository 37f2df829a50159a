// The only way the editor reaches the window, besides its dialogs (editor/EditorDialogs.h):
// status panels, buttons, the object commands, cursor, repaint, redraw and the view. The
// main window implements it; tests use a scripted fake.
#pragma once

#include <string>

#include "editor/EditorDialogs.h"
#include "model/Obj.h"

namespace travik {

struct SnapTarget;

// Tool buttons and menu items whose state the editor reads or sets.
enum class UiButton {
    FindButton,       // "Искать объект"
    BlickButton,      // "Мигание"
    KfUv,             // "Увеличить"
    NachUzelButton,   // "Начать с узла"
    EndUzelButton,    // "Закончить на узле"
    PiketButton1,     // "По пикетам"
    GeocordButton,    // "Координаты и расстояния"
    MoveRastrButton,  // "Перемещение изображения"
};

enum class UiCursor { Default, HourGlass, HandPoint };

class EditorUi {
public:
    virtual ~EditorUi() = default;

    // Status panels: StatusBar1 (lower, panels 0..5; panel 4 is the prompt) and StatusBar2
    // (upper, panels 0..3).
    virtual void SetStatus1(int panel, const std::string& text) = 0;
    virtual void SetStatus2(int panel, const std::string& text) = 0;
    // What a panel shows now.
    virtual std::string StatusText1(int panel) const = 0;
    virtual std::string StatusText2(int panel) const = 0;
    void Prompt(const std::string& text) { SetStatus1(4, text); }
    // The tool tip of a lower panel, when it should say more than the panel's text (empty:
    // the text itself).
    virtual void SetStatusTip1(int panel, const std::string& tip) { (void)panel, (void)tip; }

    virtual void SetButtonDown(UiButton button, bool down) = 0;
    virtual bool IsButtonDown(UiButton button) const = 0;
    virtual void SetButtonEnabled(UiButton button, bool enabled) = 0;

    // The 25 commands that act on a found object, all together.
    virtual void EnableObjectCommands(bool enabled) = 0;
    // The node commands, once nodes exist.
    virtual void EnableNodeCommands() = 0;

    virtual void SetCursor(UiCursor cursor) = 0;
    // Shows the picture again after the editor drew on it.
    virtual void Repaint() = 0;
    // Full redraw of the map (the "Обновить экран" command).
    virtual void Redraw() = 0;

    // The objects of the map changed (an object made, moved or edited): the window keeps
    // track of what is not saved yet.
    virtual void MapChanged() {}
    // The names or the nodes changed, or were written to their files: the window keeps
    // track of what would be lost on closing.
    virtual void NamesChanged() {}
    virtual void NodesChanged() {}
    virtual void NamesSaved() {}
    virtual void NodesSaved() {}
    // The view: zoom to the picture rectangle between two corners (in any order), the
    // picture moved inside its scroll box (dragging), and scrolling by pixels.
    virtual void ZoomToRectangle(TGn first, TGn second) = 0;
    virtual void MoveImageBy(int dx, int dy) = 0;
    virtual void ScrollBy(int dx, int dy) = 0;
    // Client size of the main window, for Page Up/Down and Home/End.
    // Snapping's marker at its target (none: no marker); a port without one shows nothing.
    virtual void ShowSnapMarker(const SnapTarget& /*target*/) {}
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
};

}  // namespace travik
