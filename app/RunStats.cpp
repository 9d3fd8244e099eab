#include "app/RunStats.h"

#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include "app/Headless.h"
#include "platform/OutputFile.h"

namespace sf::app {

RunStats::RunStats() : start_(std::chrono::steady_clock::now()) {}

void RunStats::AddFrame(double cpuMs, double finishedMs, int drawCalls, long triangles) {
    if (firstFrameMs_ < 0)
        firstFrameMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    cpuMs_.push_back(cpuMs);
    finishedMs_.push_back(finishedMs);
    drawCalls_.push_back(drawCalls);
    triangles_.push_back(double(triangles));
}

namespace {

nlohmann::json Spread(const std::vector<double>& v) {
    FrameTimes t = FrameTimes::From(v);
    return {{"median", t.median}, {"p99", t.p99}, {"max", t.max}};
}

double PeakMemoryMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

bool RunStats::Write(const std::string& path, std::string& error) const {
    nlohmann::json j = {
        {"scene", scene},
        {"size", {width, height}},
        {"frames", cpuMs_.size()},
        {"frame_ms_cpu", Spread(cpuMs_)},
        {"frame_ms_gpu_finished", Spread(finishedMs_)},
        {"draw_calls", Spread(drawCalls_)},
        {"triangles", Spread(triangles_)},
        {"start_to_first_frame_ms", firstFrameMs_},
        {"peak_memory_mb", PeakMemoryMb()},
    };
    if (WriteOutputFile(path, j.dump(2) + "\n", error)) return true;
    error = "--stats " + error;
    return false;
}

}  // namespace sf::app
