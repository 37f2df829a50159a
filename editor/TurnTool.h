// The turn of the found object ("Вращать объект"): a pivot, a handle, then the drag. It
// works on a copy of its own, the object's vertices and their pixels, turned by the mouse
// and given to the object by the last press; the turn is armed without ending digitizing,
// composing or measuring, so its copy is kept apart from the points their presses collect.
#pragma once

#include <vector>

#include "editor/Tool.h"

namespace travik {

class TurnTool : public Tool {
public:
    using Tool::Tool;

    // "Вращать объект": the found object's vertices are marked and the pivot asked for.
    void TurnObjClick();

    // Whether the press is the turn's: its pivot or its handle is under it, or it drops the
    // drag. Digitizing beside the turn, whose row comes first, leaves such a press to it.
    bool Takes(const Press& press) const;
    // Row 13: pivot, handle, then the turn shown is applied.
    bool OnPress(const Press& press) override;
    // Move step 1: the working copy turns about the pivot until the handle points at the
    // mouse; distances from the pivot stay as they are.
    void OnMove(TGn mouse) override;
    // The outline of the working copy as the mouse last turned it.
    void DrawOverlay(Canvas& canvas) override;

private:
    std::vector<TXY> world_;
    std::vector<TGn> pixels_;
};

}  // namespace travik
