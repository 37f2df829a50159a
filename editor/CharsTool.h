// Characteristics: the menu "Характеристики", "Показывать характеристики" of "Опции", the
// default font of the "Шрифт" button, and the presses that correct, delete and place one.
// The characteristic being placed is owned here until its placing presses attach it to
// CurrentObject (CurrentChars points to it meanwhile).
#pragma once

#include <memory>

#include "editor/Tool.h"
#include "model/Obj.h"

namespace travik {

class CharsTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    CharsTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}

    void CreaCharsMenuClick();            // "Создать/добавить "
    void DeleteCharsMenuClick();          // "Удалить "
    void CharsChangeMenuClick();          // "Корректировать"
    void ChangeFontCharsClick();          // "Заменить шрифт у всех характ."
    void OtmenaCharsClick();              // "Отмена"
    void ShowCharMenuClick(bool ticked);  // "Показывать характеристики"
    void FontButtonClick();               // "Шрифт"

    // The characteristic being placed, while it is; null otherwise.
    const TChars* NewChars() const { return newChars_.get(); }

    // Rows 1 to 3: correct, delete, place.
    bool OnPress(const Press& press) override;
    // Move step 10: the rubber line from the anchor while the direction is asked for.
    void OnMove(TGn mouse) override;

private:
    // Deleting and correcting both start by picking one of the found object's.
    void ArmPick(ArmedTool tool);
    int UnderPress(const Press& press);
    bool Correct(const Press& press);
    bool Delete(const Press& press);
    bool Place(const Press& press);
    bool Ask(TChars& chars);
    void AttachNew();

    PressCount& presses_;
    std::unique_ptr<TChars> newChars_;
};

}  // namespace travik
