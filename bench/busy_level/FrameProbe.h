#pragma once
// Where a busy-level frame goes, read the same way on both sides: a cheap cycle
// counter around every query, and the phases of the frame around the physics step.
// The counter is converted to milliseconds once per run, against the wall clock.
#include <chrono>
#include <cstdint>

namespace sf::busy {

inline std::uint64_t Ticks() {
#if defined(__x86_64__) || defined(__i386__)
    return __builtin_ia32_rdtsc();
#else
    return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

// Accumulated ticks of the current frame, by part.
struct FrameProbe {
    std::uint64_t queries = 0;
    std::uint64_t step = 0;
    std::uint64_t frameStart = 0;
    void Reset() { queries = step = 0; }
};

// The probe both implementations write into; one run at a time.
FrameProbe& Probe();

// Times a query: construct before it, destroy after.
class QueryTimer {
public:
    QueryTimer() : start_(Ticks()) {}
    ~QueryTimer() { Probe().queries += Ticks() - start_; }
    QueryTimer(const QueryTimer&) = delete;
    QueryTimer& operator=(const QueryTimer&) = delete;

private:
    std::uint64_t start_;
};

}  // namespace sf::busy
