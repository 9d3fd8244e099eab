#pragma once
// What a window or screenshot run cost, for `--stats FILE`: frame times (the CPU's
// part, and the whole frame once the GPU has finished it), draw calls and triangles a
// frame, the same and the time with the GPU finished for each pass of the frame (the
// renderer's and the interface drawn over them), the time from the window's start to
// the first frame on screen, and the process's peak memory. Written as one JSON object
// at the end of the run.
#include <chrono>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.h"

namespace sf::app {

class RunStats {
public:
    // The run starts now (before the window opens).
    RunStats();
    // `scene` is the renderer's account of the frame, `interface` the widgets' and the
    // overlay's; the totals count both.
    void AddFrame(double cpuMs, double finishedMs, const FrameStats& scene, const PassStats& interface);
    // The scene and size, for the report.
    std::string scene;
    int width = 0, height = 0;
    // Writes the report; false with a message naming the file when it cannot.
    bool Write(const std::string& path, std::string& error) const;

private:
    std::chrono::steady_clock::time_point start_;
    double firstFrameMs_ = -1;
    // Draw calls, triangles and time of each frame, for one pass or the whole frame.
    struct Counts {
        std::vector<double> drawCalls, triangles, ms;
        void Add(double calls, double tris, double millis);
    };
    std::vector<double> cpuMs_, finishedMs_;
    Counts total_;
    Counts passes_[kRenderPassCount + 1];  // the renderer's, then the interface
};

}  // namespace sf::app
