// The dialogs answered by the operator: Qt message boxes, file dialogs and the program's
// own modal dialogs, all parented to the main window.
#pragma once

#include "editor/Dialogs.h"

class QWidget;

namespace travik {

class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : parent_(parent) {}

    void ShowMessage(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override;
    ObjectTypeAnswer AskObjectType() override;
    bool AskName(NameDialogData& data) override;  // in VvodNazDlg.cpp
    bool EditChars(CharsDialogData& data) override;  // in CharsForm.cpp
    bool ChooseFont(FontDialogData& font) override;
    bool AskControlPoint(OrnDialogData& data) override;  // in OrnDlg.cpp
    void ShowOrientationResults(OrnResultsData& data) override;
    void ShowResidualList(const std::vector<std::string>& lines) override;
    SaveAnswer AskSaveChanges(const std::string& text) override;
    std::string OpenMapFileName(const std::string& filter) override;
    std::string SaveMapFileName(const std::string& filter) override;
    std::string SaveDxfFileName(const std::string& defaultPath) override;
    std::string OpenRasterFileName(const std::string& filter) override;
    LayerChoice ChooseObjectLayer(int current) override;
    void ShowImageProperties(int width, int height) override;
    void ShowAboutBox() override;
    bool AskPrintScale(PrintScaleChoice& choice) override;  // in PrnEshelFrm.cpp

private:
    QWidget* parent_;
};

}  // namespace travik
