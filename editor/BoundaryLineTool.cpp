// "Граничная линия": a temporary line laid press by press as rubber segments on the
// picture, which a right press ends; it is never an object of the map.
#include "editor/EditSupport.h"
#include "editor/Editor.h"

namespace travik {

void Editor::GranLineButtonClick() {
    ResetModes();
    Arm(ArmedTool::BoundaryLine);
    presses_.Reset();
    boundary_.pixels.clear();
}

// Row 27: the boundary line exists only as the rubber segments left on the picture. The
// shared press count decides what a right press does; the points are the tool's own.
bool Editor::RowBoundaryLine(MouseButton b) {
    if (!Armed(ArmedTool::BoundaryLine)) return false;
    if (b == MouseButton::Right && presses_.Value() > 0) {
        Disarm(ArmedTool::BoundaryLine);
        boundary_.pixels.clear();
        click.ClickPixels.clear();
        return true;
    }
    const TGn press{click.ClickX, click.ClickY};
    if (canvas_ && !boundary_.pixels.empty())
        LayRubberSegment(*canvas_, boundary_.pixels.back(), boundary_.rubberTo, press);
    boundary_.pixels.push_back(press);
    boundary_.rubberTo = press;
    presses_.Step();
    return true;
}

}  // namespace travik
