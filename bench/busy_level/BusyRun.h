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
    long allocations = 0;
};

struct RunResult {
    Counts counts;
    std::vector<FrameCost> frames;  // frames[f - 1] is frame f
    double setupMs = 0;
};

// `allocationCount` reads the program's allocation counter (null: not counted).
RunResult RunSide(std::unique_ptr<BusySide> (*make)(), int frames, long (*allocationCount)() = nullptr);

}  // namespace sf::busy
