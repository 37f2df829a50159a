// The file commands of the main window: opening a map with its orientation and names,
// saving the objects, and loading a scanned sheet as the drawing surface.
#include <QComboBox>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/MainWindow.h"
#include "app/PictureView.h"
#include "app/StatusPanels.h"
#include "app/WaitCursor.h"
#include "model/EditJournal.h"
#include "model/MapFile.h"
#include "model/OrientationFile.h"
#include "model/View.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/RasterPicture.h"
#include "platform/qt/ScanLayer.h"
#include "symbology/DrawObject.h"
#include "symbology/Names.h"

namespace travik {

namespace {

// Loading a sheet frees as much as it keeps (the file's coefficients, the rows its bands were
// made from, each thread's buffers); the allocator would hold on to much of that in the
// threads' arenas, counted against the program, while the sheet is worked on.
void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// The filters of the map dialogs, in the "description|pattern|..." form the program has
// always used, turned into Qt's "description (pattern);;..." form.
constexpr const char* kOpenMapFilter = "Карты (*.bim)|*.bim|Все файлы (*)|*";
constexpr const char* kSaveMapFilter = "Карты (*.bim)|*.bim";

std::string QtFilter(const std::string& pairs) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= pairs.size()) {
        size_t bar = pairs.find('|', start);
        if (bar == std::string::npos) bar = pairs.size();
        parts.push_back(pairs.substr(start, bar - start));
        start = bar + 1;
    }
    std::string out;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& desc = parts[i];
        const std::string& pattern = parts[i + 1];
        if (!out.empty()) out += ";;";
        // Qt takes the patterns from the last parentheses of the description: a description
        // that names them already is taken as it is.
        out += desc.find('(') != std::string::npos ? desc : desc + " (" + pattern + ")";
    }
    return out;
}

}  // namespace

std::string OpenMapDialogFilter() { return QtFilter(kOpenMapFilter); }
std::string SaveMapDialogFilter() { return QtFilter(kSaveMapFilter); }

void TForm1::OpenFileClick() { OpenMapCommand(dialogs_->OpenMapFileName(OpenMapDialogFilter())); }

void TForm1::OpenMapCommand(const std::string& path) {
    if (!path.empty() && !OpenMap(path)) return;
    if (!path.empty() && mapHasFile_) AddRecentFile(ws_.map.MapFileName);
    // Whether or not a map was chosen.
    ScrollToTopLeft();
    ws_.display.BlinkOn = false;
    editor_->Find().FindOff();
    Action("BlickButton")->setChecked(false);
    Action("UzelsMenu1")->setEnabled(true);
    // A map recovered without a name has no place for a passport until it is saved.
    if (!ws_.map.MapFileName.empty() && mapHasFile_ &&
        !FileExists(ChangeFileExt(ws_.map.MapFileName, ".psp"))) {
        dialogs_->ShowInformation("Заполните паспорт");  // a reminder, nothing failed
    }
}

bool TForm1::OpenMap(const std::string& path) {
    const std::string orm = ChangeFileExt(path, ".orm");
    if (!FileExists(orm)) {
        dialogs_->ShowMessage("Нет файла " + orm);
        return false;
    }
    // The open map is replaced only once the new one is known to be there.
    if (!MaybeSave()) return false;
    // Another window may have the map open: it is then opened read-only or not at all.
    const OpenAs as = LockForOpening(path);
    if (as == OpenAs::Cancelled) return false;
    // Work a crash left in the journal of this map comes back over its files; a map open
    // in another window has its journal in that window.
    std::optional<JournalContents> recovered = std::move(pendingRecovery_);
    pendingRecovery_.reset();
    if (as == OpenAs::ReadOnly)
        recovered.reset();
    else if (!recovered)
        recovered = OfferRecovery(path);

    WaitCursor wait;
    // The new view is worked out aside: an orientation that cannot be read, or whose view
    // asks for a picture too large to make, leaves the open map and its view as they are.
    ViewState view = ws_.view;
    QImage picture;
    try {
        LoadOrientation(view, path);
        FitViewScale(view, screenWidth_);
        view.OriginX = view.OriginY = 0;  // the sheet's top-left corner at the window's
        if (!view.RasterMode) picture = MakeViewPicture(view, orm);
    } catch (const TravikError& e) {
        KeepLockOf(path, as, false);
        Report(e.what());
        return false;
    }
    KeepLockOf(path, as, true);
    ws_.view = view;
    ws_.map.MapFileName = path;
    editor_->ControlPoints().ForgetOrientationSheet();
    // A map given a name in the journal's folder comes back as it was left: without a file.
    mapHasFile_ = !IsUnnamedMap(path);
    unnamedMap_ = mapHasFile_ ? std::string() : ChangeFileExt(path, ".bim");
    Action("OrnPresizMenu")->setVisible(true);
    SetStatus1(4, "");

    if (!ws_.view.RasterMode) {
        SetPicture(std::move(picture));
        FillPictureWhite();
        FitFrame();
    }

    editor_->ResetModes();
    // What was picked and composed belongs to the map being left.
    editor_->Compose().DropCompose();
    ShowComposeState();
    // The nodes are not part of what a map file opens: their changes stay to be saved.
    const bool nodesModified = PartModified(PartNodes);
    unrecorded_ = 0;

    const std::string bim = ChangeFileExt(ws_.map.MapFileName, ".bim");
    const bool drawn = FileExists(bim);
    DrawScratch scratch;
    MapReadHooks hooks;
    if (drawn) {
        ws_.display.CharsVisible = true;
        if (canvas_) canvas_->SetPenMode(PenMode::Copy);
        hooks.Progress = [this](int percent) { StatusBar1->SetPercent(percent); };
        hooks.ObjectRead = [this, &scratch](TObj& obj) {
            if (canvas_) DrawObject(*canvas_, ws_, obj, &pictures_, scratch);
        };
        StatusBar1->BeginProgress(3);
    }
    const std::vector<std::string> errors = doc_.Open(path, hooks);
    if (drawn) StatusBar1->EndProgress();
    // The names read with the map are shown with it, as every later redraw shows them,
    // rather than only once "Вывести" is asked.
    if (drawn && canvas_ && !ws_.map.NameList.empty()) {
        canvas_->SetPenMode(PenMode::Copy);
        canvas_->SetFontColor(0);  // black, as "Вывести" draws them
        DrawNames(*canvas_, ws_, Action("NazShow")->isChecked());
    }
    if (nodesModified) unrecorded_ |= PartNodes;
    setWindowModified(IsModified());
    for (const std::string& e : errors) Report(e);
    Image->update();
    ShowScale(5);
    SetTitle(bim);
    StampMapFiles();
    if (readOnly_)
        doc_.StopJournal(true);  // the previous map's, given up or saved by MaybeSave
    else
        StartJournal(std::move(recovered));  // not copied: it may be most of the memory left
    ResetModes();
    ws_.TitlePrefix.clear();
    RefreshEditCommands();
    return true;
}

void TForm1::SaveFileClick() { SaveMap(true); }

void TForm1::SaveAs1Click() {
    std::string path = dialogs_->SaveMapFileName(SaveMapDialogFilter());
    if (path.empty()) return;
    if (!LockForSavingAs(path)) return;
    NameMap(path);
    if (SaveMap(true)) AddRecentFile(ws_.map.MapFileName);
}

void TForm1::NameMap(const std::string& path) {
    // The names of a map that had no file of its own go with it, not beside the scan.
    if (!mapHasFile_ && !ws_.map.NamesFileName.empty())
        ws_.map.NamesFileName = ChangeFileExt(path, ".nzm");
    ws_.map.MapFileName = path;
    mapHasFile_ = true;
    // The title names the map from now on.
    titleFollows_ = true;
}

bool TForm1::SaveMap(bool objectsAlways) {
    if (ws_.map.MapFileName.empty() || !mapHasFile_) {
        // Where a map without a file goes is asked, proposing the scan's name beside it.
        const bool besideScan = !ws_.map.MapFileName.empty() && !IsUnnamedMap(ws_.map.MapFileName);
        const std::string path =
            besideScan ? dialogs_->SaveFileNameAt(SaveMapDialogFilter(),
                                                  ChangeFileExt(ws_.map.MapFileName, ".bim"))
                       : dialogs_->SaveMapFileName(SaveMapDialogFilter());
        if (path.empty()) return false;
        if (!LockForSavingAs(path)) return false;
        NameMap(path);
        // A map opens only with its orientation beside it: the one it is drawn in goes
        // there, unless the folder has one of that name already.
        const std::string orm = ChangeFileExt(path, ".orm");
        if (!FileExists(orm)) {
            try {
                ViewState view = ws_.view;
                SaveOrientation(view, orm);
            } catch (const TravikError& e) {
                Report(e.what());
            }
        }
    }
    ResetModes();
    Action("FindButton")->setChecked(false);
    ws_.map.MapFileName = ChangeFileExt(ws_.map.MapFileName, ".bim");
    // A read-only map says so even when there is nothing to write.
    if (readOnly_ && !MayWrite(ws_.map.MapFileName)) return false;
    if (ws_.map.ObjectList.empty()) {
        // Nothing to write: an existing file stays as it is.
        MarkSaved(true);
    } else if (objectsAlways || PartModified(PartObjects)) {
        if (!MayWrite(ws_.map.MapFileName)) return false;
        WaitCursor wait;
        StatusBar1->BeginProgress(3);
        try {
            doc_.SaveObjects(ws_.map.MapFileName,
                             [this](int percent) { StatusBar1->SetPercent(percent); });
            StampWritten(ws_.map.MapFileName);
            MarkSaved(true);
        } catch (const TravikError& e) {
            StatusBar1->EndProgress();
            Report(e.what());
            return false;
        }
        StatusBar1->EndProgress();
    }
    try {
        if (PartModified(PartNames)) {
            if (ws_.map.NamesFileName.empty())
                ws_.map.NamesFileName = ChangeFileExt(ws_.map.MapFileName, ".nzm");
            if (!MayWrite(ws_.map.NamesFileName)) return false;
            doc_.SaveNames(ws_.map.NamesFileName);
            StampWritten(ws_.map.NamesFileName);
            MarkSaved(false, true);
        }
        if (PartModified(PartNodes)) {
            const std::string uzl = ChangeFileExt(ws_.map.MapFileName, ".uzl");
            if (!MayWrite(uzl)) return false;
            doc_.SaveNodes(uzl);
            StampWritten(uzl);
            MarkSaved(false, false, true);
        }
    } catch (const TravikError& e) {
        dialogs_->ShowMessage(e.what());
        return false;
    }
    if (titleFollows_) SetTitle(ws_.map.MapFileName);
    titleFollows_ = false;
    // A map saved under another name, or saved for the first time, keeps its journal under
    // its own name; what a map without a name kept in the journal's folder goes.
    if (doc_.JournalPath() != JournalPathFor(stateDir_, ws_.map.MapFileName)) StartJournal({});
    if (!unnamedMap_.empty()) {
        unnamedMap_.clear();
        SweepUnnamedMaps();
    }
    return true;
}

namespace {
unsigned Parts(bool objects, bool names, bool nodes) {
    return (objects ? PartObjects : 0u) | (names ? PartNames : 0u) | (nodes ? PartNodes : 0u);
}
}  // namespace

bool TForm1::PartModified(MapPart part) const {
    return doc_.PartModified(part) || (unrecorded_ & part) != 0;
}

bool TForm1::IsModified() const { return doc_.Modified() || unrecorded_ != 0; }

void TForm1::SetModified(bool objects, bool names, bool nodes) {
    unrecorded_ |= Parts(objects, names, nodes);
    setWindowModified(IsModified());
}

void TForm1::MarkSaved(bool objects, bool names, bool nodes) {
    const unsigned parts = Parts(objects, names, nodes);
    unrecorded_ &= ~parts;
    doc_.MarkSaved(parts);
    setWindowModified(IsModified());
}

// A message shown with the normal cursor in the middle of a command that shows the
// hourglass.
void TForm1::Report(const std::string& text) {
    const bool waiting = QApplication::overrideCursor() != nullptr;
    if (waiting) QApplication::restoreOverrideCursor();
    dialogs_->ShowMessage(text);
    if (waiting) QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool TForm1::MaybeSave() {
    if (!IsModified()) return true;
    switch (dialogs_->AskSaveChanges("Сохранить изменения карты?")) {
        case SaveAnswer::Yes:
            return SaveAll();
        case SaveAnswer::No:
            MarkSaved(true, true, true);
            return true;
        case SaveAnswer::Cancel:
            return false;
    }
    return false;
}

// Writes every changed part of the map with its own file; false when something was not
// written (the save dialog cancelled, a write failed), so nothing is discarded.
bool TForm1::SaveAll() { return SaveMap(false); }

void TForm1::OpenRastrClick() {
    std::string path = dialogs_->OpenRasterFileName(RasterPictureFilter().toStdString());
    if (!path.empty()) LoadRaster(path);
    ScrollToTopLeft();
    SetTitle(ws_.map.MapFileName);
}

void TForm1::LoadRaster(const std::string& path) {
    {
        WaitCursor wait;
        ws_.map.MapFileName = path;
        // The map's files are named after the sheet from now on; a names file read with the
        // map opened before must follow, or its names (and the sheet's new ones) would be
        // written over the other map's file.
        if (!ws_.map.NamesFileName.empty())
            ws_.map.NamesFileName = ChangeFileExt(path, ".nzm");
        rasterFileName_ = path;
        ws_.view.RasterMode = true;
        Action("VectButton")->setChecked(true);
        // The sheet shown before goes first, so that two sheets are never held at once.
        editor_->Creation().SetScan({});
        scanLayer_.reset();
        sheet_ = SheetRaster();
        SetPicture(QImage());
        // A new sheet is shown one pixel to a pixel from its top-left corner.
        ws_.view.RasterZoom = 1;
        ws_.view.OriginX = ws_.view.OriginY = 0;
        std::string error;
        try {
            RasterReadReport read;
            // Straight into its compact form as the file is read: the sheet is never held
            // whole in 32 bits.
            sheet_ = LoadRasterSheet(path, &read);
            // A damaged scan is shown as far as it could be read, but never silently: the
            // operator must not orient a sheet whose lower part is missing unawares.
            if (!read.Whole())
                error = "Файл " + path + " повреждён: прочитано строк изображения " +
                        std::to_string(read.RowsRead) + " из " + std::to_string(read.Height) +
                        ", остальные показаны серым.";
            else if (!read.Clean())
                error = "Файл " + path + " повреждён (" + read.Warning +
                        "): часть изображения может быть показана неверно.";
        } catch (const TravikError& e) {
            sheet_ = SheetRaster();
            error = e.what();
        }
        // The window shows its part of the sheet, painted from the compact sheet at any
        // zoom; the sheet itself is drawn from, never on.
        if (!sheet_.IsNull()) {
            scanLayer_ = std::make_unique<ScanLayer>(sheet_, ScanLayer::CacheLimitFromSettings());
            try {
                FitFrame();
                PaintScanLayer();
            } catch (const TravikError& e) {
                if (error.empty()) error = e.what();
            }
        }
        ReleaseFreedMemory();
        // Tracing follows the lines of the scan as loaded, not the picture drawn over it.
        editor_->Creation().SetScan(sheet_.Scan());
        // The scale was that of the map's view; the sheet has none until it is oriented.
        SetStatus1(0, "");
        Action("OrntMenu")->setVisible(true);
        Action("ImageProp")->setEnabled(true);
        if (!error.empty()) {
            Report(error);
        }
        ReadScanOrientation(path);
        ShowViewScale(5);
    }
    ScrollToTopLeft();
    SetTitle(ws_.map.MapFileName);
}

// A scan oriented before keeps its orientation beside it (".orm", with the residuals in
// ".dor"): it registers again as soon as it is opened, as a map does. Without the file the
// orientation in force stays; one that cannot be read is reported and changes nothing.
void TForm1::ReadScanOrientation(const std::string& path) {
    if (!FileExists(ChangeFileExt(path, ".orm"))) return;
    ViewState view = ws_.view;
    try {
        LoadOrientation(view, path);
    } catch (const TravikError& e) {
        Report(e.what());
        return;
    }
    ws_.view = view;
    editor_->ControlPoints().ForgetOrientationSheet();
    if (!ws_.view.Orientation.IsOriented()) return;
    FitViewScale(ws_.view, screenWidth_);
    Action("UzelsMenu1")->setEnabled(true);
    Action("OrnPresizMenu")->setVisible(true);
}

void TForm1::ImagePropClick() {
    const QSize size = scanLayer_ ? ScanSize() : picture_.size();
    dialogs_->ShowImageProperties(size.width(), size.height());
}

void TForm1::VectButtonClick() {
    // The action has already toggled; the mode follows RasterMode, not the click.
    if (ws_.view.RasterMode) {
        ws_.view.RasterMode = false;
        Action("VectButton")->setChecked(false);
        Action("OrntMenu")->setVisible(false);
    } else {
        ws_.view.RasterMode = true;
        Action("VectButton")->setChecked(true);
    }
    // The window's origin meant a pixel of the other mode's picture.
    ws_.view.OriginX = ws_.view.OriginY = 0;
    if (!picture_.isNull()) ScrollBox1->SetBars(ViewExtent(), picture_.size(), QPoint());
}

void TForm1::MoveRastrButtonClick() {
    editor_->Drag().MoveRastrButtonClick();
}

}  // namespace travik
