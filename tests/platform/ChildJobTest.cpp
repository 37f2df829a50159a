// A job in a child process: how it ended comes back to the parent, whatever the child did
// on the way (returned, failed, ran out of memory, was ended by a signal), its progress in
// order, and a wait given up ends it.
#include "platform/ChildJob.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/Parallel.h"
#include "tests/MemoryLimit.h"

namespace travik {
namespace {

// What the parent holds is not touched by the child's work.
int counter = 0;

TEST(ChildJob, HowTheChildEndedComesBack) {
    struct Case {
        const char* what;
        JobWork work;
        JobOutcome::Kind result;
        const char* message;
        const char* payload;
    } cases[] = {
        {"returned", [](auto&) { ++counter; return std::string("a\0b", 3); }, JobOutcome::Done, "",
         "a\0b"},
        {"failed", [](auto&) -> std::string { throw TravikError("m.pdf: не записан"); },
         JobOutcome::Failed, "m.pdf: не записан", ""},
        {"no memory", [](auto&) -> std::string { throw std::bad_alloc(); },
         JobOutcome::OutOfMemory, "", ""},
        {"aborted", [](auto&) -> std::string { std::abort(); }, JobOutcome::Crashed,
         "сигнал 6 (SIGABRT)", ""},
        {"exited", [](auto&) -> std::string { ::_exit(7); }, JobOutcome::Crashed,
         "код выхода 7", ""},
    };
    for (const Case& c : cases) {
        const JobOutcome o = RunChildJob(c.work);
        EXPECT_EQ(o.Result, c.result) << c.what;
        EXPECT_EQ(o.Message, c.message) << c.what;
        EXPECT_EQ(o.Payload, std::string(c.payload, c.result == JobOutcome::Done ? 3 : 0)) << c.what;
    }
    EXPECT_EQ(counter, 0);
}

TEST(ChildJob, ProgressComesInOrderAndAGivenUpWaitEndsTheChild) {
    std::vector<double> told;
    const JobOutcome done = RunChildJob(
        [](const std::function<void(double)>& progress) {
            for (double d : {0.25, 0.5, 1.0}) progress(d);
            return std::string();
        },
        [&](double d) { told.push_back(d); });
    EXPECT_EQ(done.Result, JobOutcome::Done);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

    int waits = 0;
    const JobOutcome cancelled = RunChildJob(
        [](auto&) -> std::string {
            for (;;) ::pause();
        },
        {}, [&](int) { return ++waits < 2; });
    EXPECT_EQ(cancelled.Result, JobOutcome::Cancelled);
}

// The child has only the thread that forked it: threads the parent keeps for its drawing
// are not there, and a job that draws makes its own instead of waiting for them.
TEST(ChildJob, AJobThatDrawsOnKeptThreadsFindsThreadsOfItsOwn) {
    std::atomic<int> parent{0};
    RunOnKeptThreads(4, [&](int) { ++parent; });  // the parent's threads, kept
    ASSERT_EQ(parent.load(), 4);
    const JobOutcome o = RunChildJob(
        [](auto&) {
            std::atomic<int> runs{0};
            for (int call = 0; call < 3; ++call) RunOnKeptThreads(4, [&](int) { ++runs; });
            return std::to_string(runs.load());
        },
        {},
        // Given up after ten seconds: a child waiting for threads it does not have.
        [](int fd) {
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 10000) > 0;
        });
    EXPECT_EQ(o.Result, JobOutcome::Done);
    EXPECT_EQ(o.Payload, "12");
}

// Memory that runs out under the cap asked for through the environment; what a library
// then does while the exception unwinds (here a destructor that aborts, as a painter
// ended in the middle of a recording did) still comes back as no memory.
TEST(ChildJob, MemoryRunningOutUnderTheCapIsToldEvenWhenTheChildThenAborts) {
    if (!test::kCanLimitMemory)
        GTEST_SKIP() << "the address sanitizer's allocator ends the process on an allocation "
                        "it cannot make instead of failing it, and reserves terabytes besides";
    ::setenv(kJobMemoryVariable, "64", 1);
    struct AbortsWhenUnwound {
        ~AbortsWhenUnwound() {
            if (std::uncaught_exceptions() > 0) std::abort();
        }
    };
    const JobOutcome o = RunChildJob([](auto&) {
        AbortsWhenUnwound guard;
        std::vector<char> big(std::size_t{256} << 20, 1);
        return std::string(1, big[12345]);
    });
    ::unsetenv(kJobMemoryVariable);
    EXPECT_EQ(o.Result, JobOutcome::OutOfMemory) << o.Message;

    // Without the cap the same work is done.
    const JobOutcome free = RunChildJob([](auto&) {
        std::vector<char> big(std::size_t{256} << 20, 1);
        return std::string(1, big[12345]);
    });
    EXPECT_EQ(free.Result, JobOutcome::Done);
    EXPECT_EQ(free.Payload, std::string(1, '\1'));
}

}  // namespace
}  // namespace travik
