#include "editor/SemChange.h"

#include "editor/EditorDialogs.h"
#include "editor/EditorUi.h"
#include "model/GroupEdits.h"
#include "model/MapDocument.h"
#include "symbology/Classifier.h"

namespace travik {

SemChangeSession::SemChangeSession(Workspace& ws, const Classifier& classifier, EditorDialogs& dialogs,
                                   EditorUi& ui)
    : ws_(ws), classifier_(classifier), dialogs_(dialogs), ui_(ui) {}

const std::vector<std::string>& SemChangeSession::Names() const { return classifier_.Names; }

void SemChangeSession::ComboBox1Click(int index) { Choose(index, old_, caption1_); }
void SemChangeSession::ComboBox2Click(int index) { Choose(index, new_, caption2_); }

// Each choice adds its name to the caption, after the ones chosen before.
void SemChangeSession::Choose(int index, std::int32_t& code, std::string& caption) {
    code = -1;
    if (index < 0 || static_cast<size_t>(index) >= classifier_.size()) {
        dialogs_.ShowMessage(kNoSemanticsChosen);
        return;
    }
    // A line whose code is not a number gives no code, and the replacement asks for one.
    code = ParseClassifierLine(classifier_.Lines[static_cast<size_t>(index)]).Code;
    caption += " " + classifier_.Names[static_cast<size_t>(index)];
}

// Only the code changes: the objects keep their style, and the picture is not drawn again.
void SemChangeSession::Button1Click() {
    if (ws_.map.ObjectList.empty()) return;
    if (old_ == -1) return dialogs_.ShowMessage("Не указана старая семантика");
    if (new_ == -1) return dialogs_.ShowMessage("Не указана новая семантика");
    ui_.SetCursor(UiCursor::HourGlass);
    int changed = 0;
    {
        EditStepScope step(ws_.map, "Сменить семантику у группы объектов");
        changed = ReplaceSemCode(ws_.map, old_, new_);
    }
    if (changed > 0) ui_.MapChanged();
    ui_.SetCursor(UiCursor::Default);
}

}  // namespace travik
