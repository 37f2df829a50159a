// One map open for writing in one window at a time: the lock file beside the open map,
// the question a second window puts, and the check that a map's files were not changed on
// disk since they were read before they are written over.
#include "app/MainWindow.h"
#include "platform/FileReplace.h"

namespace travik {

namespace {

std::string Who(const LockOwner& o) {
    return (o.User.empty() ? std::string("?") : o.User) + ", " +
           (o.Host.empty() ? std::string("?") : o.Host);
}

}  // namespace

TForm1::OpenAs TForm1::LockForOpening(const std::string& path) {
    const LockResult r = TakeMapLock(path, lockOwner_);
    switch (r.Outcome) {
        case LockOutcome::Taken:
        case LockOutcome::NoLock:
            return OpenAs::Writable;
        case LockOutcome::TakenOver:
            dialogs_->ShowInformation("Карта была открыта программой, которая завершилась (" +
                                      Who(r.Holder) + ", процесс " +
                                      std::to_string(r.Holder.Pid) +
                                      "); её блокировка снята.");
            return OpenAs::Writable;
        case LockOutcome::Held:
            break;
    }
    if (dialogs_->AskYesNo("Карта уже открыта (" + Who(r.Holder) +
                           "). Открыть только для чтения?"))
        return OpenAs::ReadOnly;
    return OpenAs::Cancelled;
}

void TForm1::KeepLockOf(const std::string& path, OpenAs as, bool opened) {
    const std::string lock = LockPathFor(path);
    const bool ours = as == OpenAs::Writable && ReadMapLock(lock) == lockOwner_;
    if (!opened) {
        // The map that stays open keeps its lock; one taken for the map that did not open
        // goes again.
        if (ours && lock != lockPath_) ReleaseMapLock(path, lockOwner_);
        return;
    }
    if (!lockPath_.empty() && lockPath_ != lock) {
        const std::optional<LockOwner> holder = ReadMapLock(lockPath_);
        if (holder && *holder == lockOwner_) std::remove(lockPath_.c_str());
    }
    lockPath_ = ours ? lock : std::string();
    readOnly_ = as == OpenAs::ReadOnly;
}

void TForm1::ReleaseLock() {
    if (lockPath_.empty()) return;
    const std::optional<LockOwner> holder = ReadMapLock(lockPath_);
    if (holder && *holder == lockOwner_) std::remove(lockPath_.c_str());
    lockPath_.clear();
}

bool TForm1::LockForSavingAs(const std::string& path) {
    const std::string lock = LockPathFor(path);
    if (!lockPath_.empty() && lock == lockPath_) return true;
    const LockResult r = TakeMapLock(path, lockOwner_);
    if (r.Outcome == LockOutcome::Held) {
        Report("Карта " + path + " открыта в другом окне (" + Who(r.Holder) +
               "): под этим именем она не сохранена.");
        return false;
    }
    ReleaseLock();
    if (r.Outcome != LockOutcome::NoLock) lockPath_ = lock;
    readOnly_ = false;
    // The file under the new name was never read: the save dialog asked about it.
    stamps_.clear();
    return true;
}

bool TForm1::MayWrite(const std::string& path) {
    if (readOnly_) {
        Report("Карта открыта только для чтения: она открыта в другом окне. Сохранить её "
               "можно под другим именем (\"Сохранить как...\").");
        return false;
    }
    const auto known = stamps_.find(path);
    if (known == stamps_.end()) return true;
    // A file gone since has nothing to lose.
    const FileStamp now = StampOf(path);
    if (!now.Exists || now == known->second) return true;
    return dialogs_->AskYesNo("Файл " + path +
                              " изменён на диске после того, как был прочитан. Перезаписать его?");
}

void TForm1::StampWritten(const std::string& path) { stamps_[path] = StampOf(path); }

void TForm1::StampMapFiles() {
    stamps_.clear();
    const std::string& map = ws_.map.MapFileName;
    for (const char* ext : {".bim", ".nzm"}) StampWritten(ChangeFileExt(map, ext));
    if (!ws_.map.NamesFileName.empty()) StampWritten(ws_.map.NamesFileName);
}

}  // namespace travik
