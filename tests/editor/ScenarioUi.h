// A scripted window for editor scenarios: it records every message, prompt, status text,
// button and dialog, answers input boxes and the object type dialog from queues, and a
// fixture wires it to an editor drawing on a RecordingCanvas. The view shows 1000 x 1000
// metres at one pixel per metre: pixel (x, y) is the ground point X = 1000 - y, Y = x.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorUi.h"
#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"

namespace travik::test {

class ScenarioUi : public EditorUi {
public:
    std::vector<std::string> messages;  // message and information boxes, in order
    std::map<int, std::string> status1, status2;
    std::vector<std::string> prompts;  // every text put into panel 4
    std::map<UiButton, bool> down;
    std::map<UiButton, bool> enabled;
    std::vector<bool> objectCommands;  // each EnableObjectCommands call
    std::deque<std::optional<std::string>> inputs;
    std::vector<std::string> inputCaptions;
    std::deque<bool> objectTypes;  // answers of "Тип объекта": true for "Площадной"
    int objectTypeAsked = 0;
    std::vector<std::pair<TGn, TGn>> zooms;
    std::vector<TGn> imageMoves;
    std::vector<TGn> scrolls;
    std::vector<UiCursor> cursors;
    int repaints = 0;
    int mapChanges = 0;

    void Message(const std::string& text) override { messages.push_back(text); }
    void Information(const std::string& text) override { messages.push_back(text); }
    bool Question(const std::string& text) override {
        messages.push_back(text);
        return false;
    }
    std::optional<std::string> InputBox(const std::string& caption, const std::string&,
                                        const std::string&) override {
        inputCaptions.push_back(caption);
        if (inputs.empty()) {
            // A prompt the scenario did not expect: answer so that no loop runs forever.
            ADD_FAILURE() << "unexpected input box \"" << caption << "\"";
            return "0";
        }
        std::optional<std::string> a = inputs.front();
        inputs.pop_front();
        return a;
    }
    void SetStatus1(int panel, const std::string& text) override {
        status1[panel] = text;
        if (panel == 4) prompts.push_back(text);
    }
    void SetStatus2(int panel, const std::string& text) override { status2[panel] = text; }
    void SetButtonDown(UiButton b, bool d) override { down[b] = d; }
    bool IsButtonDown(UiButton b) const override {
        auto it = down.find(b);
        return it != down.end() && it->second;
    }
    void SetButtonEnabled(UiButton b, bool e) override { enabled[b] = e; }
    void EnableObjectCommands(bool e) override { objectCommands.push_back(e); }
    void EnableNodeCommands() override {}
    void SetCursor(UiCursor c) override { cursors.push_back(c); }
    void Repaint() override { ++repaints; }
    void MapChanged() override { ++mapChanges; }
    void Redraw() override {}
    ObjectTypeAnswer AskObjectType() override {
        ++objectTypeAsked;
        if (objectTypes.empty()) {
            ADD_FAILURE() << "unexpected object type dialog";
            return {};
        }
        const bool area = objectTypes.front();
        objectTypes.pop_front();
        return ObjectTypeAnswer{area};
    }
    void ZoomToRectangle(TGn a, TGn b) override { zooms.push_back({a, b}); }
    void MoveImageBy(int dx, int dy) override { imageMoves.push_back({dx, dy}); }
    void ScrollBy(int dx, int dy) override { scrolls.push_back({dx, dy}); }
    int ClientWidth() const override { return 800; }
    int ClientHeight() const override { return 600; }
};

constexpr MouseButton Left = MouseButton::Left;
constexpr MouseButton Right = MouseButton::Right;
constexpr MouseButton Middle = MouseButton::Middle;

class EditorScenario : public ::testing::Test {
protected:
    EditorScenario() : editor(ws, ui) {
        ws.view.XMin = 0;
        ws.view.XMax = 1000;
        ws.view.YMin = 0;
        ws.view.YMax = 1000;
        ws.view.ViewScale = 1;
        ws.ScaleRange = 5;
        editor.SetCanvas(&canvas);
    }

    void press(int x, int y, MouseButton b = Left) { editor.ImageMouseDown(b, x, y); }
    void move(int x, int y) { editor.ImageMouseMove(x, y); }
    void key(EditKey k) { editor.FormKeyDown(k); }
    // A press with the moves before it, as the mouse gets there.
    void click(int x, int y, MouseButton b = Left) {
        move(x, y);
        press(x, y, b);
    }

    // The semantics and layer chosen, as the semantics box and the layer dialog leave them.
    void choose(int code, int layer = 3) {
        ws.sel.CurrentSemCode = code;
        ws.sel.CurrentLayer = layer;
        ws.sel.CurrentPenColor = 0x00123456;
        ws.sel.CurrentPenWidth = 2;
        ws.sel.CurrentPenStyle = 1;
        ws.sel.CurrentBrushStyle = 4;
        ws.sel.CurrentBrushColor = 0x00654321;
    }

    // An object already on the map with the given ground vertices.
    TObj& addObject(std::vector<TXY> vertices, std::uint8_t kind = KindLine, int number = -1) {
        auto obj = std::make_unique<TObj>();
        obj->Kind = kind;
        obj->SemCode = 100;
        obj->Vertices = std::move(vertices);
        obj->Number = number >= 0 ? number : ++ws.map.ObjectCounter;
        ws.map.ObjectList.push_back(std::move(obj));
        return *ws.map.ObjectList.back();
    }

    TObj& last() { return *ws.map.ObjectList.back(); }
    std::vector<std::string> messagesSoFar() const { return ui.messages; }

    Workspace ws;
    ScenarioUi ui;
    RecordingCanvas canvas;
    Editor editor;
};

// Ground point of a pixel in the fixture's view.
inline TXY At(int x, int y) { return TXY{1000.0 - y, static_cast<double>(x)}; }

}  // namespace travik::test
