// The vertex tools on the found object: "Переместить точку" picks a vertex and places it
// where the next press is, its two segments following the mouse; "Удалить точку" takes
// away the vertex pressed.
#pragma once

#include "editor/Tool.h"

namespace travik {

struct Snapping;

class VertexTool : public Tool {
public:
    // The drop of a moved vertex goes where snapping puts it.
    VertexTool(ToolContext& context, const Snapping& snap) : Tool(context), snap_(snap) {}

    void MovPoinButtonClick();   // "Переместить точку"
    void DelPointButtonClick();  // "Удалить точку"

    // Row 14: pick (the last vertex in the box wins, so the closing vertex of an area is the
    // one taken), then place.
    bool OnPress(const Press& press) override;
    // Row 18: the vertex under the press is deleted.
    bool DeletePress(const Press& press);
    // Move step 4: the two segments at the picked vertex follow the mouse.
    void OnMove(TGn mouse) override;

private:
    void VertexMoveLines();

    const Snapping& snap_;
};

}  // namespace travik
