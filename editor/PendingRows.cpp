// The places in the press order of the operations that come with later features:
// characteristics (rows 1 to 3), control points (row 9) and the measuring tool (row 12).
// No command arms their modes yet; each row passes the press on while its mode is off and,
// should the mode be on, keeps the press to itself, as its operation will.
#include "editor/Editor.h"

namespace travik {

bool Editor::RowCharsCorrect(MouseButton) { return modes.CharsCorrectMode; }  // 1
bool Editor::RowCharsDelete(MouseButton) { return modes.CharsDeleteMode; }    // 2
bool Editor::RowCharsPlace(MouseButton) { return modes.CharsPlaceMode; }      // 3
bool Editor::RowControlPoint(MouseButton) { return modes.ControlPointMode; }  // 9
bool Editor::RowMeasure(MouseButton) { return modes.MeasureMode; }            // 12

// Esc withdraws the last control point while they are being entered.
void Editor::EscapeKey() {
    if (!modes.ControlPointMode) return;
    if (click.ClickCount == 0) {
        ui.Information("Все ориентирные точки удалены");
        return;
    }
    --click.ClickCount;
    ui.Information("Последняя ориентирная точка удалена");
}

}  // namespace travik
