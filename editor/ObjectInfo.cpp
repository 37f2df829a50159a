// What the status bars show about the object the find tool has found.
#include "editor/Create.h"
#include "editor/Editor.h"
#include "model/Measure.h"
#include "platform/Codec.h"
#include "symbology/Classifier.h"

namespace travik {

namespace {

bool IsContourLine(int code) { return code >= 2131 && code <= 2134; }

}  // namespace

// Its classifier name and code, length or area and perimeter, text (or a contour's
// elevation), layer, number and the values of its characteristics. An object whose code
// the classifier does not hold shows nothing but cleared panels.
void Editor::ShowObjectInfo() {
    const TObj* obj = ws.map.CurrentObject;
    if (!obj) return;
    ui.SetStatus1(5, "");
    ui.SetStatus1(4, "");
    if (!classifier_) return;
    // The first line with the code, compared as the name lookup compares it.
    const std::string* line = nullptr;
    for (const std::string& l : classifier_->Lines) {
        if (ParseClassifierInt(leftChars(ClassifierField(l, 1), 4)) == obj->SemCode) {
            line = &l;
            break;
        }
    }
    const std::optional<std::string> name = SemanticName(*classifier_, obj->SemCode);
    if (!line || !name) return;
    ui.SetStatus1(4, *name + "  " + leftChars(ClassifierField(*line, 1), 4));
    ui.SetStatus1(5, LengthAreaText(Measure(*obj)));
    ui.SetStatus1(3, obj->Text);
    ui.SetStatus2(2, "Слой=" + std::to_string(obj->Layer));
    ui.SetStatus2(3, "ID=" + std::to_string(obj->Number));
    std::string chars;
    for (const TChars& c : obj->Chars) chars += c.CharText + " | ";
    ui.SetStatus2(1, chars);
    if (IsContourLine(obj->SemCode)) ui.SetStatus1(3, "Отметка: " + Fixed(obj->Elevation, 4, 1));
}

}  // namespace travik
