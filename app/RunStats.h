#pragma once
// What a window or screenshot run cost, for `--stats FILE`: frame times (the CPU's
// part, and the whole frame once the GPU has finished it), draw calls and triangles a
// frame, the time from the window's start to the first frame on screen, and the
// process's peak memory. Written as one JSON object at the end of the run.
#include <chrono>
#include <string>
#include <vector>

namespace sf::app {

class RunStats {
public:
    // The run starts now (before the window opens).
    RunStats();
    void AddFrame(double cpuMs, double finishedMs, int drawCalls, long triangles);
    // The scene and size, for the report.
    std::string scene;
    int width = 0, height = 0;
    // Writes the report; false with a message naming the file when it cannot.
    bool Write(const std::string& path, std::string& error) const;

private:
    std::chrono::steady_clock::time_point start_;
    double firstFrameMs_ = -1;
    std::vector<double> cpuMs_, finishedMs_;
    std::vector<double> drawCalls_, triangles_;
};

}  // namespace sf::app
