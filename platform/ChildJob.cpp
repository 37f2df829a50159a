/*
 * Runs a piece of work in a forked child and brings its result back through a pipe. The child
 * sends framed messages (progress, result, error, out of memory) and leaves through _exit. The
 * parent gathers the bytes in a buffer, cuts them into frames and keeps what they say until Finish
 * weighs it against the exit status. RunChildJob drives this: read, report progress, wait for
 * more, then finish.
 */
#include "platform/ChildJob.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "platform/Error.h"

namespace travik {

namespace {

// What the child tells, each a type byte, a 4-byte length and that many bytes.
constexpr char kProgress = 'P', kDone = 'D', kFailed = 'E', kNoMemory = 'M';
constexpr int kExitNoMemory = 3, kExitFailed = 1, kExitTerminated = 4;

// File-level state because the new and terminate handlers take no arguments; ChildMain sets it
// before installing them.
int childFd = -1;
bool memoryTold = false;

// The loop is needed because write may take only part of the data. A progress frame is 13 bytes: 5
// of head and 8 of double. A failed write gives up without a report.
void Send(char type, const void* data, std::uint32_t size) {
    char head[5];
    head[0] = type;
    std::memcpy(head + 1, &size, 4);
    const auto put = [](const char* p, std::size_t n) {
        while (n > 0) {
            const ssize_t w = ::write(childFd, p, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return;
            p += w;
            n -= static_cast<std::size_t>(w);
        }
    };
    put(head, 5);
    put(static_cast<const char*>(data), size);
}
void Send(char type, const std::string& text) {
    Send(type, text.data(), static_cast<std::uint32_t>(text.size()));
}

// Told before anything else happens: what the libraries do while the exception unwinds
// may end the child by a signal.
void TellNoMemory() {
    // The new handler and the later catch of the same bad_alloc both come here; the flag keeps it
    // to one frame.
    if (memoryTold) return;
    memoryTold = true;
    Send(kNoMemory, nullptr, 0);
}

// Has to throw: if a new handler returns, operator new tries the allocation again, endlessly when
// nothing was freed.
void NoMemoryLeft() {
    TellNoMemory();
    throw std::bad_alloc();
}

// A destructor that throws while another exception unwinds ends here.
[[noreturn]] void Terminated() {
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            TellNoMemory();
            ::_exit(kExitNoMemory);
        } catch (...) {
        }
    }
    ::_exit(kExitTerminated);
}

// The cap of the address space asked for through the environment, above what the process
// holds now.
void LimitMemory() {
    const char* mb = std::getenv(kJobMemoryVariable);
    if (!mb || !*mb) return;
    char* end = nullptr;
    const unsigned long long more = std::strtoull(mb, &end, 10);
    // Text after the number, as in "512M", leaves the child without a cap.
    if (*end != '\0') return;
    unsigned long long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    if (pages == 0) return;
    const auto held = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    rlimit lim{};
    ::getrlimit(RLIMIT_AS, &lim);
    // With 25600 pages of 4096 bytes held and 50 asked for, the cap is 104857600 + 52428800 =
    // 157286400 bytes.
    rlim_t cap = static_cast<rlim_t>(held + (more << 20));
    // setrlimit refuses a soft limit above the hard one.
    if (lim.rlim_max != RLIM_INFINITY && cap > lim.rlim_max) cap = lim.rlim_max;
    lim.rlim_cur = cap;
    ::setrlimit(RLIMIT_AS, &lim);
}

[[noreturn]] void ChildMain(int fd, const JobWork& work) {
    childFd = fd;
    LimitMemory();
    std::set_new_handler(NoMemoryLeft);
    std::set_terminate(Terminated);
    try {
        const std::string payload = work([](double share) { Send(kProgress, &share, sizeof share); });
        Send(kDone, payload);
        ::_exit(0);
    } catch (const std::bad_alloc&) {
        TellNoMemory();
        ::_exit(kExitNoMemory);
    } catch (const std::exception& e) {
        Send(kFailed, e.what());
    } catch (...) {
        Send(kFailed, "неизвестная ошибка");
    }
    // Not exit(): the program's exit handlers belong to the parent.
    ::_exit(kExitFailed);
}

}  // namespace

ChildJob::ChildJob(const JobWork& work) {
    int fds[2];
    // Close-on-exec keeps a program started meanwhile from holding the write end open, which would
    // delay the end of file the parent waits for.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw TravikError(std::string("Не удалось начать работу: ") + std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        // Saved first, since close may change errno.
        const int e = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw TravikError(std::string("Не удалось начать работу: ") + std::strerror(e));
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Does not return, so the rest is the parent's. It must close its own write end, or read
        // would never report the end.
        ChildMain(fds[1], work);
    }
    ::close(fds[1]);
    pid_ = pid;
    fd_ = fds[0];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

ChildJob::~ChildJob() {
    // Finish sets pid_ to -1 after reaping, so a number the system may have reused is not
    // signalled here.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (fd_ >= 0) ::close(fd_);
}

bool ChildJob::Read() {
    if (fd_ < 0) return false;
    bool open = true;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0) {
            buffer_.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) open = false;
        break;  // EAGAIN: nothing more for now
    }
    for (;;) {
        if (buffer_.size() < 5) break;
        std::uint32_t size = 0;
        std::memcpy(&size, buffer_.data() + 1, 4);
        // An incomplete frame stays in the buffer for the next call: with 9 bytes of a 13-byte
        // progress frame, 4 < 8 stops the loop.
        if (buffer_.size() - 5 < size) break;
        const char type = buffer_[0];
        const std::string body = buffer_.substr(5, size);
        buffer_.erase(0, 5 + std::size_t{size});
        if (type == kProgress && body.size() == sizeof(double))
            std::memcpy(&progress_, body.data(), sizeof(double));
        else if (type == kDone)
            done_ = true, payload_ = body;
        else if (type == kFailed)
            failed_ = true, message_ = body;
        else if (type == kNoMemory)
            outOfMemory_ = true;
    }
    return open;
}

void ChildJob::Kill() {
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    killed_ = true;
}

// Drains the pipe before waitpid: a child blocked writing to a full pipe would never exit.
JobOutcome ChildJob::Finish() {
    while (Read()) {
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, -1);
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    JobOutcome out;
    // The order matters: a kill outranks a result already received, and an out-of-memory notice
    // outranks whatever signal or code ended the child afterwards.
    if (killed_) {
        out.Result = JobOutcome::Cancelled;
    } else if (outOfMemory_) {
        out.Result = JobOutcome::OutOfMemory;
    } else if (done_ && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        out.Result = JobOutcome::Done;
        out.Payload = std::move(payload_);
    } else if (failed_) {
        out.Result = JobOutcome::Failed;
        out.Message = message_;
    } else {
        out.Result = JobOutcome::Crashed;
        if (WIFSIGNALED(status)) {
            const char* abbrev = ::sigabbrev_np(WTERMSIG(status));
            out.Message = "сигнал " + std::to_string(WTERMSIG(status)) +
                          (abbrev ? std::string(" (SIG") + abbrev + ")" : std::string());
        }
        else
            out.Message = "код выхода " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return out;
}

JobOutcome RunChildJob(const JobWork& work, const std::function<void(double)>& progress,
                       const JobWait& wait) {
    // If a callback throws, the destructor kills and reaps the child.
    ChildJob job(work);
    // Below any real share, so the starting 0 is reported too.
    double told = -1;
    while (job.Read()) {
        if (progress && job.Progress() != told) progress(told = job.Progress());
        if (wait) {
            if (!wait(job.Fd())) {
                job.Kill();
                break;
            }
            continue;
        }
        pollfd p{job.Fd(), POLLIN, 0};
        ::poll(&p, 1, -1);
    }
    // The read that met the end of the pipe may also have brought a newer share.
    if (progress && job.Progress() != told) progress(job.Progress());
    return job.Finish();
}

}  // namespace travik
