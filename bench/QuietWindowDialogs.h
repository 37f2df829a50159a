// The window's dialogs that nobody answers, beside the editor's (QuietDialogs): every
// question is declined or cancelled at once and the open dialog names `mapPath`, so a
// benchmark runs the window's commands without waiting on anybody.
#pragma once

#include <cstdint>
#include <string>

#include "app/WindowDialogs.h"
#include "bench/QuietDialogs.h"

namespace travik::bench {

class QuietWindowDialogs : public QuietDialogs, public WindowDialogs {
public:
    std::string mapPath;

    bool AskYesNo(const std::string&) override { return false; }
    SaveAnswer AskSaveChanges(const std::string&) override { return SaveAnswer::No; }
    std::string OpenMapFileName(const std::string&) override { return mapPath; }
    std::string SaveMapFileName(const std::string&) override { return {}; }
    std::string OpenRasterFileName(const std::string&) override { return {}; }
    std::string SaveDxfFileName(const std::string&) override { return {}; }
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
