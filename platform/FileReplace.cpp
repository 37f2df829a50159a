// Atomic file replacement through a temporary file and rename.
//
// Every step is ordered so that a kill at any moment leaves the old file whole and a ".bak"
// of some earlier version in place; what a kill can leave behind (a temporary of the new
// contents or of the backup) is named after the file and removed by the next replacement.
#include "platform/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Error.h"

namespace travik {

namespace {

constexpr const char* kTempSuffix = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // mkstemp's XXXXXX

std::string DirOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTempOf(const std::string& entry, const std::string& base) {
    const std::string prefix = base + kTempSuffix;
    if (entry.size() != prefix.size() + kTempRandomChars || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

}  // namespace

void RemoveStaleTemporaries(const std::string& path) {
    const std::string dir = DirOf(path);
    const std::string base = BaseOf(path);
    const std::string bakBase = base + ".bak";
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!IsTempOf(name, base) && !IsTempOf(name, bakBase)) continue;
        const std::string full = dir + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(d);
}

namespace {

// A new empty temporary beside `target`; its name is returned in `name`.
int MakeTemp(const std::string& target, std::string& name) {
    name = target + kTempSuffix + std::string(kTempRandomChars, 'X');
    return ::mkstemp(name.data());
}

// Writes everything. False with errno set on failure.
bool WriteAll(int fd, const char* p, size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The mode and owner a new version of the file takes: those of the file it replaces, or
// for a new file what creating it would have given.
void TakeModeOf(int fd, const struct stat* old) {
    if (old != nullptr) {
        // Changing the owner needs privileges; the group alone often works. Either failing
        // leaves the file ours, which is what a plain rewrite would give too.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
        ::fchmod(fd, old->st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// Backup by copying, for file systems without hard links. Throws on any failure, leaving
// the old backup as it was.
void CopyToBackup(const std::string& path, const std::string& bak) {
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        throw TravikError("Не удается создать резервную копию " + bak + ": " + std::strerror(errno));
    std::string tmp;
    const int out = MakeTemp(bak, tmp);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        throw TravikError("Не удается создать резервную копию " + bak + ": " + std::strerror(err));
    }
    struct stat st {};
    if (::fstat(in, &st) == 0) TakeModeOf(out, &st);
    bool ok = true;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(in, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        if (!WriteAll(out, chunk, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    int err = errno;
    if (ok && ::fsync(out) != 0) {
        ok = false;
        err = errno;
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), bak.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        throw TravikError("Не удается создать резервную копию " + bak + ": " + std::strerror(err));
    }
}

// Makes `bak` a copy of `path` without a moment when neither the old nor the new backup
// exists: the new one gets a name of its own first and is then renamed over the old.
void MakeBackup(const std::string& path) {
    const std::string bak = path + ".bak";
    // A save killed right after its backup leaves the backup a link to the file itself;
    // renaming another link over it would do nothing at all.
    struct stat file {}, backup {};
    if (::stat(path.c_str(), &file) == 0 && ::lstat(bak.c_str(), &backup) == 0 &&
        file.st_dev == backup.st_dev && file.st_ino == backup.st_ino)
        return;
    std::string tmp;
    const int fd = MakeTemp(bak, tmp);
    if (fd < 0)
        throw TravikError("Не удается создать резервную копию " + bak + ": " + std::strerror(errno));
    ::close(fd);
    ::unlink(tmp.c_str());
    if (::link(path.c_str(), tmp.c_str()) != 0) {
        CopyToBackup(path, bak);
        return;
    }
    if (::rename(tmp.c_str(), bak.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        throw TravikError("Не удается создать резервную копию " + bak + ": " + std::strerror(err));
    }
}

// The rename is on the disk only once the folder is: a crash right after a save must not
// bring the old file back.
void SyncFolder(const std::string& path) {
    const int fd = ::open(DirOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

void ReplaceFile(const std::string& path, std::string_view contents, bool keepBackup) {
    ReplaceFileWith(path, [contents](const FilePieceWriter& write) { write(contents); }, keepBackup);
}

namespace {

// A piece that could not be written, with the error number; turned into the message
// naming the file once the temporary file is gone.
struct PieceWriteFailed {
    int err;
};

}  // namespace

namespace {

// A new version of a file written whole beside it, not yet in its place.
struct StagedFile {
    std::string Path;
    std::string Temp;
    bool Exists = false;  // a file is there to be replaced (and backed up)
    bool Direct = false;  // a device or a FIFO: written to already, nothing to put in place
};

// The file a path names: a symbolic link is followed (to its end, also when that end does
// not exist yet), so that the file replaced is the one the link leads to, the link staying
// a link. Other paths are themselves.
std::string FollowLinks(const std::string& path) {
    std::string at = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0) return at;
        target.resize(static_cast<size_t>(n));
        if (target[0] != '/') {
            const size_t slash = at.find_last_of('/');
            if (slash != std::string::npos) target = at.substr(0, slash + 1) + target;
        }
        at = target;
    }
    return at;
}

// Writes the contents straight into a character device or a FIFO (the null device, a
// terminal, a pipe a reader waits on): such a file is the output, and renaming a file over
// it would put a plain file in its place.
StagedFile WriteThrough(const std::string& path,
                        const std::function<void(const FilePieceWriter& write)>& produce) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw TravikError("Не удается открыть файл " + path + ": " + std::strerror(errno));
    try {
        produce([fd](std::string_view piece) {
            if (!WriteAll(fd, piece.data(), piece.size())) throw PieceWriteFailed{errno};
        });
    } catch (const PieceWriteFailed& f) {
        ::close(fd);
        throw TravikError("Ошибка записи файла " + path + ": " + std::strerror(f.err));
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    StagedFile staged;
    staged.Path = path;
    staged.Direct = true;
    return staged;
}

// Writes the new contents of `path` to a temporary beside it. Whatever stops the contents
// half-way, the old file stays and no part is left; throws then.
StagedFile Stage(const std::string& named,
                 const std::function<void(const FilePieceWriter& write)>& produce) {
    const std::string path = FollowLinks(named);
    struct stat old {};
    const bool there = ::stat(path.c_str(), &old) == 0;
    if (there && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) return WriteThrough(path, produce);
    RemoveStaleTemporaries(path);
    StagedFile staged;
    staged.Path = path;
    staged.Exists = there && S_ISREG(old.st_mode);
    // Nothing can be renamed over a folder; found now, before anything is written.
    if (there && S_ISDIR(old.st_mode))
        throw TravikError("Не удается заменить файл " + path + ": " + std::strerror(EISDIR));

    const int fd = MakeTemp(path, staged.Temp);
    if (fd < 0) throw TravikError("Не удается создать файл " + path + ": " + std::strerror(errno));
    TakeModeOf(fd, staged.Exists ? &old : nullptr);
    try {
        produce([fd](std::string_view piece) {
            if (!WriteAll(fd, piece.data(), piece.size())) throw PieceWriteFailed{errno};
        });
        if (::fsync(fd) != 0) throw PieceWriteFailed{errno};
    } catch (const PieceWriteFailed& f) {
        ::close(fd);
        ::unlink(staged.Temp.c_str());
        throw TravikError("Ошибка записи файла " + path + ": " + std::strerror(f.err));
    } catch (...) {
        ::close(fd);
        ::unlink(staged.Temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(staged.Temp.c_str());
        throw TravikError("Ошибка записи файла " + path + ": " + std::strerror(err));
    }
    return staged;
}

void Discard(const std::vector<StagedFile>& staged, size_t from = 0) {
    for (size_t i = from; i < staged.size(); ++i)
        if (!staged[i].Direct) ::unlink(staged[i].Temp.c_str());
}

// A second name for the file a set is about to replace, so that it can be put back should
// a later rename of the set fail; empty where the file system has no hard links. Named as
// a temporary of the file, so that a kill leaves nothing the next save would not remove.
std::string KeepOld(const std::string& path) {
    std::string keep;
    const int fd = MakeTemp(path, keep);
    if (fd < 0) return {};
    ::close(fd);
    ::unlink(keep.c_str());
    if (::link(path.c_str(), keep.c_str()) != 0) return {};
    return keep;
}

// Puts every staged file in its place: the backups first (a failed one changes no file),
// then the renames, one after the other. Should a rename fail, the files renamed before it
// are put back as they were; one that cannot be is named in the error.
void Commit(std::vector<StagedFile> staged, bool keepBackup) {
    // What was written straight into a device is there already.
    std::erase_if(staged, [](const StagedFile& f) { return f.Direct; });
    if (keepBackup) {
        for (const StagedFile& f : staged) {
            if (!f.Exists) continue;
            try {
                MakeBackup(f.Path);
            } catch (const TravikError&) {
                Discard(staged);
                throw;
            }
        }
    }
    std::vector<std::string> kept(staged.size());
    if (staged.size() > 1)
        for (size_t i = 0; i + 1 < staged.size(); ++i)
            if (staged[i].Exists) kept[i] = KeepOld(staged[i].Path);
    for (size_t i = 0; i < staged.size(); ++i) {
        if (::rename(staged[i].Temp.c_str(), staged[i].Path.c_str()) == 0) continue;
        const int err = errno;
        Discard(staged, i);
        std::string notBack;
        for (size_t j = 0; j < i; ++j) {
            const StagedFile& f = staged[j];
            const bool back = f.Exists ? !kept[j].empty() && ::rename(kept[j].c_str(), f.Path.c_str()) == 0
                                       : ::unlink(f.Path.c_str()) == 0;
            if (!back) notBack += (notBack.empty() ? "" : ", ") + f.Path;
        }
        for (const std::string& k : kept)
            if (!k.empty()) ::unlink(k.c_str());  // those put back are gone already
        for (size_t j = 0; j < i; ++j) SyncFolder(staged[j].Path);
        std::string message = "Не удается заменить файл " + staged[i].Path + ": " + std::strerror(err);
        if (!notBack.empty()) message += "; уже заменены новыми: " + notBack;
        throw TravikError(message);
    }
    for (const std::string& k : kept)
        if (!k.empty()) ::unlink(k.c_str());
    for (const StagedFile& f : staged) SyncFolder(f.Path);
}

}  // namespace

void ReplaceFileWith(const std::string& path,
                     const std::function<void(const FilePieceWriter& write)>& produce,
                     bool keepBackup) {
    Commit({Stage(path, produce)}, keepBackup);
}

void ReplaceFilesWith(const std::vector<FileProducer>& files, bool keepBackup) {
    std::vector<StagedFile> staged;
    staged.reserve(files.size());
    try {
        for (const FileProducer& f : files) staged.push_back(Stage(f.Path, f.Produce));
    } catch (...) {
        Discard(staged);
        throw;
    }
    Commit(staged, keepBackup);
}

void ReplaceFiles(const std::vector<FileContents>& files, bool keepBackup) {
    std::vector<StagedFile> staged;
    staged.reserve(files.size());
    try {
        for (const FileContents& f : files)
            staged.push_back(Stage(f.Path, [&f](const FilePieceWriter& write) { write(f.Contents); }));
    } catch (...) {
        Discard(staged);
        throw;
    }
    Commit(staged, keepBackup);
}

}  // namespace travik
