// "Граничная линия": the command, the presses that lay the line and its rubber line.
#include "editor/BoundaryLineTool.h"

#include "editor/EditSupport.h"

namespace travik {

void BoundaryLineTool::GranLineButtonClick() {
    ctx.ResetModes();
    ctx.Arm(ArmedTool::BoundaryLine);
    presses_.Reset();
    pixels_.clear();
}

// The boundary line exists only as the rubber segments left on the picture. The shared
// press count decides what a right press does; the points are the tool's own.
bool BoundaryLineTool::OnPress(const Press& press) {
    if (!ctx.Armed(ArmedTool::BoundaryLine)) return false;
    if (press.button == MouseButton::Right && presses_.Value() > 0) {
        ctx.Disarm(ArmedTool::BoundaryLine);
        pixels_.clear();
        ctx.click.ClickPixels.clear();
        return true;
    }
    const TGn at{ctx.click.ClickX, ctx.click.ClickY};
    if (ctx.canvas && !pixels_.empty())
        LayRubberSegment(*ctx.canvas, pixels_.back(), rubberTo_, at);
    pixels_.push_back(at);
    rubberTo_ = at;
    presses_.Step();
    return true;
}

void BoundaryLineTool::OnMove(TGn mouse) {
    if (ctx.Armed(ArmedTool::BoundaryLine) && !pixels_.empty())
        ctx.RubberLine(pixels_.back(), rubberTo_, mouse);
}

}  // namespace travik
