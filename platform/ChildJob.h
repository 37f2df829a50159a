// A long job (a print, an export) run in a child process of its own, forked with the data
// as they stand: memory that runs out on the way, and whatever the libraries do then (a
// painter ended while the exception unwinds, a double free), ends the child and not the
// program, which learns how the job ended and goes on. The child has only the thread that
// forked it: the drawing's kept threads start afresh in it (platform/Parallel), and the job
// must not wait on any other thread of the program.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/Error.h"

namespace travik {

struct JobOutcome {
    enum Kind { Done, Failed, OutOfMemory, Crashed, Cancelled };
    Kind Result = Crashed;
    std::string Message;  // Failed: the job's error; Crashed: how the child ended
    std::string Payload;  // Done: what the job gave back
};

// What the job is given in the child: a way to tell the share done (0 to 1).
using JobWork = std::function<std::string(const std::function<void(double)>& progress)>;

// The environment variable that caps the address space a job's child may take beyond what
// the program held when it forked, in megabytes (unset: no cap). Lets a job that runs out
// of memory be tried on any machine.
inline constexpr const char* kJobMemoryVariable = "TRAVIK_JOB_MEMORY_MB";

class ChildJob {
public:
    // Forks; the child runs `work` and ends without running the program's exit handlers.
    // Throws TravikError when no child can be made.
    explicit ChildJob(const JobWork& work);
    ~ChildJob();  // a child still running is killed
    ChildJob(const ChildJob&) = delete;
    ChildJob& operator=(const ChildJob&) = delete;

    // Readable when the child has told something or has ended.
    int Fd() const { return fd_; }
    // Takes what the child has told so far without waiting for more; false once the child
    // has closed its end (it has ended).
    bool Read();
    double Progress() const { return progress_; }
    // Ends the child at once; Finish then says Cancelled.
    void Kill();
    // Waits for the child to end (reading the rest of what it tells) and says how it ended.
    JobOutcome Finish();

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    double progress_ = 0;
    bool done_ = false, failed_ = false, outOfMemory_ = false, killed_ = false;
    std::string message_, payload_;
};

// Waits until the child's descriptor is readable; false gives the job up (it is killed).
using JobWait = std::function<bool(int fd)>;

// A job whose wait was given up.
struct JobCancelled : TravikError {
    JobCancelled() : TravikError("отменено") {}
};

// Runs the job in a child and waits for it (through `wait`, or blocking without one),
// telling `progress` the share done.
JobOutcome RunChildJob(const JobWork& work, const std::function<void(double)>& progress = {},
                       const JobWait& wait = {});

}  // namespace travik
