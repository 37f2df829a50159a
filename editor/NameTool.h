// Map names: placing a new name point by point ("Создать"), deleting, moving and correcting
// one found under the press, and the rest of the menu "Названия".
// The name being placed is owned here until it is finished and joins NameList (CurrentName
// points to it meanwhile). The tool keeps the pixels of its points and the end of its
// rubber line itself: the measuring tool armed meanwhile counts its points in the shared
// press count, and a turn dragged meanwhile moves the shared RubberEnd, while the lines the
// name takes off when it is finished must be the ones it laid.
#pragma once

#include <memory>
#include <vector>

#include "editor/Tool.h"
#include "model/Nazv.h"
#include "model/Obj.h"

namespace travik {

class NameTool : public Tool {
public:
    // The press count is the one the rows of the operation in hand share.
    NameTool(ToolContext& context, PressCount& presses) : Tool(context), presses_(presses) {}

    // Menu "Названия"; `show` is the tick of "Названия карты".
    void NazvaniaClick();             // the menu's title
    void CreaNazvClick();             // "Создать"
    void VyvNazvClick(bool show);     // "Вывести"
    void MoveNazvClick();             // "Переместить"
    void DelNazvClick();              // "Удалить"
    void KorrNazvClick();             // "Корректировать"
    void DisplDeletClick(bool show);  // "Убрать с экрана"
    void SaveNazClick();              // "Сохранить названия"
    void CancelNazClick();            // "Отмена"

    // The name being placed, while it is; null otherwise.
    const TNazv* NewName() const { return newName_.get(); }

    // Rows 22 to 25: create, delete, move, correct.
    bool OnPress(const Press& press) override;
    // Move step 5: the rubber line from the name's last point.
    void OnMove(TGn mouse) override;
    // A name being placed: its lines went with the picture.
    void PictureDrawnAnew() override;

private:
    PressCount& presses_;
    bool Create(const Press& press);
    bool Delete(const Press& press);
    bool Move(const Press& press);
    bool Correct(const Press& press);
    void Finish();
    void DropNew();
    void Paint(const TNazv& name, bool hidden);

    std::unique_ptr<TNazv> newName_;
    // The name's points on the picture, as pressed; empty before the first point.
    std::vector<TGn> pixels_;
    // Where the rubber line from the last point ends on the picture.
    TGn rubberTo_;
    // The point the segments on the picture start at: the first one, or the one the name
    // was at when the picture was last drawn anew (the segments before it went with that).
    size_t shownFrom_ = 0;
};

}  // namespace travik
