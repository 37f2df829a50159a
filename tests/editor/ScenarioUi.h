// The scripted window of the editor scenarios: it records every prompt, status text, button,
// cursor and view change, answers the dialogs from the queues of ScriptedDialogs, and a
// fixture wires it to an editor drawing on a RecordingCanvas. The view shows 1000 x 1000
// metres at one pixel per metre: pixel (x, y) is the ground point X = 1000 - y, Y = x.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorUi.h"
#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"
#include "tests/editor/EditorTestAccess.h"
#include "tests/editor/ScriptedDialogs.h"

namespace travik::test {

class ScenarioUi : public EditorUi, public ScriptedDialogs {
public:
    std::map<int, std::string> status1, status2;
    std::map<int, std::string> tips1;  // the lower panels' own tool tips
    std::vector<std::string> prompts;  // every text put into panel 4
    std::map<UiButton, bool> down;
    std::map<UiButton, bool> enabled;
    std::vector<bool> objectCommands;  // each EnableObjectCommands call
    int nodeCommandsEnabled = 0;
    std::vector<std::pair<TGn, TGn>> zooms;
    std::vector<TGn> imageMoves;
    std::vector<TGn> scrolls;
    std::vector<UiCursor> cursors;
    int repaints = 0;
    int redraws = 0;
    int mapChanges = 0;

    void SetStatus1(int panel, const std::string& text) override {
        status1[panel] = text;
        if (panel == 4) prompts.push_back(text);
    }
    void SetStatusTip1(int panel, const std::string& tip) override { tips1[panel] = tip; }
    void SetStatus2(int panel, const std::string& text) override { status2[panel] = text; }
    std::string StatusText1(int panel) const override {
        auto it = status1.find(panel);
        return it == status1.end() ? std::string() : it->second;
    }
    std::string StatusText2(int panel) const override {
        auto it = status2.find(panel);
        return it == status2.end() ? std::string() : it->second;
    }
    void SetButtonDown(UiButton b, bool d) override { down[b] = d; }
    bool IsButtonDown(UiButton b) const override {
        auto it = down.find(b);
        return it != down.end() && it->second;
    }
    void SetButtonEnabled(UiButton b, bool e) override { enabled[b] = e; }
    void EnableObjectCommands(bool e) override { objectCommands.push_back(e); }
    void EnableNodeCommands() override { ++nodeCommandsEnabled; }
    void SetCursor(UiCursor c) override { cursors.push_back(c); }
    void Repaint() override { ++repaints; }
    void MapChanged() override { ++mapChanges; }
    void Redraw() override { ++redraws; }
    void ZoomToRectangle(TGn a, TGn b) override { zooms.push_back({a, b}); }
    void MoveImageBy(int dx, int dy) override { imageMoves.push_back({dx, dy}); }
    void ScrollBy(int dx, int dy) override { scrolls.push_back({dx, dy}); }
    // The snapping marker last shown: its kind (None: taken away) and its pixel.
    SnapKind snapKind = SnapKind::None;
    TGn snapMarker{-1, -1};
    void ShowSnapMarker(const SnapTarget& t) override {
        snapKind = t.Kind;
        if (t) snapMarker = t.Pixel;
    }
    int ClientWidth() const override { return 800; }
    int ClientHeight() const override { return 600; }

    // The prompt panel as it reads now.
    std::string Prompt4() const {
        auto it = status1.find(4);
        return it == status1.end() ? std::string() : it->second;
    }
    // The state the object commands were last given; none before the first call.
    std::optional<bool> lastObjectCommands() const {
        if (objectCommands.empty()) return std::nullopt;
        return objectCommands.back();
    }
};

constexpr MouseButton Left = MouseButton::Left;
constexpr MouseButton Right = MouseButton::Right;
constexpr MouseButton Middle = MouseButton::Middle;

class EditorScenario : public ::testing::Test {
protected:
    EditorScenario() : editor(ws, ui, ui) {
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

// The scenario with a scratch folder of the test's own, removed afterwards, for the node
// and name files.
class NodeNameScenario : public EditorScenario {
protected:
    std::filesystem::path Scratch() {
        if (dir_.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            dir_ = std::filesystem::temp_directory_path() /
                   (std::string("travik-") + std::to_string(::getpid()) + "-" +
                    info->test_suite_name() + "-" + info->name());
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directories(dir_);
        }
        return dir_;
    }
    ~NodeNameScenario() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

// Ground point of a pixel in the fixture's view.
inline TXY At(int x, int y) { return TXY{1000.0 - y, static_cast<double>(x)}; }

}  // namespace travik::test
