// The coordinates and distances tool: each press shows the point's coordinates and the
// distance from the one before; a right press closes the polygon and shows its area.
// The tool keeps its points and the end of its rubber line to itself: the modes that run
// beside it (a turn being dragged, a node moved, a fragment or a name waiting) reset or
// move the shared click state, and the lines the tool takes off at the end must be the
// ones it laid.
#pragma once

#include <vector>

#include "editor/Tool.h"

namespace travik {

class MeasureTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    MeasureTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}

    // "Координаты и расстояния" and "Точные измерения" (points snap to vertices).
    void GeocordButtonClick();
    void PrecisionClick() { precision_ = !precision_; }
    bool Precision() const { return precision_; }
    double Sum() const { return sum_; }  // metres since the tool was armed
    // The measured points from index 1 (index 0 is not used), as pressed and on the
    // ground; empty before the first point.
    const std::vector<TGn>& Pixels() const { return pixels_; }
    const std::vector<TXY>& Points() const { return world_; }
    int Count() const { return pixels_.empty() ? 0 : static_cast<int>(pixels_.size()) - 1; }

    // Row 12. A press of the object being digitized goes on past the creation row, but not
    // into the tool.
    bool OnPress(const Press& press) override;
    // Move step 6: the rubber line from the last point.
    void OnMove(TGn mouse) override;
    // Measuring ends by anything but its closing right press: its lines leave the picture.
    void Cancel() override;
    void PictureDrawnAnew() override;
    // The measured segments and the rubber line hanging from the last point.
    void DrawOverlay(Canvas& canvas) override;

private:
    PressCount& presses_;
    void MeasurePoint(const Press& press);
    void MeasureArea();
    void Clear() {
        pixels_.clear();
        world_.clear();
        shownFrom_ = 1;
    }

    bool precision_ = false;
    double sum_ = 0;
    std::vector<TGn> pixels_;
    std::vector<TXY> world_;
    // The last point on the ground as the view places it (`world_` holds the zone in front
    // of the easting in geographic coordinates), for its pixel when the view has changed.
    TXY lastGround_;
    // Where the rubber line from the last point ends on the picture.
    TGn rubberTo_;
    // The point the segments on the picture start at: the first one, or the one the tool
    // was at when the picture was last drawn anew (the segments before it went with that).
    int shownFrom_ = 1;
};

}  // namespace travik
