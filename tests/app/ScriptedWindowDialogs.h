// The window's dialogs answered from a script, beside the editor's (ScriptedDialogs): the
// questions, file dialogs and the dialogs of the window's own commands, each with a queue
// of answers and a record of what it was shown or opened with.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/WindowDialogs.h"
#include "tests/editor/ScriptedDialogs.h"

namespace travik::test {

class ScriptedWindowDialogs : public ScriptedDialogs, public WindowDialogs {
public:
    std::vector<std::string> questions;  // Yes/No and save questions, in order
    std::deque<bool> yesNo;              // empty: No
    std::deque<SaveAnswer> saveAnswers;  // empty: Cancel
    std::deque<std::string> openNames, saveNames, rasterNames;  // empty: cancelled
    // What the dialogs of a file with a place of its own were opened on.
    std::vector<std::string> openSuggested, saveSuggested;
    std::vector<std::string> openFilters, saveFilters;  // the filter each map dialog showed
    std::deque<PrintFitAnswer> printFits;               // empty: printed as asked
    std::vector<PrintFitQuestion> printFitQuestions;
    std::deque<std::string> dxfSaveNames;      // the DXF export's save dialog; empty: cancelled
    std::vector<std::string> dxfSaveDefaults;  // the path each of them opened on
    std::deque<std::string> exportNames;       // empty: cancelled
    std::vector<std::array<std::string, 3>> exportDialogs;  // caption, filter, suggested
    std::deque<LayerChoice> layerChoices;                   // empty: closed by its frame
    std::vector<int> layerDialogCurrent;
    std::vector<std::pair<int, int>> imageProperties;
    int aboutBoxes = 0;
    std::deque<std::optional<PrintScaleChoice>> printScales;  // nullopt: Cancel
    std::vector<PrintScaleChoice> printScaleOpened;
    std::deque<std::optional<TPassport>> passports;  // "Сохранить" with these; nullopt: "Выход"
    std::vector<TPassport> passportOpened;
    std::deque<std::optional<int>> sheetScales;  // OK with the scale (0: none); nullopt: Cancel
    std::vector<int> sheetScaleSystems;          // the system each scale dialog was for
    std::vector<TrapeziumWindowData> trapezia;
    std::deque<std::optional<JoinDialogData>> joins;  // OK with these; nullopt: Cancel
    std::vector<JoinDialogData> joinOpened;
    std::vector<std::pair<std::string, bool>> joinRunning;  // the joined name, shown or taken away
    std::function<void(bool)> onJoinRunning;
    std::vector<std::pair<int, int>> fileInfos;       // objects, names
    std::deque<std::optional<std::uint32_t>> colors;  // OK with the colour; nullopt: Cancel
    std::vector<std::uint32_t> colorOpened;           // the colour each dialog was preset to
    std::deque<std::optional<StyleDialogData>>
        styleAnswers;  // "Сохранить" with these; nullopt: "Отмена"
    std::vector<StyleDialogData> styleOpened;

    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return Pop(yesNo, "Yes/No question", false, false);
    }
    bool EditObjectStyle(StyleDialogData& data) override {
        styleOpened.push_back(data);
        const std::optional<StyleDialogData> a =
            Pop(styleAnswers, "colour dialog", std::optional<StyleDialogData>(), strict);
        if (!a) return false;
        data = *a;
        return true;
    }
    SaveAnswer AskSaveChanges(const std::string& text) override {
        questions.push_back(text);
        return Pop(saveAnswers, "save question", SaveAnswer::Cancel, false);
    }
    std::string OpenMapFileName(const std::string& filter) override {
        openFilters.push_back(filter);
        return Pop(openNames, "open dialog", std::string(), false);
    }
    std::string SaveMapFileName(const std::string& filter) override {
        saveFilters.push_back(filter);
        return Pop(saveNames, "save dialog", std::string(), false);
    }
    std::string OpenFileNameAt(const std::string& filter, const std::string& suggested) override {
        openSuggested.push_back(suggested);
        return OpenMapFileName(filter);
    }
    std::string SaveFileNameAt(const std::string& filter, const std::string& suggested) override {
        saveSuggested.push_back(suggested);
        return SaveMapFileName(filter);
    }
    std::string SaveDxfFileName(const std::string& defaultPath) override {
        dxfSaveDefaults.push_back(defaultPath);
        return Pop(dxfSaveNames, "DXF save dialog", std::string(), false);
    }
    std::string SaveExportFileName(const std::string& caption, const std::string& filter,
                                   const std::string& suggested) override {
        exportDialogs.push_back({caption, filter, suggested});
        return Pop(exportNames, "export dialog", std::string(), false);
    }
    std::string OpenRasterFileName(const std::string&) override {
        return Pop(rasterNames, "raster dialog", std::string(), false);
    }
    LayerChoice ChooseObjectLayer(int current) override {
        layerDialogCurrent.push_back(current);
        return Pop(layerChoices, "layer dialog", LayerChoice{}, false);
    }
    void ShowImageProperties(int w, int h) override { imageProperties.push_back({w, h}); }
    void ShowAboutBox() override { ++aboutBoxes; }
    bool AskPrintScale(PrintScaleChoice& choice) override {
        printScaleOpened.push_back(choice);
        const std::optional<PrintScaleChoice> a =
            Pop(printScales, "print scale dialog", std::optional<PrintScaleChoice>(), strict);
        if (!a) return false;
        choice = *a;
        return true;
    }
    PrintFitAnswer AskPrintFit(const PrintFitQuestion& question) override {
        printFitQuestions.push_back(question);
        return Pop(printFits, "print fit question", PrintFitAnswer::AsIs, false);
    }
    bool EditPassport(TPassport& passport) override {
        passportOpened.push_back(passport);
        const std::optional<TPassport> a =
            Pop(passports, "passport dialog", std::optional<TPassport>(), strict);
        if (!a) return false;
        passport = *a;
        return true;
    }
    bool AskSheetScale(int system, int& scale) override {
        sheetScaleSystems.push_back(system);
        const std::optional<int> a =
            Pop(sheetScales, "sheet scale dialog", std::optional<int>(), strict);
        if (!a) return false;
        scale = *a;
        return true;
    }
    void ShowTrapezium(const TrapeziumWindowData& data) override { trapezia.push_back(data); }
    bool AskJoinMaps(JoinDialogData& data) override {
        joinOpened.push_back(data);
        const std::optional<JoinDialogData> a =
            Pop(joins, "join dialog", std::optional<JoinDialogData>(), strict);
        if (!a) return false;
        data = *a;
        return true;
    }
    void ShowJoinRunning(const JoinDialogData& data, bool running) override {
        joinRunning.push_back({data.Name, running});
        if (onJoinRunning) onJoinRunning(running);
    }
    void ShowFileInfo(int objects, int names) override { fileInfos.push_back({objects, names}); }
    bool ChooseColor(std::uint32_t& color) override {
        colorOpened.push_back(color);
        const std::optional<std::uint32_t> a =
            Pop(colors, "colour dialog", std::optional<std::uint32_t>(), strict);
        if (!a) return false;
        color = *a;
        return true;
    }
};

}  // namespace travik::test
