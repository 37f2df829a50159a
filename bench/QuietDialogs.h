// The editor's dialogs that nobody answers: every dialog is cancelled at once and message
// boxes are only counted, so a benchmark runs the editor without waiting on anybody.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/EditorDialogs.h"

namespace travik::bench {

class QuietDialogs : public virtual EditorDialogs {
public:
    long long messages = 0;

    void ShowMessage(const std::string&) override { ++messages; }
    void ShowInformation(const std::string&) override { ++messages; }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    ObjectTypeAnswer AskObjectType() override { return {}; }
    bool AskName(NameDialogData&) override { return false; }
    bool EditChars(CharsDialogData&) override { return false; }
    bool ChooseFont(FontDialogData&) override { return false; }
    bool AskControlPoint(OrnDialogData&) override { return false; }
    void ShowOrientationResults(OrnResultsData&) override {}
    void ShowResidualList(const std::vector<std::string>&) override {}
};

}  // namespace travik::bench
