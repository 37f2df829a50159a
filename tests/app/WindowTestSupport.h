// Running the real main window in tests: one QApplication for the process, the scripted
// dialogs, a scratch folder with a small classifier, and helpers that write maps and their
// companion files.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/StatusPanels.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "platform/Codec.h"
#include "platform/NumberLocale.h"
#include "tests/editor/EditorTestAccess.h"
#include "tests/app/ScriptedWindowDialogs.h"

namespace travik::test {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    // The window is tried as it runs on the desktops it is made for: a Russian one, whose
    // locale writes numbers with a decimal comma.
    static QApplication* app = [] {
        ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
        // The settings the window keeps (the maps opened last, its size and place) go to a
        // folder of this test program's own: tests running side by side do not share them,
        // and the user's own stay as they were.
        static QTemporaryDir config;
        ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
        auto* a = new QApplication(argc, argv);
        KeepNumbersInCLocale();
        return a;
    }();
    return *app;
}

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
// in `programDir`. Window tests script only the dialogs they look at; any other is
// cancelled.
inline std::unique_ptr<TForm1> MakeWindow(ScriptedWindowDialogs& ui, const std::string& programDir) {
    App();
    ui.strict = false;
    TForm1Options options;
    options.DialogPort = &ui;
    options.ScreenWidth = 1024;
    options.ProgramDir = programDir;
    options.StateDir = programDir + "/state";  // each test's journals of its own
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

// The real window over a map "sheet" of one line with its passport, opened through the
// open dialog, for tests that work on that map with the mouse.
class OneLineMapWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window = MakeWindow(ui, scratch.ProgramDir());
        base = scratch.Path("sheet");
        WriteMap(base, 1, /*passport=*/true);
        Open();
    }
    void TearDown() override { window.reset(); }
    void Open() {
        ui.openNames.push_back(base + ".bim");
        window->OpenFileClick();
    }
    // A press at p after the mouse got there, then the release.
    void Click(TGn p, Qt::MouseButton b = Qt::LeftButton) {
        window->ImageMouseMove(p.x, p.y);
        window->ImageMouseDown(b, p.x, p.y);
        window->ImageMouseUp(b, p.x, p.y);
    }
    void Click(int x, int y, Qt::MouseButton b = Qt::LeftButton) { Click(TGn{x, y}, b); }
    QAction* A(const char* name) { return window->Action(name); }
    std::string Panel1(int i) { return window->StatusBar1->Text(i).toStdString(); }
    std::string Panel2(int i) { return window->StatusBar2->Text(i).toStdString(); }
    // Pixels of the picture that are not white inside the box, clipped to the picture.
    int Dark(int x1, int y1, int x2, int y2) {
        const QImage& pic = window->Picture();
        int n = 0;
        for (int y = std::max(0, y1); y < std::min(pic.height(), y2); ++y)
            for (int x = std::max(0, x1); x < std::min(pic.width(), x2); ++x)
                n += pic.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    }
    Workspace& ws() { return window->ws(); }

    Scratch scratch;
    ScriptedWindowDialogs ui;
    std::unique_ptr<TForm1> window;
    std::string base;
};

}  // namespace travik::test
