// The busy-level benchmark: the same level (40 persons of 11 kinematic limbs, 300
// bullets ray-cast every frame, a ragdoll every 2 s, one sphere query a frame, 1200
// frames of 1/60 s) on bare Bullet and on our engine layer, run alternately, with
// frame time median and p99 over frames 120..1200, where the time goes, heap
// allocations a frame (ours and Bullet's own), the ratio ours / bare per pair of runs,
// and the level's reference figures checked on every run.
//
// The level is described in another engine's axes (right-handed, forward -Z); both
// sides here run it mirrored into ours (left-handed, forward +Z: z and yaw negated).
//
//   busy_level [--runs N] [--frames N] [--only engine|bare]   (--only: for profiling one side)
#include <btBulletDynamicsCommon.h>

#include <atomic>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/busy_level/BusyRun.h"

using namespace sf::busy;

namespace {

// Bullet allocates through its own hook, not operator new: counted apart.
std::atomic<long> bulletAllocations{0};
void* CountedAlloc(size_t n) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
void CountedFree(void* p) { std::free(p); }
long HeapCount() { return sf::bench::allocations.load(std::memory_order_relaxed); }
long BulletCount() { return bulletAllocations.load(std::memory_order_relaxed); }

struct Summary {
    double median = 0, p99 = 0, updates = 0, queries = 0, step = 0;
    double allocMean = 0, bulletMean = 0;
    // Over steady frames: no death, no freeing, no first step of a new ragdoll.
    long allocSteadyMax = 0, bulletSteadyMax = 0;
    int steadyFramesAllocating = 0;
};

Summary Summarise(const RunResult& r) {
    std::vector<double> ms, up, q, st;
    Summary s;
    long allocs = 0, bullet = 0;
    int n = 0;
    for (int f = kFirstStatFrame; f <= int(r.frames.size()); ++f) {
        const FrameCost& c = r.frames[f - 1];
        ms.push_back(c.ms);
        q.push_back(c.queriesMs);
        st.push_back(c.stepMs);
        up.push_back(c.ms - c.queriesMs - c.stepMs);
        allocs += c.allocations;
        bullet += c.bulletAllocations;
        ++n;
        bool eventful = f % kDeathEvery == 0 || (f - 1) % kDeathEvery == 0;
        if (!eventful) {
            s.allocSteadyMax = std::max(s.allocSteadyMax, c.allocations);
            s.bulletSteadyMax = std::max(s.bulletSteadyMax, c.bulletAllocations);
            s.steadyFramesAllocating += c.allocations > 0;
        }
    }
    s.median = Percentile(ms, 50);
    s.p99 = Percentile(ms, 99);
    s.updates = Percentile(up, 50);
    s.queries = Percentile(q, 50);
    s.step = Percentile(st, 50);
    s.allocMean = n ? double(allocs) / n : 0;
    s.bulletMean = n ? double(bullet) / n : 0;
    return s;
}

void Print(const char* name, const Summary& s, const RunResult& r) {
    std::printf(
        "  %-11s median %6.3f ms  p99 %6.3f ms  | updates %6.3f  queries %6.3f  step %6.3f ms  | setup %.0f ms\n", name,
        s.median, s.p99, s.updates, s.queries, s.step, r.setupMs);
    std::printf(
        "  %-11s allocations a frame: %.2f (steady frames: at most %ld, %d frames with any)"
        "; inside Bullet %.2f (steady at most %ld)\n",
        "", s.allocMean, s.allocSteadyMax, s.steadyFramesAllocating, s.bulletMean, s.bulletSteadyMax);
}

bool Check(const char* name, const RunResult& r, int frames, double tolerance) {
    CheckReport report;
    CheckRun(r.counts, frames, tolerance, report);
    const Counts& c = r.counts;
    std::printf(
        "  %s: spawned %ld, hits live %ld / ragdoll %ld / static %ld, expiries %ld, sphere %ld (most %d),"
        " clear sight %d, ragdoll mean y %.3f\n",
        name, c.bulletsSpawned, c.hitsLive, c.hitsRagdoll, c.hitsStatic, c.expiries, c.sphereResults, c.sphereMax,
        c.clearSightFrames, c.ragdollMeanY);
    for (auto& l : report.lines)
        if (!report.ok || l.find("MISS") != std::string::npos) std::printf("  %s%s\n", name, l.c_str());
    return report.ok;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3, frames = kFrames;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr, "usage: busy_level [--runs N] [--frames N] [--only engine|bare]\n");
            return 2;
        }
    }
    if (!only.empty()) {
        // One side alone, for a profiler: no pairing, no ratio.
        bool engine = only == "engine";
        if (!engine && only != "bare") return 2;
        for (int run = 0; run < runs; ++run) {
            RunResult r = RunSide(engine ? MakeEngineSide : MakeBareBulletSide, frames, {HeapCount, BulletCount});
            Print(engine ? "our engine" : "bare Bullet", Summarise(r), r);
        }
        return 0;
    }
    if (runs < 1 || frames < kFirstStatFrame) {
        std::fprintf(stderr, "busy_level: at least one run of at least %d frames\n", kFirstStatFrame);
        return 2;
    }
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);

    CheckReport exact;
    CheckExactValues(exact);
    std::printf("busy level: %d frames, %d pairs of runs (mirrored into our axes: z and yaw negated)\n", frames, runs);
    std::printf("fixed values: %s\n", exact.ok ? "all as given" : "MISMATCH");
    for (auto& l : exact.lines)
        if (l.find("MISS") != std::string::npos) std::printf("%s\n", l.c_str());
    bool ok = exact.ok;
    std::vector<double> ratios, spreads;
    long steadyAllocations = 0;
    for (int run = 1; run <= runs; ++run) {
        RunResult bare = RunSide(MakeBareBulletSide, frames, {HeapCount, BulletCount});
        RunResult ours = RunSide(MakeEngineSide, frames, {HeapCount, BulletCount});
        Summary b = Summarise(bare), o = Summarise(ours);
        std::printf("run %d\n", run);
        Print("bare Bullet", b, bare);
        Print("our engine", o, ours);
        double ratio = o.median / b.median;
        ratios.push_back(ratio);
        spreads.push_back(o.p99 / o.median);
        steadyAllocations = std::max(steadyAllocations, o.allocSteadyMax);
        std::printf("  ratio ours / bare (median): %.3f   our p99 / our median: %.3f\n", ratio, o.p99 / o.median);
        ok = Check("bare", bare, frames, kBareTolerance) && ok;
        ok = Check("ours", ours, frames, kEngineTolerance) && ok;
    }
    double ratio = Percentile(ratios, 50), spread = Percentile(spreads, 50);
    std::printf("ratio ours / bare, median of %d pairs: %.3f\n", runs, ratio);
    // The goals, for reading (a shared machine's timings are not a pass or fail).
    std::printf(
        "goals: ours at most 1.3x bare on the median: %s (%.2fx); our p99 under 2x our median: %s (%.2fx);"
        " no allocation in our code on a steady frame: %s (%ld at most)\n",
        ratio <= 1.3 ? "yes" : "NO", ratio, spread < 2 ? "yes" : "NO", spread, steadyAllocations == 0 ? "yes" : "NO",
        steadyAllocations);
    std::printf("reference checks: %s\n", ok ? "passed" : "FAILED");
    return ok ? 0 : 1;
}
