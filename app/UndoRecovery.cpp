// Undo and redo in the window, and the recovery journal of the open map: started when a map
// is opened or first changed, offered again after a crash, removed when the window closes
// cleanly.
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

#include "app/MainWindow.h"
#include "platform/Error.h"
#include "model/OrientationFile.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A journal the operator declined is kept beside the live ones under these names: through
// the next start, and removed at the one after.
constexpr const char* kAside = ".aside";
constexpr const char* kOld = ".old";

// Where the journal now is: beside itself under the aside name, or where it was when it
// could not be moved.
std::string SetAside(const std::string& journal) {
    QFile::remove(Q(journal + kAside));
    if (!QFile::rename(Q(journal), Q(journal + kAside))) return journal;
    return journal + kAside;
}

// A map without a name is named in the journal's folder after the moment of its first change.
const QString kUnnamedPrefix = QStringLiteral("Без имени ");

}  // namespace

std::string DefaultStateDir() {
    return (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/journal")
        .toStdString();
}

void TForm1::UndoClick() { StepThroughHistory(true); }
void TForm1::RedoClick() { StepThroughHistory(false); }

// An armed mode ends first: its presses hold places in objects the step may change. What
// the step changed the window hears from the document (DocumentNotices.cpp).
void TForm1::StepThroughHistory(bool back) {
    ResetModes();
    editor_->Find().FindOff();
    ws_.display.BlinkOn = false;
    Action("BlickButton")->setChecked(false);
    EndBlinkPaint();
    if (back)
        doc_.Undo();
    else
        doc_.Redo();
    RefreshEditCommands();
}

void TForm1::RefreshEditCommands() {
    QAction* undo = Action("UndoMenu");
    QAction* redo = Action("RedoMenu");
    const std::string undoName = doc_.UndoName(), redoName = doc_.RedoName();
    EnsureJournal();
    undo->setEnabled(doc_.CanUndo());
    undo->setText(doc_.CanUndo() ? Q("Отменить: " + undoName) : QString("Отменить"));
    redo->setEnabled(doc_.CanRedo());
    redo->setText(doc_.CanRedo() ? Q("Повторить: " + redoName) : QString("Повторить"));
    if (!doc_.JournalError().empty() && journalErrorShown_ != doc_.JournalError()) {
        journalErrorShown_ = doc_.JournalError();
        Report("Журнал восстановления не пишется: " + journalErrorShown_);
    }
}

// A change the editor reports without a step of its own still counts as unsaved.
void TForm1::NoteChange(MapPart part) {
    const int i = part == PartObjects ? 0 : part == PartNames ? 1 : 2;
    if (!StepOpen(ws_.map) && doc_.StateId() == notedState_[i]) SetModified(part == PartObjects,
                                                                          part == PartNames,
                                                                          part == PartNodes);
    notedState_[i] = doc_.StateId();
    QTimer::singleShot(0, this, [this] { RefreshEditCommands(); });
}

std::string TForm1::JournalMapName() const {
    return mapHasFile_ ? ws_.map.MapFileName : unnamedMap_;
}

bool TForm1::IsUnnamedMap(const std::string& path) const {
    const QFileInfo info(Q(path));
    return info.fileName().startsWith(kUnnamedPrefix) &&
           QFileInfo(info.absolutePath()) == QFileInfo(Q(stateDir_));
}

void TForm1::EnsureJournal() {
    // A map open read-only has its journal in the window that writes it.
    if (readOnly_ || doc_.Journaling() || !doc_.Modified()) return;
    if (!mapHasFile_ && unnamedMap_.empty()) {
        const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd hh-mm-ss");
        std::string name = stateDir_ + "/" + (kUnnamedPrefix + stamp).toStdString();
        // Two maps begun in one second (another window) keep names of their own.
        for (int n = 2; FileExists(name + ".orm"); ++n)
            name = stateDir_ + "/" + (kUnnamedPrefix + stamp).toStdString() + " (" +
                   std::to_string(n) + ")";
        // The orientation the map is drawn in comes back with it: opened, it has the view
        // it was digitized in.
        try {
            QDir().mkpath(Q(stateDir_));
            ViewState view = ws_.view;
            SaveOrientation(view, name + ".orm");
        } catch (const TravikError& e) {
            journalTried_ = name;
            Report("Журнал восстановления не пишется: " + std::string(e.what()));
            return;
        }
        unnamedMap_ = name + ".bim";
    }
    // One attempt for each name: a journal that cannot be made is said once.
    if (journalTried_ == JournalMapName()) return;
    StartJournal({});
}

void TForm1::SweepUnnamedMaps() {
    QDir dir(Q(stateDir_));
    for (const QFileInfo& orm : dir.entryInfoList({kUnnamedPrefix + "*.orm"}, QDir::Files)) {
        const std::string bim = ChangeFileExt(orm.filePath().toStdString(), ".bim");
        if (bim == unnamedMap_) continue;
        const std::string journal = JournalPathFor(stateDir_, bim);
        if (FileExists(journal) || FileExists(journal + kAside) ||
            FileExists(journal + kAside + kOld))
            continue;
        for (const char* ext : {".orm", ".bim", ".nzm", ".uzl", ".psp", ".dor", ".lock"})
            QFile::remove(Q(ChangeFileExt(bim, ext)));
    }
}

void TForm1::StartJournal(std::optional<JournalContents> recovered) {
    const std::string name = JournalMapName();
    if (name.empty()) return;
    journalTried_ = name;
    const std::string path = JournalPathFor(stateDir_, name);
    // A map saved under another name leaves no journal under its old one.
    if (doc_.Journaling() && doc_.JournalPath() != path) doc_.StopJournal(true);
    if (!recovered) {
        try {
            doc_.StartJournal(path, mapHasFile_ ? std::string() : name);
        } catch (const TravikError& e) {
            Report(e.what());
        }
        for (auto& s : notedState_) s = doc_.StateId();
        return;
    }
    // The journal read is replayed before its file is started afresh: until then the file
    // still holds every step, whatever stops the program on the way.
    const ReplayResult r = doc_.Recover(path, *recovered);
    for (auto& s : notedState_) s = doc_.StateId();
    if (r.OutOfMemory)
        Report("Недостаточно памяти, чтобы восстановить изменения: карта открыта такой, как "
               "она сохранена, а журнал оставлен для следующего запуска.");
    else if (r.Damaged)
        Report("Журнал изменений повреждён: восстановлены изменения до последнего целого шага (" +
               std::to_string(r.Steps) + ").");
}

std::optional<JournalContents> TForm1::OfferRecovery(const std::string& mapPath, bool* asked) {
    if (asked) *asked = false;
    const std::string journal = JournalPathFor(stateDir_, mapPath);
    if (!FileExists(journal)) return std::nullopt;
    // The journal of a map another window has open is that window's, live: neither offered
    // nor set aside.
    if (LiveHolderOtherThan(mapPath, lockOwner_)) return std::nullopt;
    JournalContents contents;
    try {
        contents = ReadJournal(journal);
    } catch (const TravikError& e) {
        // Not a journal at all: kept, never replayed.
        const std::string kept = SetAside(journal);
        Report(std::string(e.what()) + ". Журнал не восстановлен и отложен в файл " + kept + ".");
        return std::nullopt;
    }
    // A journal of no steps has nothing to give back; one whose files changed since would
    // replay onto other data.
    if (contents.Records.empty()) {
        QFile::remove(Q(journal));
        return std::nullopt;
    }
    if (!JournalMatchesFiles(contents.Header)) {
        const std::string kept = SetAside(journal);
        Report("Несохранённые изменения карты " +
               QFileInfo(Q(contents.Header.MapPath)).fileName().toStdString() +
               " не восстановлены: файлы карты изменились после того, как они были сделаны. "
               "Журнал изменений отложен в файл " + kept + ".");
        return std::nullopt;
    }
    const QString when =
        QFileInfo(Q(journal)).lastModified().toString("dd.MM.yyyy hh:mm");
    const std::string name = QFileInfo(Q(contents.Header.MapPath)).fileName().toStdString();
    if (asked) *asked = true;
    if (dialogs_->AskYesNo("Найдены несохранённые изменения карты " + name + " (" +
                           when.toStdString() + "). Восстановить?"))
        return contents;
    SetAside(journal);
    return std::nullopt;
}

void TForm1::OfferRecoveryAtStart() {
    QDir dir(Q(stateDir_));
    for (const QString& old : dir.entryList({QString("*.journal") + kAside + kOld}, QDir::Files))
        dir.remove(old);
    for (const QString& aside : dir.entryList({QString("*.journal") + kAside}, QDir::Files))
        dir.rename(aside, aside + kOld);
    SweepUnnamedMaps();
    // The newest journal is offered; others wait for their map to be opened.
    const QFileInfoList journals = dir.entryInfoList({"*.journal"}, QDir::Files, QDir::Time);
    for (const QFileInfo& info : journals) {
        JournalHeader header;
        try {
            header = ReadJournalHeader(info.filePath().toStdString());
        } catch (const TravikError&) {
            continue;
        }
        bool asked = false;
        std::optional<JournalContents> recovered = OfferRecovery(header.MapFileName, &asked);
        if (!asked) continue;  // nothing to offer in it
        if (!recovered) break;
        pendingRecovery_ = std::move(recovered);
        OpenMapCommand(header.MapFileName);
        pendingRecovery_.reset();
        break;
    }
}

}  // namespace travik
