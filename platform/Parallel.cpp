/*
 * Runs indexed calls on threads, giving every index its own exception slot so that no lock is
 * needed.
 */
#include "platform/Parallel.h"

#include <exception>
#include <thread>
#include <vector>

namespace travik {

void RunAtOnce(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(count));
    const auto guarded = [&](int i) {
        try {
            work(i);
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is parked here
            // until the joins are done.
            errors[static_cast<std::size_t>(i)] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count - 1));
    for (int i = 1; i < count; ++i) {
        try {
            threads.emplace_back(guarded, i);
        } catch (const std::system_error&) {
            guarded(i);  // no thread to be had: the work is done here instead
        }
    }
    guarded(0);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

}  // namespace travik
