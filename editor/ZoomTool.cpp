// The zoom tool: the button arms it, the first press takes a corner, the rubber rectangle
// follows the mouse, the second press zooms the window's view to the rectangle.
#include "editor/ZoomTool.h"

#include "platform/Canvas.h"

namespace travik {

namespace {

void PrepareRubber(Canvas& c) {
    c.SetPenMode(PenMode::NotXor);
    c.SetPenColor(0);
    c.SetPenStyle(PenStyle::Solid);
    c.SetBrushStyle(BrushStyle::Clear);
}

}  // namespace

// The button has toggled already; what counts is the stage before the click.
void ZoomTool::KfUvClick() {
    ctx.EndMeasuring();
    if (stage_ != Off) {
        ctx.ui.SetButtonDown(UiButton::KfUv, false);
        stage_ = Off;
    } else {
        ctx.ui.SetButtonDown(UiButton::KfUv, true);
        stage_ = AwaitFirst;
        presses_.Reset();
    }
    ctx.editState = Idle;
}

void ZoomTool::EndZoom() {
    ctx.ui.SetButtonDown(UiButton::KfUv, false);
    stage_ = Off;
}

bool ZoomTool::OnPress(const Press& p) {
    if (!ctx.ui.IsButtonDown(UiButton::KfUv)) return false;
    Canvas* canvas = ctx.canvas;
    if (stage_ == AwaitFirst) {
        firstCorner_ = p.pixel;
        stage_ = AwaitSecond;
    } else if (stage_ == AwaitSecond) {
        stage_ = Off;
        ctx.ui.SetButtonDown(UiButton::KfUv, false);
        if (p.button != MouseButton::Right) {
            // Erase the rubber rectangle, then zoom.
            if (canvas) {
                PrepareRubber(*canvas);
                canvas->SetPenWidth(1);
                canvas->Rectangle(firstCorner_.x, firstCorner_.y, ctx.click.RubberEnd.x,
                                  ctx.click.RubberEnd.y);
                canvas->SetPenMode(PenMode::Copy);
            }
            ctx.ui.ZoomToRectangle(firstCorner_, p.pixel);
        } else if (canvas) {
            // Cancelled: the rectangle as the last move left it goes, leaving no trace.
            DrawOverlay(*canvas);
        }
    }
    return true;
}

void ZoomTool::DrawOverlay(Canvas& canvas) {
    PrepareRubber(canvas);
    canvas.SetPenWidth(1);
    canvas.Rectangle(shownFrom_.x, shownFrom_.y, shownTo_.x, shownTo_.y);
    canvas.SetPenMode(PenMode::Copy);
}

void ZoomTool::OnMove(TGn mouse) {
    if (!ctx.ui.IsButtonDown(UiButton::KfUv) || stage_ != AwaitSecond) return;
    Canvas* canvas = ctx.canvas;
    if (!canvas) return;
    ClickState& click = ctx.click;
    PrepareRubber(*canvas);
    canvas->Rectangle(click.AnchorPixel.x, click.AnchorPixel.y, click.RubberEnd.x,
                      click.RubberEnd.y);
    click.RubberEnd = mouse;
    canvas->Rectangle(click.AnchorPixel.x, click.AnchorPixel.y, click.RubberEnd.x,
                      click.RubberEnd.y);
}

}  // namespace travik
