#pragma once
// Runs one side of the busy level frame by frame and keeps what each frame cost:
// wall time, its split into updates, queries and the physics step, and (when the
// program counts them) heap allocations.
#include <functional>
#include <vector>

#include "bench/busy_level/BusySide.h"

namespace sf::busy {

struct FrameCost {
    double ms = 0, queriesMs = 0, stepMs = 0;
    long allocations = 0;        // operator new: our code, the standard library
    long bulletAllocations = 0;  // Bullet's own allocator
};

// How the program counts allocations; null members are not counted.
struct AllocationCounters {
    long (*heap)() = nullptr;
    long (*bullet)() = nullptr;
};

struct RunResult {
    Counts counts;
    std::vector<FrameCost> frames;  // frames[f - 1] is frame f
    double setupMs = 0;
};

RunResult RunSide(std::unique_ptr<BusySide> (*make)(), int frames, AllocationCounters counters = {});

}  // namespace sf::busy
