#include "platform/Parallel.h"

#include <pthread.h>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace travik {

namespace {

// The calls of one RunAtOnce or RunOnKeptThreads, each error kept by its index.
class Calls {
public:
    Calls(int count, const std::function<void(int)>& work)
        : work_(work), errors_(static_cast<std::size_t>(count)) {}
    void Run(int i) {
        try {
            work_(i);
        } catch (...) {
            errors_[static_cast<std::size_t>(i)] = std::current_exception();
        }
    }
    void RethrowFirst() const {
        for (const std::exception_ptr& e : errors_)
            if (e) std::rethrow_exception(e);
    }

private:
    const std::function<void(int)>& work_;
    std::vector<std::exception_ptr> errors_;
};

// Threads that wait for one job at a time and go back to wait when it is done. They live as
// long as the program: made once and never taken down, so that none ends while the
// program's last static objects (Qt's among them) are being destroyed.
class KeptThreads {
public:
    // Runs `job` on a free kept thread, or on a new one when none is free, then `done` once
    // the thread is free again; false when no thread is to be had.
    bool Start(std::function<void()> job, std::function<void()> done) {
        Worker* w = nullptr;
        {
            const std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                w = free_.back();
                free_.pop_back();
            }
        }
        if (!w) {
            auto made = std::make_unique<Worker>();
            try {
                std::thread(&KeptThreads::Serve, this, made.get()).detach();
            } catch (const std::system_error&) {
                return false;
            }
            w = made.release();
        }
        {
            const std::lock_guard lock(w->mutex);
            w->job = std::move(job);
            w->done = std::move(done);
        }
        w->ready.notify_one();
        return true;
    }

private:
    struct Worker {
        std::mutex mutex;
        std::condition_variable ready;
        std::function<void()> job, done;
    };

    void Serve(Worker* w) {
        for (;;) {
            std::function<void()> job, done;
            {
                std::unique_lock lock(w->mutex);
                w->ready.wait(lock, [w] { return static_cast<bool>(w->job); });
                job = std::move(w->job);
                done = std::move(w->done);
                w->job = nullptr;
            }
            job();
            {
                const std::lock_guard lock(mutex_);
                free_.push_back(w);
            }
            // Free before the caller hears the job is done: a call after this one finds the
            // thread again.
            done();
        }
    }

    std::mutex mutex_;
    std::vector<Worker*> free_;
};

KeptThreads* kept = nullptr;

KeptThreads& Kept() {
    static const bool made = [] {
        kept = new KeptThreads;  // never destroyed, as said above
        // A forked child (a print or an export in a process of its own) has none of the
        // threads, and perhaps a lock one of them held: it starts a set of its own.
        ::pthread_atfork(nullptr, nullptr, [] { kept = new KeptThreads; });
        return true;
    }();
    (void)made;
    return *kept;
}

}  // namespace

void RunAtOnce(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    Calls calls(count, work);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count - 1));
    for (int i = 1; i < count; ++i) {
        try {
            threads.emplace_back(&Calls::Run, &calls, i);
        } catch (const std::system_error&) {
            calls.Run(i);  // no thread to be had: the work is done here instead
        }
    }
    calls.Run(0);
    for (std::thread& t : threads) t.join();
    calls.RethrowFirst();
}

void RunOnKeptThreads(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    Calls calls(count, work);
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;
    for (int i = 1; i < count; ++i) {
        {
            const std::lock_guard lock(mutex);
            ++running;
        }
        const bool started = Kept().Start([&calls, i] { calls.Run(i); },
                                          [&] {
                                              // Notified under the lock: the waiter below may
                                              // return, and its variables go, as soon as the
                                              // lock is let go.
                                              const std::lock_guard lock(mutex);
                                              --running;
                                              finished.notify_one();
                                          });
        if (!started) {
            {
                const std::lock_guard lock(mutex);
                --running;
            }
            calls.Run(i);  // no thread to be had: the work is done here instead
        }
    }
    calls.Run(0);
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return running == 0; });
    lock.unlock();
    calls.RethrowFirst();
}

}  // namespace travik
