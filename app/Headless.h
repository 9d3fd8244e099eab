#pragma once
// Headless runs: the same game with no window and no sound device, a fixed 1/60 s a
// frame, so the same seed and content give the same run frame for frame.
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/Scene.h"

namespace sf::app {

// Median, 99th percentile and maximum of per-frame simulation times, in ms.
struct FrameTimes {
    double median = 0, p99 = 0, max = 0;
    static FrameTimes From(std::vector<double> samples);
};

// A fingerprint of the scene's state: every object's name, activity and pose.
uint64_t SceneDigest(const Scene& scene);

// The scene a run starts at when none is named: the lowest number of the build list.
std::string FirstSceneName();

int RunHeadless(const Options& options);

}  // namespace sf::app
