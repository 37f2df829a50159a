// Dialogs that nobody answers: every question is declined or cancelled at once, the open
// dialog names `mapPath`, and message boxes are only counted, so a benchmark runs the
// program's commands without waiting on anybody.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/Dialogs.h"

namespace travik::bench {

// Answers each call of the Dialogs interface with a fixed value, without opening a window and
// without writing to the arguments passed by reference. The only state is the message counter and
// mapPath, which has to be set before a command asks for a map to open.
class QuietDialogs : public Dialogs {
public:
    // Both message calls add to this one counter and nothing here resets it: one ShowMessage and
    // two ShowInformation calls leave 3.
    long long messages = 0;
    std::string mapPath;

    void ShowMessage(const std::string&) override { ++messages; }
    void ShowInformation(const std::string&) override { ++messages; }
    bool AskYesNo(const std::string&) override { return false; }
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
    // No rather than Cancel: it turns down the saving without calling off the command that asked.
    SaveAnswer AskSaveChanges(const std::string&) override { return SaveAnswer::No; }
    // While mapPath is empty, this answers just as the other file dialogs here do.
    std::string OpenMapFileName(const std::string&) override { return mapPath; }
    std::string SaveMapFileName(const std::string&) override { return {}; }
    std::string OpenRasterFileName(const std::string&) override { return {}; }
    std::string SaveDxfFileName(const std::string&) override { return {}; }
    // The empty braces give a choice built from LayerChoice's own defaults, Dismissed with Index
    // -1.
    LayerChoice ChooseObjectLayer(int) override { return {}; }
    void ShowImageProperties(int, int) override {}
    void ShowAboutBox() override {}
    bool AskPrintScale(PrintScaleChoice&) override { return false; }
    bool EditPassport(TPassport&) override { return false; }
    bool AskSheetScale(int, int&) override { return false; }
    void ShowTrapezium(const TrapeziumWindowData&) override {}
    bool AskJoinMaps(JoinDialogData&) override { return false; }
    void ShowFileInfo(int, int) override {}
    bool ChooseColor(std::uint32_t&) override { return false; }
};

}  // namespace travik::bench
