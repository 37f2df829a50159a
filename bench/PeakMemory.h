// Replaces the global allocation functions with ones that keep the bytes held now and the
// most held since the last reset, for the peak memory of a piece of work. Include it in one
// source file of a benchmark program, no more, and not with CountingAllocator.h.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace travik::bench {

inline std::atomic<long long> g_heldBytes{0};
inline std::atomic<long long> g_peakBytes{0};

// The peak starts again from what is held now.
inline void ResetPeak() { g_peakBytes.store(g_heldBytes.load()); }
// Bytes held at the peak beyond `base`.
inline long long PeakAbove(long long base) { return g_peakBytes.load() - base; }

}  // namespace travik::bench

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
inline void TravikTrackAllocation(void* p) {
    using namespace travik::bench;
    const long long now =
        g_heldBytes.fetch_add(static_cast<long long>(malloc_usable_size(p))) +
        static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peakBytes.load();
    while (now > peak && !g_peakBytes.compare_exchange_weak(peak, now)) {
    }
}
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    TravikTrackAllocation(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    travik::bench::g_heldBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop
