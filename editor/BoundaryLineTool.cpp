// "Граничная линия": a temporary line laid press by press as rubber segments on the
// picture, which a right press ends; it is never an object of the map.
#include "editor/Editor.h"

namespace travik {

void Editor::GranLineButtonClick() {
    ResetModes();
    Arm(ArmedTool::BoundaryLine);
    click.ClickCount = 0;
}

// Row 27: the boundary line exists only as the rubber segments left on the picture.
bool Editor::RowBoundaryLine(MouseButton b) {
    if (!Armed(ArmedTool::BoundaryLine)) return false;
    if (b == MouseButton::Right && click.ClickCount > 0) {
        Disarm(ArmedTool::BoundaryLine);
        click.ClickPixels.clear();
        return true;
    }
    click.ClickPixels.resize(click.ClickCount);
    click.ClickPixels.push_back({click.ClickX, click.ClickY});
    ++click.ClickCount;
    return true;
}

}  // namespace travik
