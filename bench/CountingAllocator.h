// Replaces the global allocation functions with ones that count into
// bench::g_allocations. Include it in one source file of a benchmark program, no more: the
// replacements may be defined only once in a program.
#pragma once

#include <cstdlib>
#include <new>

#include "bench/BenchSupport.h"

// GCC's mismatch warning does not see that new and delete here are one pair over malloc
// and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    travik::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
