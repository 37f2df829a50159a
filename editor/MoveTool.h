// The move of the found object ("Переместить объект") and its parallel copy
// ("Параллельный"), which share their presses: the pick press takes the vertex the outline
// is dragged by, the outline follows the mouse, and the drop moves the object there or
// makes the displaced copy. The copy's pick press saves the source's attributes and the
// ground position of the picked vertex, from which the drag to the copy is measured.
#pragma once

#include "editor/Tool.h"
#include "model/Geometry.h"

namespace travik {

class MoveTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    MoveTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}

    void ChangeButtonClick();  // "Переместить объект"
    void ParallelMenuClick();  // "Параллельный"
    // Whether the drop makes a displaced copy and leaves the object.
    bool Parallel() const { return parallel_; }

    // Rows 19 and 20: the drop, then the pick of the vertex the object is dragged by.
    bool OnPress(const Press& press) override;
    // Move step 3: the outline of the object follows the mouse by its picked vertex.
    void OnMove(TGn mouse) override;
    // ResetModes: the copy is given up with the tool.
    void Cancel() override {
        parallel_ = false;
        picked_ = false;
    }
    // The drag outline where PointList lies.
    void DrawOverlay(Canvas& canvas) override;

private:
    PressCount& presses_;
    bool Drop(const Press& press);
    bool Pick(const Press& press);

    bool parallel_ = false;
    // A vertex is picked and the outline follows the mouse until the drop. The move's own:
    // measuring or the zoom armed between the pick and the drop count their presses in the
    // shared press count and set it back.
    bool picked_ = false;
    // Where the picked vertex of the outline is shown: where the last move left it. Every
    // press moves the shared rubber end to itself, and measuring's presses come first.
    TGn shown_;
    ParallelSource source_;
    TXY start_;
};

}  // namespace travik
