// The sheet's own commands of the window: its passport, the file information, the corners
// of a sheet from its nomenclature, and joining adjacent maps into one.
#include "app/MainWindow.h"
#include "app/WaitCursor.h"
#include "geodesy/Nomenclature.h"
#include "geodesy/Trapezium.h"
#include "model/Join.h"
#include "model/Passport.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"

namespace travik {

void TForm1::PsprtClick() {
    // Without a map the passport would have no folder or name to go beside.
    if (ws_.map.MapFileName.empty()) {
        dialogs_->ShowMessage("Нет карты.");
        return;
    }
    const std::string psp = ChangeFileExt(ws_.map.MapFileName, ".psp");
    TPassport passport = DefaultPassport();
    if (FileExists(psp)) {
        try {
            passport = ReadPassportFile(psp);
        } catch (const TravikError& e) {
            dialogs_->ShowMessage(e.what());
            return;
        }
    }
    // The sheet the orientation was computed from fills what the passport leaves empty.
    if (const std::optional<SheetChoice>& sheet = editor_->ControlPoints().OrientationSheet()) {
        auto blank = [](const std::string& s) {
            return s.find_first_not_of(" \t") == std::string::npos;
        };
        if (blank(passport.Entries[0])) passport.Entries[0] = sheet->Nomenclature;
        const std::string& scale = passport.Entries[10];
        if (blank(scale) || scale == "1:") passport.Entries[10] = "1:" + std::to_string(sheet->Scale);
    }
    // A failed write keeps the dialog with what was typed, so nothing typed is lost.
    while (dialogs_->EditPassport(passport)) {
        try {
            WritePassportFile(psp, passport);
            return;
        } catch (const TravikError& e) {
            dialogs_->ShowMessage(e.what());
        }
    }
}

void TForm1::InfoFileMenuClick() {
    dialogs_->ShowFileInfo(static_cast<int>(ws_.map.ObjectList.size()),
                           static_cast<int>(ws_.map.NameList.size()));
}

void TForm1::NomenklatButtonClick() { SheetCornersCommand(1942); }
void TForm1::N63ButtonClick() { SheetCornersCommand(1963); }

void TForm1::SheetCornersCommand(int system) {
    int scale = 0;
    // OK with no scale chosen would compute a sheet of a scale nobody asked for.
    for (;;) {
        if (!dialogs_->AskSheetScale(system, scale)) return;
        if (scale > 0) break;
        dialogs_->ShowMessage("Не выбран масштаб");
    }
    const std::string text = dialogs_->InputBox("Номенклатура", "", "").value_or("");
    const NomenclatureResult r = system == 1963 ? ParseNomenclature1963(scale, text)
                                                : ParseNomenclature1942(scale, text);
    if (!r.Ok) {
        dialogs_->ShowMessage(r.Message);
        return;
    }
    dialogs_->ShowTrapezium({ComputeTrapezium(r.Sheet, scale), scale, text});
}

void TForm1::JoinMapClick() {
    JoinDialogData data;
    // The dialog stays until it has files and a name, or is cancelled.
    for (;;) {
        if (!dialogs_->AskJoinMaps(data)) return;
        if (data.Files.empty())
            dialogs_->ShowMessage("Не выбрано ни одного файла");
        else if (data.Name.empty())
            dialogs_->ShowMessage("Не указано имя общего файла");
        else
            break;
    }
    // The joined map replaces the open one in the window: its changes are offered first.
    if (!MaybeSave()) return;
    const std::string path = JoinedMapPath(data.Files, data.Name);
    JoinedMap joined;
    {
        // The dialog stands with its waiting caption until the join has ended either way.
        struct JoinRunning {
            WindowDialogs& dialogs;
            const JoinDialogData& data;
            ~JoinRunning() { dialogs.ShowJoinRunning(data, false); }
        } running{*dialogs_, data};
        dialogs_->ShowJoinRunning(data, true);
        WaitCursor wait;
        try {
            joined = JoinMaps(data.Files, path, {.Snap = data.Snap});
        } catch (const TravikError& e) {
            Report(e.what());
            return;
        }
        for (const std::string& m : joined.Messages) Report(m);
    }
    if (data.Snap > 0) Report(SnapReport(joined));
    // Opened as any map is, so that its names, nodes and edit steps are its own (and, having
    // no passport, it is reminded of one).
    OpenMapCommand(path);
    if (ws_.map.MapFileName == path) SetTitle(data.Name);
}

}  // namespace travik
