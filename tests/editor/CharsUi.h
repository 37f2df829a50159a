// The scripted window of the editor scenarios, answering also the characteristic dialog
// and the font dialog from queues and keeping what each of them opened with.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "editor/CharsForm.h"
#include "editor/EditorUi.h"
#include "tests/editor/ScenarioUi.h"

namespace travik::test {

class CharsUi : public ScenarioUi {
public:
    // nullopt answers Cancel; a value is what the operator leaves in the dialog at OK.
    std::deque<std::optional<CharsDialogData>> charsAnswers;
    std::vector<CharsDialogData> charsOpened;
    std::deque<std::optional<FontDialogData>> fontAnswers;
    std::vector<FontDialogData> fontOpened;
    int redraws = 0;

    bool TCharsForm(CharsDialogData& data) override {
        charsOpened.push_back(data);
        if (charsAnswers.empty()) {
            ADD_FAILURE() << "the characteristic dialog was not expected";
            return false;
        }
        std::optional<CharsDialogData> a = charsAnswers.front();
        charsAnswers.pop_front();
        if (!a) return false;
        data = *a;
        return true;
    }
    bool FontDialog1(FontDialogData& font) override {
        fontOpened.push_back(font);
        if (fontAnswers.empty()) {
            ADD_FAILURE() << "the font dialog was not expected";
            return false;
        }
        std::optional<FontDialogData> a = fontAnswers.front();
        fontAnswers.pop_front();
        if (!a) return false;
        font = *a;
        return true;
    }
    void Redraw() override { ++redraws; }
};

// The dialog as the operator leaves it: a kind, the values typed into its boxes in the
// order they are stored, and the orientation.
inline CharsDialogData Typed(int kind, std::vector<std::string> values, bool arbitrary = false) {
    CharsDialogData d;
    d.Kind = kind;
    d.Arbitrary = arbitrary;
    const auto edits = CharsKindEdits(kind);
    for (std::size_t i = 0; i < values.size() && i < edits.size(); ++i)
        d.Edit[edits[i]] = values[i];
    return d;
}

// The editor fixture with this window.
class CharsScenario : public ::testing::Test {
protected:
    CharsScenario() : editor(ws, ui) {
        ws.view.XMin = 0;
        ws.view.XMax = 1000;
        ws.view.YMin = 0;
        ws.view.YMax = 1000;
        ws.view.ViewScale = 1;
        editor.SetCanvas(&canvas);
    }

    void press(int x, int y, MouseButton b = MouseButton::Left) { editor.ImageMouseDown(b, x, y); }
    void move(int x, int y) { editor.ImageMouseMove(x, y); }
    void click(int x, int y, MouseButton b = MouseButton::Left) {
        move(x, y);
        press(x, y, b);
    }

    TObj& addObject(std::vector<TXY> vertices, std::uint8_t kind = KindLine, int code = 3101) {
        auto obj = std::make_unique<TObj>();
        obj->Kind = kind;
        obj->SemCode = code;
        obj->Layer = 3;
        obj->Vertices = std::move(vertices);
        obj->Number = ++ws.map.ObjectCounter;
        ws.map.ObjectList.push_back(std::move(obj));
        return *ws.map.ObjectList.back();
    }

    // The texts written on the canvas, in order.
    std::vector<CanvasCall> texts() const { return canvas.Calls(CanvasOp::Text); }

    Workspace ws;
    CharsUi ui;
    RecordingCanvas canvas;
    Editor editor;
};

}  // namespace travik::test
