// The editor's dialogs answered from a script: one queue of answers a dialog, and a record
// of what each dialog was shown or opened with. A dialog whose queue is empty is an
// unexpected one: with `strict` it fails the test; either way it is answered as Cancel (an
// input box in strict mode with "0", so that a box asked until it gets a value cannot loop
// forever).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorDialogs.h"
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

class ScriptedDialogs : public virtual EditorDialogs {
public:
    bool strict = true;

    std::vector<std::string> messages;      // message and information boxes, in order
    std::vector<std::string> informations;  // the information boxes alone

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
    std::vector<OrnDialogData> pointDialogs;        // what each coordinate dialog opened with
    // The results dialog's choice; unset, the approximation it offers is kept (OK pressed
    // without touching "Принять").
    std::optional<bool> acceptFirst;
    std::vector<OrnResultsData> results;  // what each results dialog showed
    std::vector<std::vector<std::string>> residualLists;

    std::deque<std::vector<SemChangeStep>> semChanges;  // one script a showing, then closed
    std::vector<SemChangeShown> semChangeShown;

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
    void ShowSemChange(SemChangeSession& session) override {
        const std::vector<SemChangeStep> script =
            Pop(semChanges, "semantics replacement dialog", std::vector<SemChangeStep>(), strict);
        for (const SemChangeStep& step : script) {
            if (step.What == SemChangeStep::Old) session.ComboBox1Click(step.Index);
            if (step.What == SemChangeStep::New) session.ComboBox2Click(step.Index);
            if (step.What == SemChangeStep::Replace) session.Button1Click();
        }
        semChangeShown.push_back(
            {session.Names().size(), session.StaticText1(), session.StaticText2()});
    }

protected:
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
