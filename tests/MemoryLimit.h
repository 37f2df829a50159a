// Running a piece of code in a child process whose address space is limited, to see what a
// reader does when memory runs out without taking the test runner's memory with it; or
// whose files cannot grow past a size, to see what a save does on a full disk.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/Error.h"

namespace travik::test {

// Sanitizers reserve terabytes of address space, so a limit cannot be set under them.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCanLimitMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCanLimitMemory = false;
#else
inline constexpr bool kCanLimitMemory = true;
#endif
#else
inline constexpr bool kCanLimitMemory = true;
#endif

// Runs `run` in a child with `resource` limited to `limit`. Returns "error: <text>" for a
// TravikError, "other: <what>" for any other exception, "done" when it returned, and
// "killed by signal N" / "exit N" when the child did not get to say.
inline std::string RunWithLimit(int resource, rlim_t limit, const std::function<void()>& run) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(fds[0]);
        rlimit lim{limit, limit};
        ::setrlimit(resource, &lim);
        std::string result;
        try {
            run();
            result = "done";
        } catch (const TravikError& e) {
            result = std::string("error: ") + e.what();
        } catch (const std::exception& e) {
            result = std::string("other: ") + e.what();
        }
        if (::write(fds[1], result.data(), result.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (out.empty()) return "exit " + std::to_string(WEXITSTATUS(status));
    return out;
}

// `run` in a child limited to `limitBytes` of address space.
inline std::string RunWithMemoryLimit(std::size_t limitBytes, const std::function<void()>& run) {
    return RunWithLimit(RLIMIT_AS, limitBytes, run);
}

// `run` in a child whose writes fail past `limitBytes` of any file, as on a full disk: the
// write gets EFBIG instead of the signal that would end the child.
inline std::string RunWithFullDisk(std::size_t limitBytes, const std::function<void()>& run) {
    return RunWithLimit(RLIMIT_FSIZE, limitBytes, [&run] {
        std::signal(SIGXFSZ, SIG_IGN);
        run();
    });
}

// The address space the process holds now, for a limit some way above it (a window test
// holds far more than a reader's test before it starts).
inline std::size_t AddressSpaceInUse() {
    // Read without the heap: it is asked while memory is short too.
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[64] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + static_cast<unsigned long>(text[i] - '0');
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Every byte the address-space limit leaves, taken in blocks (largest first), so that the
// next allocation of any size fails where a test wants memory to end; `giveBack` bytes of
// the last, smallest blocks are freed again for the small allocations that must still
// succeed. Freed with the object.
class MemoryHog {
public:
    explicit MemoryHog(std::size_t giveBack = 0) {
        for (std::size_t block = std::size_t{1} << 16; block >= 16; block /= 4) {
            try {
                for (;;) blocks_.emplace_back(std::make_unique<char[]>(block), block);
            } catch (const std::bad_alloc&) {
            }
        }
        for (std::size_t freed = 0; freed < giveBack && !blocks_.empty(); blocks_.pop_back())
            freed += blocks_.back().second;
    }

private:
    std::vector<std::pair<std::unique_ptr<char[]>, std::size_t>> blocks_;
};

// Lowers the address-space limit of this (child) process to what it holds now and `more`
// bytes besides; Lift() puts it back. Only the soft limit moves, so it can be lifted again.
inline void LimitMemoryTo(std::size_t more) {
    rlimit lim{};
    ::getrlimit(RLIMIT_AS, &lim);
    lim.rlim_cur = AddressSpaceInUse() + more;
    ::setrlimit(RLIMIT_AS, &lim);
}
inline void LiftMemoryLimit() {
    rlimit lim{};
    ::getrlimit(RLIMIT_AS, &lim);
    lim.rlim_cur = lim.rlim_max;
    ::setrlimit(RLIMIT_AS, &lim);
}

// A file of `size` zero bytes that takes no room on the disk.
inline void MakeSparseFile(const std::string& path, std::uintmax_t size) {
    { std::FILE* f = std::fopen(path.c_str(), "wb"); if (f) std::fclose(f); }
    std::filesystem::resize_file(path, size);
}

}  // namespace travik::test
