// Running the real main window in tests: one QApplication for the process, a scripted
// WindowUi that answers every dialog and records what it was asked, a scratch folder with
// a small classifier, and helpers that write maps and their companion files.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/WindowUi.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "platform/Codec.h"
#include "platform/NumberLocale.h"

namespace travik::test {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    // The window is tried as it runs on the desktops it is made for: a Russian one, whose
    // locale writes numbers with a decimal comma.
    static QApplication* app = [] {
        ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
        auto* a = new QApplication(argc, argv);
        KeepNumbersInCLocale();
        return a;
    }();
    return *app;
}

// Answers taken from queues; an unexpected question fails the test through the record.
class ScriptedUi : public WindowUi {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<std::string> openNames, saveNames, rasterNames;
    std::vector<std::string> openFilters, saveFilters;  // the filter each map dialog showed
    std::deque<SaveAnswer> saveAnswers;
    std::deque<LayerChoice> layerChoices;
    std::vector<int> layerDialogCurrent;
    std::vector<std::pair<int, int>> imageProperties;
    int aboutBoxes = 0;

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowInformation(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return false;
    }
    std::optional<std::string> InputBox(const std::string&, const std::string& prompt,
                                        const std::string&) override {
        questions.push_back(prompt);
        return std::nullopt;
    }
    bool AskObjectTypeArea() override { return true; }
    SaveAnswer AskSaveChanges(const std::string& text) override {
        questions.push_back(text);
        if (saveAnswers.empty()) return SaveAnswer::Cancel;
        SaveAnswer a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    std::string OpenMapFileName(const std::string& filter) override {
        openFilters.push_back(filter);
        return Pop(openNames);
    }
    std::string SaveMapFileName(const std::string& filter) override {
        saveFilters.push_back(filter);
        return Pop(saveNames);
    }
    std::string OpenRasterFileName(const std::string&) override { return Pop(rasterNames); }
    LayerChoice ChooseObjectLayer(int current) override {
        layerDialogCurrent.push_back(current);
        if (layerChoices.empty()) return {};
        LayerChoice c = layerChoices.front();
        layerChoices.pop_front();
        return c;
    }
    void ShowImageProperties(int w, int h) override { imageProperties.push_back({w, h}); }
    void ShowAboutBox() override { ++aboutBoxes; }

private:
    static std::string Pop(std::deque<std::string>& q) {
        if (q.empty()) return {};
        std::string s = q.front();
        q.pop_front();
        return s;
    }
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A plain-text classifier in cp1251, one entry a line.
inline void WriteClassifier(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += *toCp1251(line) + "\r\n";
    WriteBytes(path, text);
}

inline const std::vector<std::string>& SmallClassifier5() {
    static const std::vector<std::string> lines = {
        "Гидрография...;31;16711680;1;1;8;0;",
        "...реки;3101;16711680;2;1;8;0;",
        "Дороги;41;255;3;2;8;0;",
        "Постройки;51;0;1;1;1;8421504;",
    };
    return lines;
}

inline const std::vector<std::string>& SmallClassifier10() {
    static const std::vector<std::string> lines = {
        "Реки;7101;16711680;1;1;8;0;",
        "Леса;7201;32768;1;1;4;32768;",
    };
    return lines;
}

// A folder set up as the program's data folder, with maps written beside it.
struct Scratch {
    QTemporaryDir dir;
    std::string Path(const std::string& name) const {
        return dir.path().toStdString() + "/" + name;
    }
    std::string ProgramDir() const { return dir.path().toStdString(); }
    Scratch() {
        WriteClassifier(Path("sem5n.smn"), SmallClassifier5());
        WriteClassifier(Path("sem100n.smn"), SmallClassifier10());
        WriteBytes(Path("sem5n.ris"), "");
        WriteBytes(Path("sem100n.ris"), "");
    }
};

// The real main window answering through `ui`, on a screen 1024 pixels wide, with its data
// in `programDir`.
inline std::unique_ptr<TForm1> MakeWindow(WindowUi& ui, const std::string& programDir) {
    App();
    TForm1Options options;
    options.Ui = &ui;
    options.ScreenWidth = 1024;
    options.ProgramDir = programDir;
    return std::make_unique<TForm1>(options);
}

inline std::unique_ptr<TObj> Line(int number, int code, std::vector<TXY> vertices) {
    auto obj = std::make_unique<TObj>();
    obj->Number = number;
    obj->Kind = KindLine;
    obj->SemCode = code;
    obj->Layer = 3;
    obj->PenColor = 0x0000FF;
    obj->PenWidth = 1;
    obj->BrushStyle = 1;
    obj->Vertices = std::move(vertices);
    return obj;
}

// A map "<base>.bim" with its ".orm" whose bounds are 1000 m north-south and 1500 m
// east-west, and `objects` lines across it.
inline void WriteMap(const std::string& base, int objects, bool passport = false) {
    OrientationRecord rec;
    rec.XMin = 6000000;
    rec.XMax = 6001000;
    rec.YMin = 7400000;
    rec.YMax = 7401500;
    rec.CoordKind = 1;
    WriteOrientationFile(base + ".orm", rec);
    MapState map;
    for (int i = 0; i < objects; ++i) {
        double x = rec.XMin + 10 + (i * 7) % 980, y = rec.YMin + 10 + (i * 13) % 1480;
        map.ObjectList.push_back(Line(i, 41, {{x, y}, {x + 5, y + 8}, {x - 3, y + 12}}));
    }
    map.ObjectCounter = objects - 1;
    if (objects > 0) WriteMapFile(map, base + ".bim");
    if (passport) WriteBytes(base + ".psp", "\r\n");
}

}  // namespace travik::test
