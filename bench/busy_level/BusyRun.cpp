/*
 * Builds one side of the level through the factory, times the construction, then drives it frame
 * by frame. Wall time and allocation differences go straight into the frame's record, while the
 * probe's readings stay raw ticks until the loop has ended. Only then is the tick rate known, and
 * Finish is asked for the counts last.
 */
#include "bench/busy_level/BusyRun.h"

#include <chrono>

#include "bench/busy_level/FrameProbe.h"

namespace sf::busy {

RunResult RunSide(std::unique_ptr<BusySide> (*make)(), int frames, AllocationCounters counters) {
    using Clock = std::chrono::steady_clock;
    RunResult r;
    auto s0 = Clock::now();
    std::unique_ptr<BusySide> side = make();
    r.setupMs = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
    r.frames.resize(frames);
    std::vector<std::uint64_t> queries(frames), steps(frames);
    auto heap = [&] { return counters.heap ? counters.heap() : 0L; };
    auto bullet = [&] { return counters.bullet ? counters.bullet() : 0L; };
    auto runStart = Clock::now();
    std::uint64_t tickStart = Ticks();
    for (int f = 1; f <= frames; ++f) {
        Probe().Reset();
        // The counters only grow, so a frame's share is the difference around RunFrame; a null
        // counter reads 0 on both ends.
        long a0 = heap(), b0 = bullet();
        auto t0 = Clock::now();
        side->RunFrame(f);
        auto t1 = Clock::now();
        FrameCost& c = r.frames[f - 1];
        c.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        c.allocations = heap() - a0;
        c.bulletAllocations = bullet() - b0;
        queries[f - 1] = Probe().queries;
        steps[f - 1] = Probe().step;
    }
    // One rate for the whole run: 6,000,000 ticks over 2 ms would make a 3,000-tick query 0.001
    // ms.
    double msPerTick =
        std::chrono::duration<double, std::milli>(Clock::now() - runStart).count() / double(Ticks() - tickStart);
    for (int f = 0; f < frames; ++f) {
        r.frames[f].queriesMs = double(queries[f]) * msPerTick;
        r.frames[f].stepMs = double(steps[f]) * msPerTick;
    }
    r.counts = side->Finish();
    return r;
}

}  // namespace sf::busy
