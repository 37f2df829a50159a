// "Граничная линия": a temporary line laid press by press as rubber segments on the
// picture, which a right press ends; it is never an object of the map.
// The tool keeps its points and the end of the rubber line from the last one itself: the
// measuring tool armed meanwhile takes the presses and counts its points in the shared press
// count, and a turn dragged meanwhile moves the shared RubberEnd, while the line left on
// the picture must be the one laid press by press.
#pragma once

#include <vector>

#include "editor/Tool.h"

namespace travik {

class BoundaryLineTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share: it decides what a
    // right press does.
    BoundaryLineTool(ToolContext& context, PressCount& presses)
        : Tool(context), presses_(presses) {}

    void GranLineButtonClick();  // "Граничная линия"

    // Row 27: a point of the line, or the right press that ends it.
    bool OnPress(const Press& press) override;
    // Move step 12: the rubber line from the last point.
    void OnMove(TGn mouse) override;

private:
    PressCount& presses_;
    std::vector<TGn> pixels_;
    TGn rubberTo_;
};

}  // namespace travik
