#pragma once
// Counts every heap allocation of a benchmark program, for the "a steady frame
// allocates nothing" budgets. It replaces the global allocation functions, so include
// it in exactly one source file of a program (each bench/*.cpp is a program of its own).
#include <atomic>
#include <cstdlib>
#include <new>

namespace sf::bench {

inline std::atomic<long> allocations{0};

}  // namespace sf::bench

// GCC cannot see that these malloc/free pairs match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    sf::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
