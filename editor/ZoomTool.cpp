// The zoom tool: the button arms it, the first press takes a corner, the rubber rectangle
// follows the mouse, the second press zooms the window's view to the rectangle.
#include "editor/Editor.h"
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
void Editor::KfUvClick() {
    EndMeasuring();
    if (zoom_.stage != ZoomTool::Off) {
        ui.SetButtonDown(UiButton::KfUv, false);
        zoom_.stage = ZoomTool::Off;
    } else {
        ui.SetButtonDown(UiButton::KfUv, true);
        zoom_.stage = ZoomTool::AwaitFirst;
        click.ClickCount = 0;
    }
    EditState = Idle;
}

void Editor::EndZoom() {
    ui.SetButtonDown(UiButton::KfUv, false);
    zoom_.stage = ZoomTool::Off;
}

// Row 11. The press is the zoom's whenever the button is down, even at a stage that takes
// no corner.
bool Editor::RowZoom(MouseButton b) {
    if (!ui.IsButtonDown(UiButton::KfUv)) return false;
    TGn press{click.ClickX, click.ClickY};
    if (zoom_.stage == ZoomTool::AwaitFirst) {
        zoom_.firstCorner = press;
        zoom_.stage = ZoomTool::AwaitSecond;
    } else if (zoom_.stage == ZoomTool::AwaitSecond) {
        zoom_.stage = ZoomTool::Off;
        ui.SetButtonDown(UiButton::KfUv, false);
        if (b != MouseButton::Right) {
            // Erase the rubber rectangle, then zoom.
            if (canvas_) {
                PrepareRubber(*canvas_);
                canvas_->SetPenWidth(1);
                canvas_->Rectangle(zoom_.firstCorner.x, zoom_.firstCorner.y, click.RubberEnd.x,
                                   click.RubberEnd.y);
                canvas_->SetPenMode(PenMode::Copy);
            }
            ui.ZoomToRectangle(zoom_.firstCorner, press);
        } else if (canvas_) {
            // Cancelled: the rectangle as the last move left it goes, leaving no trace.
            PrepareRubber(*canvas_);
            canvas_->SetPenWidth(1);
            canvas_->Rectangle(zoom_.shownFrom.x, zoom_.shownFrom.y, zoom_.shownTo.x,
                               zoom_.shownTo.y);
            canvas_->SetPenMode(PenMode::Copy);
        }
    }
    return true;
}

// Move step 7: the rectangle from the last press follows the mouse.
void Editor::ZoomRubber(TGn mouse) {
    if (!canvas_) return;
    PrepareRubber(*canvas_);
    canvas_->Rectangle(click.AnchorPixel.x, click.AnchorPixel.y, click.RubberEnd.x,
                       click.RubberEnd.y);
    click.RubberEnd = mouse;
    canvas_->Rectangle(click.AnchorPixel.x, click.AnchorPixel.y, click.RubberEnd.x,
                       click.RubberEnd.y);
}

}  // namespace travik
