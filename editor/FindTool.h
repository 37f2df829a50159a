// The find tool ("Искать объект"): a press finds the object under it, which becomes the
// current one for the commands on it and blinks; "Найти следующий объект" makes the next
// press look past the object found first. Finding stays on under the other tools: it is
// a side mode that ResetModes ends, while find-next stays until a search uses it.
#pragma once

#include "editor/Tool.h"

namespace travik {

class FindTool : public Tool {
public:
    using Tool::Tool;

    void FindButtonClick();  // "Искать объект"
    // "Мигание" ends finding; the find button stays as it is.
    void BlickButtonClick();
    // The find tool goes off with its button (the map opened or drawn anew).
    void FindOff() { ctx.FindOff(); }
    void SuitButtonClick();  // "Найти следующий объект"

    // Row 21: the object under a left press is found.
    bool OnPress(const Press& press) override;
};

}  // namespace travik
