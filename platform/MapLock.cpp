/*
 * Keeps two windows from writing one map by means of a small text file beside it, the only state
 * they share. Taking the lock writes the owner to a temporary file and hard-links it to the lock's
 * name; when that name exists, the holder is read back, compared with the caller and its process
 * probed, to tell an own, a leftover and a held lock apart. Releasing and asking for a live holder
 * use the same path and reader and compare whole owners, so a caller must release with the same
 * LockOwner it took the lock with.
 */
#include "platform/MapLock.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileReplace.h"

namespace travik {

namespace {

constexpr const char* kMagic = "TRAVIK map lock";

std::string Text(const LockOwner& o) {
    return std::string(kMagic) + "\nhost=" + o.Host + "\npid=" + std::to_string(o.Pid) +
           "\nuser=" + o.User + "\n";
}

// Writes the owner into a new file beside `lock`, named as ReplaceFile names its
// temporaries; empty when it cannot be made.
std::string WriteTemporary(const std::string& lock, const LockOwner& self) {
    std::string temp = lock + ".tmp-XXXXXX";
    // Created beside the lock so link and rename stay within one file system. mkstemp makes it
    // private to its user, so the mode is widened below for others to read the holder.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return {};
    const std::string text = Text(self);
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::fchmod(fd, 0644);
    ::close(fd);
    if (!ok) {
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

}  // namespace

LockOwner LockOwner::ThisProcess() {
    LockOwner o;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) o.Host = host;
    o.Pid = static_cast<long long>(::getpid());
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) o.User = pw->pw_name;
    if (o.User.empty())
        if (const char* u = std::getenv("USER")) o.User = u;
    return o;
}

bool ProcessGone(const LockOwner& owner) {
    if (owner.Host != LockOwner::ThisProcess().Host || owner.Pid <= 0) return false;
    // Signal 0 only tests for the process. Another user's process gives EPERM, not ESRCH, and so
    // counts as running. Zero and negative numbers are refused above because kill takes them as
    // process groups.
    return ::kill(static_cast<pid_t>(owner.Pid), 0) != 0 && errno == ESRCH;
}

std::string LockPathFor(const std::string& mapPath) {
    std::error_code ec;
    std::string real = mapPath;
    // When the file does not exist yet, canonical fails and the name is used as given.
    const std::filesystem::path resolved = std::filesystem::canonical(mapPath, ec);
    if (!ec) real = resolved.string();
    return ChangeFileExt(real, ".lock");
}

std::optional<LockOwner> ReadMapLock(const std::string& lockPath) {
    std::ifstream in(lockPath);
    if (!in) return std::nullopt;
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return std::nullopt;
    LockOwner o;
    bool pid = false;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "host") o.Host = value;
        if (key == "user") o.User = value;
        if (key == "pid") {
            char* end = nullptr;
            o.Pid = std::strtoll(value.c_str(), &end, 10);
            // The whole value must be a number: "12x" stops at the x and is refused, and an empty
            // value needs its own test as it ends at once.
            pid = end && *end == '\0' && !value.empty();
        }
    }
    if (!pid) return std::nullopt;
    return o;
}

LockResult TakeMapLock(const std::string& mapPath, const LockOwner& self) {
    const std::string lock = LockPathFor(mapPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string temp = WriteTemporary(lock, self);
        if (temp.empty()) return {LockOutcome::NoLock, {}};
        // A new lock appears whole or not at all: link() fails when one is there.
        if (::link(temp.c_str(), lock.c_str()) == 0) {
            ::unlink(temp.c_str());
            return {LockOutcome::Taken, self};
        }
        // Saved because unlink may change errno.
        const int err = errno;
        if (err != EEXIST) {
            ::unlink(temp.c_str());
            return {LockOutcome::NoLock, {}};
        }
        const std::optional<LockOwner> holder = ReadMapLock(lock);
        if (holder && *holder == self) {
            ::unlink(temp.c_str());
            return {LockOutcome::Taken, self};
        }
        // A lock no process can be holding: its process has ended, or the file is not a
        // lock at all. Taken over in one rename, then read back: of two windows taking
        // it over at once, the one whose rename came last has it.
        if (!holder || ProcessGone(*holder)) {
            if (::rename(temp.c_str(), lock.c_str()) != 0) {
                ::unlink(temp.c_str());
                return {LockOutcome::NoLock, {}};
            }
            const std::optional<LockOwner> now = ReadMapLock(lock);
            // When another owner is read back, its rename came later; the temporary is already
            // gone by then, so the next round writes a new one.
            if (now && *now == self) return {LockOutcome::TakenOver, holder.value_or(LockOwner{})};
            continue;
        }
        ::unlink(temp.c_str());
        return {LockOutcome::Held, *holder};
    }
    // Three takeovers did not hold: whoever is named now is reported, or an empty owner when the
    // file cannot be read as a lock.
    const std::optional<LockOwner> holder = ReadMapLock(lock);
    return {LockOutcome::Held, holder.value_or(LockOwner{})};
}

void ReleaseMapLock(const std::string& mapPath, const LockOwner& self) {
    const std::string lock = LockPathFor(mapPath);
    const std::optional<LockOwner> holder = ReadMapLock(lock);
    if (holder && *holder == self) ::unlink(lock.c_str());
}

std::optional<LockOwner> LiveHolderOtherThan(const std::string& mapPath, const LockOwner& self) {
    const std::optional<LockOwner> holder = ReadMapLock(LockPathFor(mapPath));
    // A holder on another computer is returned too, as ProcessGone answers false for it.
    if (!holder || *holder == self || ProcessGone(*holder)) return std::nullopt;
    return holder;
}

}  // namespace travik
