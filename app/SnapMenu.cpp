// Snapping in the window: "Привязка к объектам" (the menu item and its tool button) and its
// tolerance.
#include <cstdlib>
#include <string>

#include "app/MainWindow.h"

namespace travik {

void TForm1::SnapMenuClick() { editor_->SnapClick(Action("SnapMenu")->isChecked()); }

void TForm1::SnapToleranceMenuClick() {
    const std::optional<std::string> answer = dialogs_->InputBox(
        "Привязка", "Допуск привязки, точек экрана (1-100):", std::to_string(editor_->SnapTolerance()));
    if (!answer) return;
    char* end = nullptr;
    const long v = std::strtol(answer->c_str(), &end, 10);
    if (answer->empty() || *end != '\0' || v < 1 || v > 100)
        return dialogs_->ShowMessage("Допуск привязки - целое число от 1 до 100.");
    editor_->SetSnapTolerance(static_cast<int>(v));
}

}  // namespace travik
