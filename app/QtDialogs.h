// The dialogs answered by the operator: Qt message boxes, file dialogs and the program's
// own modal dialogs, all parented to the main window.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/WindowDialogs.h"

class QDialog;
class QSettings;
class QWidget;

namespace travik {

// The folder a file dialog opens in: the open map's folder, else the folder last used,
// else the home folder (never the program's own folder); a folder that is gone is passed
// over.
std::string DialogFolder(const std::string& mapFileName, const std::string& lastFolder);

class QtDialogs : public WindowDialogs {
public:
    // The folder last used is kept between runs in the user's settings, or in
    // `settingsFile` when one is given.
    explicit QtDialogs(QWidget* parent, const QString& settingsFile = {});
    ~QtDialogs() override;

    // Where the file dialogs find the open map's file (empty: no map).
    void SetMapFileName(std::function<std::string()> mapFileName) {
        mapFileName_ = std::move(mapFileName);
    }

    void ShowMessage(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override;
    ObjectTypeAnswer AskObjectType() override;
    bool AskName(NameDialogData& data) override;     // in VvodNazDlg.cpp
    bool EditChars(CharsDialogData& data) override;  // in CharsForm.cpp
    bool ChooseFont(FontDialogData& font) override;  // in FontForm.cpp
    bool AskControlPoint(OrnDialogData& data) override;  // in OrnDlg.cpp
    bool AskSheet(SheetChoice& sheet) override;          // in OrnDlg.cpp
    void ShowOrientationResults(OrnResultsData& data) override;
    void ShowResidualList(const std::vector<std::string>& lines) override;
    bool EditObjectStyle(StyleDialogData& data) override;  // in ColorForm.cpp
    SaveAnswer AskSaveChanges(const std::string& text) override;
    std::string OpenMapFileName(const std::string& filter) override;
    std::string SaveMapFileName(const std::string& filter) override;
    std::string OpenFileNameAt(const std::string& filter, const std::string& suggested) override;
    std::string SaveFileNameAt(const std::string& filter, const std::string& suggested) override;
    std::string SaveDxfFileName(const std::string& defaultPath) override;
    std::string OpenRasterFileName(const std::string& filter) override;
    std::string SaveExportFileName(const std::string& caption, const std::string& filter,
                                   const std::string& suggested) override;
    LayerChoice ChooseObjectLayer(int current) override;
    void ShowImageProperties(int width, int height) override;
    void ShowAboutBox() override;
    bool AskPrintScale(PrintScaleChoice& choice) override;  // in PrnEshelFrm.cpp
    PrintFitAnswer AskPrintFit(const PrintFitQuestion& question) override;
    bool EditPassport(TPassport& passport) override;        // in PaspForm.cpp
    bool AskSheetScale(int system, int& scale) override;    // in TrapForm.cpp
    void ShowTrapezium(const TrapeziumWindowData& data) override;  // in TrapForm.cpp
    bool AskJoinMaps(JoinDialogData& data) override;        // in JoinForm.cpp
    void ShowJoinRunning(const JoinDialogData& data, bool running) override;  // in JoinForm.cpp
    void ShowFileInfo(int objects, int names) override;     // in JoinForm.cpp
    bool ChooseColor(std::uint32_t& color) override;
    void ShowSemChange(SemChangeSession& session) override;  // in SemChangeFrm.cpp

private:
    QString StartFolder() const;
    // The chosen file's folder becomes the last used; an empty choice changes nothing.
    std::string Remember(const QString& chosen);

    QWidget* parent_;
    std::unique_ptr<QSettings> settings_;
    std::function<std::string()> mapFileName_;
    std::unique_ptr<QDialog> joinRunning_;  // the join dialog while the join runs
};

}  // namespace travik
