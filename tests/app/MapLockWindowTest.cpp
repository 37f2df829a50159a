// Two windows on one map: the lock file beside the open map, the question the second
// window puts and its read-only map, a lock left by a process that has ended, the journal
// of a live window left alone, and saving over files another program changed meanwhile.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "model/MapFile.h"
#include "model/View.h"
#include "platform/FileReplace.h"
#include "platform/MapLock.h"
#include "tests/app/WindowTestSupport.h"

namespace travik::test {
namespace {

// A process of this computer that has ended.
long long GonePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class MapLockWindowTest : public OneLineMapWindow {
protected:
    // The second window, run by another process of this computer (the test's parent,
    // alive all along): A is this process.
    std::unique_ptr<TForm1> Second(ScriptedWindowDialogs& dialogs) {
        dialogs.strict = false;
        TForm1Options options;
        options.DialogPort = &dialogs;
        options.ScreenWidth = 1024;
        options.ProgramDir = scratch.ProgramDir();
        options.StateDir = scratch.ProgramDir() + "/state";
        LockOwner other = LockOwner::ThisProcess();
        other.Pid = ::getppid();
        other.User = "petrov";
        options.LockAs = other;
        return std::make_unique<TForm1>(options);
    }
    void OpenIn(TForm1& w, ScriptedWindowDialogs& dialogs) {
        dialogs.openNames.push_back(base + ".bim");
        w.OpenFileClick();
    }
    void DeleteTheLine(TForm1& w) {
        if (!w.Action("FindButton")->isChecked()) w.Action("FindButton")->trigger();
        const TGn p = WorldToScreen(w.ws().view, w.ws().map.ObjectList.front()->Vertices[0]);
        w.ImageMouseMove(p.x, p.y);
        w.ImageMouseDown(Qt::LeftButton, p.x, p.y);
        w.ImageMouseUp(Qt::LeftButton, p.x, p.y);
        ASSERT_NE(w.ws().map.CurrentObject, nullptr);
        w.Action("DeleteButton")->trigger();
    }
    std::string Journal() { return JournalPathFor(scratch.ProgramDir() + "/state", base + ".bim"); }
    std::string Lock() { return LockPathFor(base + ".bim"); }
};

TEST_F(MapLockWindowTest, TheSecondWindowIsAskedAndOpensTheMapReadOnlyLosingNothing) {
    ASSERT_EQ(ReadMapLock(Lock()), LockOwner::ThisProcess());
    DeleteTheLine(*window);  // A's unsaved work, in A's journal
    ASSERT_TRUE(FileExists(Journal()));
    const Bytes journalA = ReadWholeFile(Journal());

    // Declined: B opens nothing.
    {
        ScriptedWindowDialogs ub;
        auto b = Second(ub);
        ub.yesNo.push_back(false);
        OpenIn(*b, ub);
        ASSERT_EQ(ub.questions.size(), 1u);
        const LockOwner me = LockOwner::ThisProcess();
        EXPECT_EQ(ub.questions[0], "Карта уже открыта (" + me.User + ", " + me.Host +
                                       "). Открыть только для чтения?");
        EXPECT_TRUE(b->ws().map.MapFileName.empty());
        EXPECT_FALSE(b->ReadOnlyMap());
    }
    // Taken: B shows the map as saved, is offered none of A's work, and cannot save over it.
    ScriptedWindowDialogs ub;
    auto b = Second(ub);
    ub.yesNo.push_back(true);
    OpenIn(*b, ub);
    EXPECT_EQ(ub.questions.size(), 1u);  // the lock's question, no recovery question
    ASSERT_TRUE(b->ReadOnlyMap());
    EXPECT_EQ(b->ws().map.ObjectList.size(), 1u);
    DeleteTheLine(*b);
    b->SaveFileClick();
    ASSERT_FALSE(ub.messages.empty());
    EXPECT_NE(ub.messages.back().find("только для чтения"), std::string::npos) << ub.messages.back();
    MapState onDisk;
    ReadMapFile(onDisk, base + ".bim");
    EXPECT_EQ(onDisk.ObjectList.size(), 1u);
    // B's clean end leaves A's journal and lock as they were.
    ub.saveAnswers.push_back(SaveAnswer::No);
    b->close();
    b.reset();
    ASSERT_TRUE(FileExists(Journal()));
    EXPECT_EQ(ReadWholeFile(Journal()), journalA);
    EXPECT_EQ(ReadMapLock(Lock()), LockOwner::ThisProcess());
    // A, closed, lets the map go.
    ui.saveAnswers.push_back(SaveAnswer::No);
    window.reset();
    EXPECT_FALSE(FileExists(Lock()));
}

TEST_F(MapLockWindowTest, AtStartTheLiveJournalOfAnotherWindowIsNeitherOfferedNorSetAside) {
    DeleteTheLine(*window);
    ASSERT_TRUE(FileExists(Journal()));
    ScriptedWindowDialogs ub;
    auto b = Second(ub);
    ub.yesNo.push_back(true);
    b->OfferRecoveryAtStart();
    EXPECT_TRUE(ub.questions.empty());
    EXPECT_TRUE(b->ws().map.MapFileName.empty());
    EXPECT_TRUE(FileExists(Journal()));
    EXPECT_FALSE(FileExists(Journal() + ".aside"));
}

TEST_F(MapLockWindowTest, ALockLeftByAProcessThatEndedIsTakenOverWithAWord) {
    window.reset();
    LockOwner gone = LockOwner::ThisProcess();
    gone.Pid = GonePid();
    gone.User = "sidorov";
    {
        std::ofstream out(Lock());
        out << "TRAVIK map lock\nhost=" << gone.Host << "\npid=" << gone.Pid << "\nuser=sidorov\n";
    }
    ui.messages.clear();
    window = MakeWindow(ui, scratch.ProgramDir());
    Open();
    EXPECT_FALSE(window->ReadOnlyMap());
    EXPECT_EQ(ws().map.MapFileName, base + ".bim");
    ASSERT_FALSE(ui.informations.empty());
    EXPECT_EQ(ui.informations.front(), "Карта была открыта программой, которая завершилась "
                                       "(sidorov, " + gone.Host + ", процесс " +
                                       std::to_string(gone.Pid) + "); её блокировка снята.");
    EXPECT_EQ(ReadMapLock(Lock()), LockOwner::ThisProcess());
}

TEST_F(MapLockWindowTest, SavingOverAFileChangedOnDiskSinceItWasReadAsksFirst) {
    // Another program writes the map meanwhile: two lines now, the file's time moved on
    // (whatever the file system's clock grain).
    MapState other;
    other.ObjectList.push_back(Line(0, 41, {{6000100, 7400100}, {6000200, 7400300}}));
    other.ObjectList.push_back(Line(1, 41, {{6000300, 7400100}, {6000400, 7400300}}));
    other.ObjectCounter = 1;
    WriteMapFile(other, base + ".bim");
    std::filesystem::last_write_time(base + ".bim", std::filesystem::file_time_type::clock::now() +
                                                        std::chrono::seconds(5));
    const Bytes theirs = ReadWholeFile(base + ".bim");
    const std::string question = "Файл " + base +
                                 ".bim изменён на диске после того, как был прочитан. "
                                 "Перезаписать его?";
    ui.yesNo.push_back(false);
    window->SaveFileClick();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], question);
    EXPECT_EQ(ReadWholeFile(base + ".bim"), theirs);
    ui.yesNo.push_back(true);
    window->SaveFileClick();
    ASSERT_EQ(ui.questions.size(), 2u);
    EXPECT_EQ(ui.questions[1], question);
    MapState saved;
    ReadMapFile(saved, base + ".bim");
    EXPECT_EQ(saved.ObjectList.size(), 1u);
    // Written by the window itself since: no question.
    window->SaveFileClick();
    EXPECT_EQ(ui.questions.size(), 2u);
}

}  // namespace
}  // namespace travik::test
