// A scripted EditorUi for the node and name scenarios: it records every message, prompt and
// dialog, answers the name dialog from a queue, and a small fixture wires it to an editor
// drawing on a RecordingCanvas over a view of one metre per pixel.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorUi.h"
#include "model/Workspace.h"
#include "platform/RecordingCanvas.h"

namespace travik::test {

struct NameAnswer {
    bool Ok = true;
    NameDialogData Data;
};

class NodeNameUi : public EditorUi {
public:
    std::vector<std::string> messages;
    std::map<int, std::string> status1;
    std::vector<std::string> prompts;  // every text put into panel 4, in order
    std::map<UiButton, bool> down;
    int nodeCommandsEnabled = 0;
    int repaints = 0;
    std::vector<UiCursor> cursors;
    std::deque<NameAnswer> nameAnswers;
    std::vector<NameDialogData> nameDialogs;  // what each dialog opened with

    void Message(const std::string& text) override { messages.push_back(text); }
    void Information(const std::string& text) override { messages.push_back(text); }
    bool Question(const std::string& text) override {
        messages.push_back(text);
        return false;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    void SetStatus1(int panel, const std::string& text) override {
        status1[panel] = text;
        if (panel == 4) prompts.push_back(text);
    }
    void SetStatus2(int, const std::string&) override {}
    void SetButtonDown(UiButton b, bool d) override { down[b] = d; }
    bool IsButtonDown(UiButton b) const override {
        auto it = down.find(b);
        return it != down.end() && it->second;
    }
    void SetButtonEnabled(UiButton, bool) override {}
    void EnableObjectCommands(bool) override {}
    void EnableNodeCommands() override { ++nodeCommandsEnabled; }
    void SetCursor(UiCursor c) override { cursors.push_back(c); }
    void Repaint() override { ++repaints; }
    void Redraw() override {}
    ObjectTypeAnswer AskObjectType() override { return {}; }
    bool TVvodNaz(NameDialogData& data) override {
        nameDialogs.push_back(data);
        if (nameAnswers.empty()) {
            ADD_FAILURE() << "the name dialog was not expected";
            return false;
        }
        NameAnswer a = nameAnswers.front();
        nameAnswers.pop_front();
        data = a.Data;
        return a.Ok;
    }
    void ZoomToRectangle(TGn, TGn) override {}
    void MoveImageBy(int, int) override {}
    void ScrollBy(int, int) override {}
    int ClientWidth() const override { return 800; }
    int ClientHeight() const override { return 600; }

    std::string Prompt4() const {
        auto it = status1.find(4);
        return it == status1.end() ? std::string() : it->second;
    }
};

// One metre per pixel: pixel (x, y) is ground X = 1000 - y, Y = x.
class NodeNameScenario : public ::testing::Test {
protected:
    NodeNameScenario() {
        ws.view.XMax = 1000;
        ws.view.XMin = 0;
        ws.view.YMin = 0;
        ws.view.YMax = 1000;
        ws.view.ViewScale = 1;
        editor.SetCanvas(&canvas);
    }

    void press(int x, int y, MouseButton b = MouseButton::Left) { editor.ImageMouseDown(b, x, y); }
    void move(int x, int y) { editor.ImageMouseMove(x, y); }
    // A press after the mouse got there, as the operator makes it.
    void click(int x, int y, MouseButton b = MouseButton::Left) {
        move(x, y);
        press(x, y, b);
    }

    // A scratch folder of the test's own, removed afterwards.
    std::filesystem::path Scratch() {
        if (dir_.empty()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            dir_ = std::filesystem::temp_directory_path() /
                   (std::string("travik-") + info->test_suite_name() + "-" + info->name());
            std::filesystem::remove_all(dir_);
            std::filesystem::create_directories(dir_);
        }
        return dir_;
    }
    ~NodeNameScenario() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    Workspace ws;
    NodeNameUi ui;
    RecordingCanvas canvas;
    Editor editor{ws, ui};

private:
    std::filesystem::path dir_;
};

}  // namespace travik::test
