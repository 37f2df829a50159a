// The fragment tools on the found object: "Удалить фрагмент" takes away the stretch
// between two vertices pressed, "Вставить фрагмент" puts new points between two vertices,
// and "Разделить объект" cuts the object at the vertex pressed.
// The new points of an insertion are collected in ClickPixels, from the start vertex at
// index 0. The end of the rubber line from the last one is the tool's own: the measuring
// tool armed meanwhile takes the presses and counts its points in the shared press count,
// while the lines taken off at the end must be the ones laid.
#pragma once

#include "editor/Tool.h"

namespace travik {

class FragmentTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    FragmentTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}

    void UdlineClick();           // "Удалить фрагмент"
    void IsertFagmBittonClick();  // "Вставить фрагмент"
    void DivideButtonClick();     // "Разделить объект"

    // Row 15: the object is cut at the picked vertex; the second part becomes current.
    bool DividePress(const Press& press);
    // Row 16: the two vertices that stay; at least two must lie between them.
    bool DeletePress(const Press& press);
    // Row 17: the start vertex, then new points, then a right press on the end vertex.
    bool OnPress(const Press& press) override;
    // Move step 11: the rubber line from the last new point.
    void OnMove(TGn mouse) override;

private:
    PressCount& presses_;
    TGn rubberTo_;  // where the rubber line from the last point ends on the picture
};

}  // namespace travik
