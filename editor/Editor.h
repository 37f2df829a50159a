// The mouse state machine of the drawing surface: the armed tool and the modes beside it,
// EditState, the click state, and the one dispatcher that offers each press to the rows in
// fixed order.
// Each row hands the press to the file of its tool (editor/*Tool.cpp: creation, tracing,
// pickets, vertex, fragment, move, turn, tie end, nodes, names, characteristics,
// measuring, control points, find, zoom, drag, boundary line, composing) and answers
// whether the press is handled.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/BoundaryLineTool.h"
#include "editor/CharsTool.h"
#include "editor/ComposeTool.h"
#include "editor/ControlPointTool.h"
#include "editor/CreateTool.h"
#include "editor/Tool.h"
#include "editor/EditorUi.h"
#include "editor/DragTool.h"
#include "editor/FindTool.h"
#include "editor/FragmentTool.h"
#include "editor/MeasureTool.h"
#include "editor/NameTool.h"
#include "editor/PicketTool.h"
#include "editor/NodeTool.h"
#include "editor/Snap.h"
#include "editor/TieEndTool.h"
#include "editor/MoveTool.h"
#include "editor/TurnTool.h"
#include "editor/VertexTool.h"
#include "editor/ZoomTool.h"
#include "geodesy/Orientation.h"
#include "geodesy/WorldFile.h"
#include "model/Geometry.h"
#include "model/Obj.h"
#include "model/Workspace.h"

namespace travik {

class Canvas;
class PictureFile;
struct Classifier;

enum class EditKey { PageUp, PageDown, Home, End, Left, Right, Up, Down, Escape, Other };

// What is armed, read as one flag a tool (at most one of them is true; ParallelMode says
// whether the object move makes a copy), beside the side modes.
struct EditModes : SideModes {
    bool CharsCorrectMode = false;
    bool CharsDeleteMode = false;
    bool CharsPlaceMode = false;
    bool CreateMode = false;
    bool NodeCreateMode = false;
    bool TieEndMode = false;
    bool ControlPointMode = false;
    bool ComposeMode = false;
    bool VertexMoveMode = false;
    bool FragmentDeleteMode = false;
    bool FragmentInsertMode = false;
    bool VertexDeleteMode = false;
    bool ObjectMoveMode = false;
    bool ParallelMode = false;
    bool NameCreateMode = false;
    bool NameDeleteMode = false;
    bool NameMoveMode = false;
    bool NameCorrectMode = false;
    bool BoundaryLineMode = false;
};

class Editor {
public:
    Editor(Workspace& ws, EditorUi& ui, EditorDialogs& dialogs);

    // Where feedback and changed objects are drawn (the picture's canvas).
    // A new canvas is a new picture: nothing drawn on the old one is on it.
    // What the tools keep is worked out again for it; the window lays their feedback on it
    // once it has drawn the map there (PictureDrawnAnew).
    void SetCanvas(Canvas* canvas) {
        if (canvas != canvas_) {
            canvas_ = nullptr;
            PictureDrawnAnew();
        }
        canvas_ = canvas;
    }
    Canvas* DrawCanvas() const { return canvas_; }
    // The sign pictures for drawing point objects; may be null.
    void SetPictures(const PictureFile* pictures) { pictures_ = pictures; }

    // Mouse and keys of the drawing surface.
    void ImageMouseDown(MouseButton button, int x, int y);
    void ImageMouseMove(int x, int y);
    void ImageMouseUp(MouseButton button, int x, int y);
    void FormKeyDown(EditKey key);

    // Snapping (editor/Snap.h): "Привязка к объектам" on or off, its tolerance in pixels,
    // and Shift held (the window says so with each mouse event). The target shown for the
    // pointer's last place; none where snapping does not apply.
    void SnapClick(bool on);
    bool SnapOn() const { return snap_.On; }
    void SetSnapTolerance(int pixels);
    int SnapTolerance() const { return snap_.Tolerance; }
    void SetSnapSuspended(bool held) { snap_.Suspended = held; }
    const SnapTarget& SnapShown() const { return snap_.Shown; }

    // Window-wide operations. ResetModes also takes the prompt of the tool it ends away.
    void ResetModes();
    // The whole picture was drawn again, perhaps for another view: the feedback the tools
    // had drawn on it is gone, and the pixels they keep are worked out again from their
    // ground points (the outline of an object being digitized is laid again).
    void PictureDrawnAnew();

    // The tools the window's buttons report to.
    ZoomTool& Zoom() { return zoom_; }
    MeasureTool& Measuring() { return measure_; }
    const MeasureTool& Measuring() const { return measure_; }
    TurnTool& Turn() { return turn_; }
    MoveTool& Move() { return move_; }
    VertexTool& Vertex() { return vertex_; }
    FragmentTool& Fragment() { return fragment_; }
    NameTool& Names() { return names_; }
    NodeTool& Nodes() { return nodes_; }
    ControlPointTool& ControlPoints() { return controlPoints_; }
    FindTool& Find() { return find_; }
    TieEndTool& TieEnd() { return tieEnd_; }
    DragTool& Drag() { return drag_; }
    CharsTool& Chars() { return chars_; }
    const CharsTool& Chars() const { return chars_; }
    const ControlPointTool& ControlPoints() const { return controlPoints_; }
    const NameTool& Names() const { return names_; }
    // The editor's part of "Уменьшить": a pick made in the old view is let go.
    void KfUmClick();
    // Whether objects are being picked for a composite object (the blink marks them).
    bool GroupSelecting() const { return modes.GroupSelectMode; }

    // The classifier, for the found object's name; may be null.
    void SetClassifier(const Classifier* classifier) { classifier_ = classifier; }

    // Digitizing: menu "Создать объект", tracing and the node buttons.
    CreateTool& Creation() { return create_; }
    // Composing from pickets, showing them, and the boundary line.
    PicketTool& Pickets() { return pickets_; }
    BoundaryLineTool& BoundaryLine() { return boundary_; }
    // The found object's name, code, length or area, text, layer, number, characteristics
    // and contour elevation in the status bars.
    void ShowObjectInfo();
    // The panels that describe an object (the found one's information, the length of one
    // just made, the area of one composed) describe it only while it is on the map.
    // ForgetGoneObjects clears each panel that still shows what it was given about an object
    // gone since (deleted, removed, undone or redone away); ForgetDescribedObjects does so
    // for every object, before another map replaces this one.
    void ForgetGoneObjects();
    void ForgetDescribedObjects();


    // Commands of the menu "Редактор" on the found object (CurrentObject, PointList).
    void DeleteButtonClick();     // "Удалить объект"
    void ChangDirectionClick();   // "Изменить направление"
    void ChangeSemClick();        // "Изменить семантику"
    void SloiChangeMenuClick();   // "Изменить слой"
    void zmknutClick();           // "Замкнуть"
    void RazmkMenuClick();        // "Разомкнуть"
    void BringToFirstClick();     // "Объект на передний план"
    void SendToLastClick();       // "Объект на задний план"
    void PiketShowMenuClick();    // "Показать пикеты"
    void DivPiketsMenuClick();    // "Разрядить пикеты"
    void ChangeOtmGorClick();     // "Изменить отметку горизонтали"
    void LargeButtonClick();      // "Ввести широну объекта"
    void OtmenaRedkClick();       // "Отмена"

    // Menu "Формировать объект" and "Добавить" (editor/ComposeTool.h).
    ComposeTool& Compose() { return compose_; }
    const ComposeTool& Compose() const { return compose_; }

    // The group commands of "Опции".
    void BringtofrontClick();     // "Площадные вперед"
    void SendToBackClick();       // "Площадные в конец"
    void GrupToFrontMenuClick();  // "Группу объектов вперед"
    void GrupToBackMenuClick();   // "Группу объектов в конец"
    void SemChangeGrupClick();    // "Сменить семантику у группы объектов"

    // What is armed and the state of the press in hand, for reading; the tools change them.
    EditModes Modes() const;
    ArmedTool Armed() const { return armed_; }
    const ClickState& Click() const { return click; }
    const PressCount& Presses() const { return presses_; }
    std::uint8_t State() const { return EditState; }

private:
    void ShowPointer(int x, int y);  // the pointer panel for a mouse move
    // Tests arm combinations no command makes, to pin the order of the rows.
    friend struct EditorTestAccess;

    // What the editor and its tools work on and speak through, handed in by the window,
    // and the state the press rows share; the window reaches the editor through its
    // commands only.
    ToolContext ctx_;
    Workspace& ws = ctx_.ws;
    EditorUi& ui = ctx_.ui;
    EditorDialogs& dialogs = ctx_.dialogs;
    ArmedTool& armed_ = ctx_.armed;
    SideModes& modes = ctx_.modes;
    std::uint8_t& EditState = ctx_.editState;
    ClickState& click = ctx_.click;
    Canvas*& canvas_ = ctx_.canvas;
    const PictureFile*& pictures_ = ctx_.pictures;
    // The count of the presses of the operation in hand, handed to the tools that share it.
    PressCount presses_;

    bool Armed(ArmedTool t) const { return ctx_.Armed(t); }
    void Arm(ArmedTool t) { ctx_.Arm(t); }
    void Disarm(ArmedTool t) { ctx_.Disarm(t); }


    // Dispatch rows; each returns true when the press is handled (ends here).

    // A status panel (bar 1 the lower, 2 the upper) given a text about an object. The object
    // is known by the address of its record and its number, never by a pointer: it may be
    // gone.
    struct PanelDescription {
        int bar = 1;
        int panel = 0;
        std::string text;
        std::uintptr_t record = 0;
        std::int32_t number = 0;
    };
    std::vector<PanelDescription> described_;
    // The prompt panel emptied unless it shows what was found out about an object.
    void ClearPrompt();
    void Describe(int bar, int panel, const TObj& obj, const std::string& text);
    void ClearDescriptions(bool everyObject);




    // A reordering of the list as one step, with the hourglass; the found object is let go.
    void Reorder(const char* name, const std::function<bool()>& edit);


    // Feedback of the editing operations while the mouse moves.

    // Rubber line from p: erase the previous one (not-xor), follow the mouse, draw again.
    // The line ends at RubberEnd, or at the end a tool keeps for its own line.
    void RubberLine(TGn from, TGn mouse) { ctx_.RubberLine(from, click.RubberEnd, mouse); }

    // Snapping, and the two steps of it on the mouse (editor/SnapCommands.cpp).
    Snapping snap_;
    bool SnapApplies(const TObj*& skip) const;
    TGn SnapMouse(TGn mouse);

    // Each tool's own state.
    ZoomTool zoom_{ctx_, presses_};
    TurnTool turn_{ctx_};
    MoveTool move_{ctx_, presses_};
    MeasureTool measure_{ctx_, presses_};
    ControlPointTool controlPoints_{ctx_, presses_};
    CreateTool create_{ctx_, presses_, snap_,
                       [this](const Press& press) { return turn_.Takes(press); }};
    FindTool find_{ctx_};
    TieEndTool tieEnd_{ctx_};
    NameTool names_{ctx_, presses_};
    NodeTool nodes_{ctx_, presses_};
    PicketTool pickets_{ctx_, presses_};
    VertexTool vertex_{ctx_, snap_};
    BoundaryLineTool boundary_{ctx_, presses_};
    FragmentTool fragment_{ctx_, presses_};
    CharsTool chars_{ctx_, presses_};
    DragTool drag_{ctx_};
    ComposeTool compose_{ctx_, presses_};
    const Classifier* classifier_ = nullptr;
};

}  // namespace travik
