// The lock file beside an open map: while a window has the map open for writing, a file
// "<map>.lock" beside it names the computer, the process and the user. A second window
// finds it and may open the map read-only; a lock whose process has ended (a crash) is
// taken over.
#pragma once

#include <optional>
#include <string>

namespace travik {

struct LockOwner {
    std::string Host;
    long long Pid = 0;
    std::string User;
    bool operator==(const LockOwner&) const = default;
    // This process on this computer, run by this user.
    static LockOwner ThisProcess();
};

// Whether the owner's process is known to have ended: it ran on this computer and no
// process has its number now. A process of another computer is never known to be gone.
bool ProcessGone(const LockOwner& owner);

// The lock file of the map whose files are named after `mapPath` (any of its extensions),
// beside the file the name leads to when it is a symbolic link.
std::string LockPathFor(const std::string& mapPath);

enum class LockOutcome {
    Taken,      // the lock is `self`'s now (it may have been already)
    TakenOver,  // it was left by a process that has ended; `Holder` names it
    Held,       // another live (or unknown) process holds it; `Holder` names it
    NoLock,     // no lock file can be made there (a read-only folder): none is kept
};

struct LockResult {
    LockOutcome Outcome = LockOutcome::NoLock;
    LockOwner Holder;
};

// Takes the lock of the map for `self`.
LockResult TakeMapLock(const std::string& mapPath, const LockOwner& self);

// Removes the map's lock file when it names `self`; a lock of another is left alone.
void ReleaseMapLock(const std::string& mapPath, const LockOwner& self);

// The holder of the map's lock when it is another process that may be running.
std::optional<LockOwner> LiveHolderOtherThan(const std::string& mapPath, const LockOwner& self);

// The lock file's holder, none when there is no lock file or it cannot be read.
std::optional<LockOwner> ReadMapLock(const std::string& lockPath);

}  // namespace travik
