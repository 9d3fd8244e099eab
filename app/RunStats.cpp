/*
 * Collects the cost of each drawn frame and writes the run's statistics as JSON. AddFrame appends
 * one sample per frame to the totals and to every pass; Write then reduces each series to median,
 * p99, maximum and mean. The samples are all kept until then, so memory grows with the length of
 * the run.
 */
#include "app/RunStats.h"

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "app/Headless.h"
#include "platform/OutputFile.h"

namespace sf::app {

RunStats::RunStats() : start_(std::chrono::steady_clock::now()) {}

void RunStats::Counts::Add(double calls, double tris, double millis) {
    drawCalls.push_back(calls);
    triangles.push_back(tris);
    ms.push_back(millis);
}

void RunStats::AddFrame(double cpuMs, double finishedMs, const FrameStats& scene, const PassStats& interface) {
    // Negative means no frame has been added yet; the first one fixes the time since construction.
    if (firstFrameMs_ < 0)
        firstFrameMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    cpuMs_.push_back(cpuMs);
    finishedMs_.push_back(finishedMs);
    total_.Add(scene.drawCalls + interface.drawCalls, double(scene.triangles + interface.triangles), finishedMs);
    for (int p = 0; p < kRenderPassCount; ++p)
        passes_[p].Add(scene.passes[p].drawCalls, double(scene.passes[p].triangles), scene.passes[p].finishedMs);
    // The slot after the last render pass holds the interface, so passes_ needs kRenderPassCount +
    // 1 entries.
    passes_[kRenderPassCount].Add(interface.drawCalls, double(interface.triangles), interface.finishedMs);
}

namespace {

nlohmann::json Spread(const std::vector<double>& v) {
    // From sorts its own copy, leaving the series in frame order. Each series is ranked
    // separately, so the medians of the passes need not add up to the median of the total.
    FrameTimes t = FrameTimes::From(v);
    double sum = 0;
    for (double x : v) sum += x;
    return {{"median", t.median}, {"p99", t.p99}, {"max", t.max}, {"mean", v.empty() ? 0.0 : sum / double(v.size())}};
}

double PeakMemoryMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

bool RunStats::Write(const std::string& path, std::string& error) const {
    nlohmann::json passes;
    // Runs one past the render passes to take in the interface slot, which RenderPassName must not
    // be asked about.
    for (int p = 0; p <= kRenderPassCount; ++p) {
        const Counts& c = passes_[p];
        passes[p < kRenderPassCount ? RenderPassName(RenderPass(p)) : "interface"] = {
            {"draw_calls", Spread(c.drawCalls)},
            {"triangles", Spread(c.triangles)},
            {"ms_gpu_finished", Spread(c.ms)},
        };
    }
    nlohmann::json j = {
        {"scene", scene},
        {"size", {width, height}},
        {"frames", cpuMs_.size()},
        {"frame_ms_cpu", Spread(cpuMs_)},
        {"frame_ms_gpu_finished", Spread(finishedMs_)},
        {"draw_calls", Spread(total_.drawCalls)},
        {"triangles", Spread(total_.triangles)},
        {"passes", passes},
        {"start_to_first_frame_ms", firstFrameMs_},
        {"peak_memory_mb", PeakMemoryMb()},
    };
    if (WriteOutputFile(path, j.dump(2) + "\n", error)) return true;
    error = "--stats " + error;
    return false;
}

}  // namespace sf::app
