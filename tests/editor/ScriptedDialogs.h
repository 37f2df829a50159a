// The dialogs answered from a script: one queue of answers a dialog, and a record of what
// each dialog was shown or opened with. A dialog whose queue is empty is an unexpected one:
// with `strict` it fails the test; either way it is answered as Cancel (an input box in
// strict mode with "0", so that a box asked until it gets a value cannot loop forever).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/Dialogs.h"
#include "editor/SemChange.h"

namespace travik::test {

// The name dialog left with these texts and category; OK or Cancel.
struct NameAnswer {
    bool Ok = true;
    NameDialogData Data;
};

// The control point dialog left with these fields; "Принять" or Cancel.
struct PointAnswer {
    bool Ok = true;
    std::array<std::string, 9> Edit;  // Edit[1] .. Edit[8]
    int TypedKind = 0;
};

// One thing done in the dialog "Замена семантики": a choice in the box of the old code
// (index -1: no item), in the box of the new one, or a press of "Заменить".
struct SemChangeStep {
    enum Kind { Old, New, Replace };
    Kind What = Replace;
    int Index = -1;
};
// What the dialog showed when it was closed.
struct SemChangeShown {
    size_t Items = 0;  // in each box
    std::string StaticText1, StaticText2;
};

struct InputCall {
    std::string caption, prompt, defaultText;
};

class ScriptedDialogs : public Dialogs {
public:
    bool strict = true;

    std::vector<std::string> messages;   // message and information boxes, in order
    std::vector<std::string> informations;  // the information boxes alone
    std::vector<std::string> questions;  // Yes/No and save questions, in order
    std::deque<bool> yesNo;              // empty: No

    std::deque<std::optional<std::string>> inputs;  // nullopt: Cancel
    std::vector<InputCall> inputCalls;

    std::deque<bool> objectTypes;  // "Тип объекта": true for "Площадной"
    int objectTypeAsked = 0;

    std::deque<NameAnswer> nameAnswers;
    std::vector<NameDialogData> nameDialogs;  // what each name dialog opened with

    std::deque<std::optional<CharsDialogData>> charsAnswers;  // nullopt: Cancel
    std::vector<CharsDialogData> charsOpened;
    std::deque<std::optional<FontDialogData>> fontAnswers;  // nullopt: Cancel
    std::vector<FontDialogData> fontOpened;

    std::deque<PointAnswer> points;
    std::deque<std::optional<SheetChoice>> sheets;  // OK with the sheet, or cancelled
    std::vector<SheetChoice> sheetsOffered;         // what each sheet dialog started with
    std::vector<OrnDialogData> pointDialogs;  // what each coordinate dialog opened with
    // The results dialog's choice; unset, the approximation it offers is kept (OK pressed
    // without touching "Принять").
    std::optional<bool> acceptFirst;
    std::vector<OrnResultsData> results;      // what each results dialog showed
    std::vector<std::vector<std::string>> residualLists;

    std::deque<SaveAnswer> saveAnswers;  // empty: Cancel
    std::deque<std::string> openNames, saveNames, rasterNames;  // empty: cancelled
    std::deque<PrintFitAnswer> printFits;  // empty: printed as asked
    std::vector<PrintFitQuestion> printFitQuestions;
    // What the dialogs of a file with a place of its own were opened on.
    std::vector<std::string> openSuggested, saveSuggested;
    std::vector<std::string> openFilters, saveFilters;  // the filter each map dialog showed
    std::deque<std::string> dxfSaveNames;      // the DXF export's save dialog; empty: cancelled
    std::vector<std::string> dxfSaveDefaults;  // the path each of them opened on
    std::deque<std::string> exportNames;                // empty: cancelled
    std::vector<std::array<std::string, 3>> exportDialogs;  // caption, filter, suggested
    std::deque<LayerChoice> layerChoices;               // empty: closed by its frame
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
    std::vector<std::pair<int, int>> fileInfos;  // objects, names
    std::deque<std::optional<std::uint32_t>> colors;  // OK with the colour; nullopt: Cancel
    std::vector<std::uint32_t> colorOpened;           // the colour each dialog was preset to
    std::deque<std::vector<SemChangeStep>> semChanges;  // one script a showing, then closed
    std::vector<SemChangeShown> semChangeShown;
    std::deque<std::optional<StyleDialogData>> styleAnswers;  // "Сохранить" with these; nullopt: "Отмена"
    std::vector<StyleDialogData> styleOpened;

    std::vector<std::string> inputCaptions() const {
        std::vector<std::string> c;
        for (const InputCall& call : inputCalls) c.push_back(call.caption);
        return c;
    }

    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowInformation(const std::string& text) override {
        messages.push_back(text);
        informations.push_back(text);
    }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return Pop(yesNo, "Yes/No question", false, false);
    }
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override {
        inputCalls.push_back({caption, prompt, defaultText});
        const std::optional<std::string> unexpected =
            strict ? std::optional<std::string>("0") : std::nullopt;
        return Pop(inputs, "input box \"" + caption + "\"", unexpected, strict);
    }
    ObjectTypeAnswer AskObjectType() override {
        ++objectTypeAsked;
        return ObjectTypeAnswer{Pop(objectTypes, "object type dialog", true, strict)};
    }
    bool AskName(NameDialogData& data) override {
        nameDialogs.push_back(data);
        const std::optional<NameAnswer> a =
            Pop(nameAnswers, "name dialog", std::optional<NameAnswer>(), strict);
        if (!a) return false;
        data.NameLayer = a->Data.NameLayer;
        if (a->Ok) data = a->Data;
        return a->Ok;
    }
    bool EditChars(CharsDialogData& data) override {
        charsOpened.push_back(data);
        const std::optional<CharsDialogData> a =
            Pop(charsAnswers, "characteristic dialog", std::optional<CharsDialogData>(), strict);
        if (!a) return false;
        data = *a;
        return true;
    }
    bool ChooseFont(FontDialogData& font) override {
        fontOpened.push_back(font);
        const std::optional<FontDialogData> a =
            Pop(fontAnswers, "font dialog", std::optional<FontDialogData>(), strict);
        if (!a) return false;
        font = *a;
        return true;
    }
    bool AskControlPoint(OrnDialogData& data) override {
        pointDialogs.push_back(data);
        const std::optional<PointAnswer> a =
            Pop(points, "coordinate dialog", std::optional<PointAnswer>(), true);
        if (!a) return false;
        data.Edit = a->Edit;
        data.TypedKind = a->TypedKind;
        return a->Ok;
    }
    bool AskSheet(SheetChoice& sheet) override {
        sheetsOffered.push_back(sheet);
        const std::optional<SheetChoice> a =
            Pop(sheets, "sheet dialog", std::optional<SheetChoice>(), true);
        if (!a) return false;
        sheet = *a;
        return true;
    }
    void ShowOrientationResults(OrnResultsData& data) override {
        results.push_back(data);
        if (acceptFirst) data.AcceptFirst = *acceptFirst;
    }
    void ShowResidualList(const std::vector<std::string>& lines) override {
        residualLists.push_back(lines);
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
    void ShowSemChange(SemChangeSession& session) override {
        const std::vector<SemChangeStep> script =
            Pop(semChanges, "semantics replacement dialog", std::vector<SemChangeStep>(), strict);
        for (const SemChangeStep& step : script) {
            if (step.What == SemChangeStep::Old) session.ComboBox1Click(step.Index);
            if (step.What == SemChangeStep::New) session.ComboBox2Click(step.Index);
            if (step.What == SemChangeStep::Replace) session.Button1Click();
        }
        semChangeShown.push_back({session.Names().size(), session.StaticText1(), session.StaticText2()});
    }

private:
    // The next answer of a queue, or `unexpected` when it has run out.
    template <class Q, class T>
    static T Pop(Q& queue, const std::string& what, T unexpected, bool fail) {
        if (queue.empty()) {
            if (fail) ADD_FAILURE() << "unexpected " << what;
            return unexpected;
        }
        T a = queue.front();
        queue.pop_front();
        return a;
    }
};

}  // namespace travik::test
