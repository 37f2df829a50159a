// The lock file of an open map: taken, found held, taken over from a process that has
// ended, let go of only by its holder, and found through a symbolic link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/FileReplace.h"
#include "platform/MapLock.h"
#include "tests/TempDir.h"

namespace travik {
namespace {

LockOwner Other(long long pid, const std::string& user = "petrov") {
    LockOwner o = LockOwner::ThisProcess();
    o.Pid = pid;
    o.User = user;
    return o;
}

long long GonePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(MapLock, TakenHeldTakenOverAndLetGo) {
    test::TempDir dir;
    const std::string map = dir.file("sheet.bim");
    const LockOwner me = LockOwner::ThisProcess();
    const LockOwner alive = Other(::getppid());
    const LockOwner gone = Other(GonePid(), "sidorov");

    EXPECT_EQ(TakeMapLock(map, me).Outcome, LockOutcome::Taken);
    EXPECT_EQ(ReadMapLock(dir.file("sheet.lock")), me);
    EXPECT_EQ(TakeMapLock(map, me).Outcome, LockOutcome::Taken);  // ours already
    const LockResult held = TakeMapLock(dir.file("sheet.orm"), alive);
    EXPECT_EQ(held.Outcome, LockOutcome::Held);
    EXPECT_EQ(held.Holder, me);
    EXPECT_EQ(LiveHolderOtherThan(map, alive), me);
    EXPECT_EQ(LiveHolderOtherThan(map, me), std::nullopt);
    ReleaseMapLock(map, alive);  // not its lock: stays
    EXPECT_EQ(ReadMapLock(dir.file("sheet.lock")), me);
    ReleaseMapLock(map, me);
    EXPECT_FALSE(FileExists(dir.file("sheet.lock")));

    // Left by a process that has ended, or not a lock at all: taken over.
    ASSERT_EQ(TakeMapLock(map, gone).Outcome, LockOutcome::Taken);
    EXPECT_TRUE(ProcessGone(gone));
    EXPECT_EQ(LiveHolderOtherThan(map, me), std::nullopt);
    const LockResult over = TakeMapLock(map, me);
    EXPECT_EQ(over.Outcome, LockOutcome::TakenOver);
    EXPECT_EQ(over.Holder, gone);
    EXPECT_EQ(ReadMapLock(dir.file("sheet.lock")), me);
    { std::ofstream(dir.file("sheet.lock")) << "garbage"; }
    EXPECT_EQ(TakeMapLock(map, alive).Outcome, LockOutcome::TakenOver);
    EXPECT_EQ(ReadMapLock(dir.file("sheet.lock")), alive);

    // A process of another computer is never taken for gone.
    LockOwner far = gone;
    far.Host = "elsewhere";
    EXPECT_FALSE(ProcessGone(far));
    // No temporaries are left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(MapLock, ThroughASymbolicLinkTheLockIsBesideTheRealMap) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("real"));
    { std::ofstream(dir.file("real/sheet.bim")) << "x"; }
    std::filesystem::create_symlink(dir.file("real/sheet.bim"), dir.file("link.bim"));
    EXPECT_EQ(LockPathFor(dir.file("link.bim")),
              std::filesystem::canonical(dir.file("real")).string() + "/sheet.lock");
    const LockOwner me = LockOwner::ThisProcess();
    ASSERT_EQ(TakeMapLock(dir.file("link.bim"), me).Outcome, LockOutcome::Taken);
    EXPECT_EQ(TakeMapLock(dir.file("real/sheet.bim"), Other(::getppid())).Outcome,
              LockOutcome::Held);
}

TEST(MapLock, AFolderWithoutWriteLeavesNoLock) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    test::TempDir dir;
    std::filesystem::create_directory(dir.file("ro"));
    ::chmod(dir.file("ro").c_str(), 0555);
    EXPECT_EQ(TakeMapLock(dir.file("ro/sheet.bim"), LockOwner::ThisProcess()).Outcome,
              LockOutcome::NoLock);
    ::chmod(dir.file("ro").c_str(), 0755);
}

}  // namespace
}  // namespace travik
