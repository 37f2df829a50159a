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
    Describe(1, 4, *obj, *name + "  " + leftChars(ClassifierField(*line, 1), 4));
    Describe(1, 5, *obj, LengthAreaText(Measure(*obj)));
    Describe(1, 3, *obj, obj->Text);
    Describe(2, 2, *obj, "Слой=" + std::to_string(obj->Layer));
    Describe(2, 3, *obj, "ID=" + std::to_string(obj->Number));
    std::string chars;
    for (const TChars& c : obj->Chars) chars += c.CharText + " | ";
    Describe(2, 1, *obj, chars);
    if (IsContourLine(obj->SemCode)) Describe(1, 3, *obj, "Отметка: " + Fixed(obj->Elevation, 4, 1));
}

void Editor::Describe(int bar, int panel, const TObj& obj, const std::string& text) {
    if (bar == 1)
        ui.SetStatus1(panel, text);
    else
        ui.SetStatus2(panel, text);
    std::erase_if(described_, [&](const PanelDescription& d) { return d.bar == bar && d.panel == panel; });
    described_.push_back({bar, panel, text, reinterpret_cast<std::uintptr_t>(&obj), obj.Number});
}

// A panel that shows something else by now (a prompt, a measurement) keeps it.
void Editor::ClearDescriptions(bool everyObject) {
    const auto onMap = [this](const PanelDescription& d) {
        for (const auto& o : ws.map.ObjectList)
            if (reinterpret_cast<std::uintptr_t>(o.get()) == d.record && o->Number == d.number)
                return true;
        return false;
    };
    std::erase_if(described_, [&](const PanelDescription& d) {
        if (!everyObject && onMap(d)) return false;
        if (d.bar == 1 && ui.StatusText1(d.panel) == d.text) ui.SetStatus1(d.panel, "");
        if (d.bar == 2 && ui.StatusText2(d.panel) == d.text) ui.SetStatus2(d.panel, "");
        return true;
    });
}

void Editor::ForgetGoneObjects() { ClearDescriptions(false); }
void Editor::ForgetDescribedObjects() { ClearDescriptions(true); }

}  // namespace travik
