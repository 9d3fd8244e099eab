#pragma once
// Per-frame times of a run, kept in a fixed amount of memory however long the run:
// a histogram of logarithmic buckets, each 1 % wider than the one before, from 1 us to
// 100 s. The median and the 99th percentile it gives are within half a percent of
// the exact ones; the maximum is exact.
#include <array>
#include <cstdint>

#include "app/Headless.h"

namespace sf::app {

class FrameTimeHistogram {
public:
    void Add(double ms);
    FrameTimes Summary() const;
    uint64_t count() const { return count_; }

private:
    static constexpr double kLowestMs = 0.001;
    static constexpr double kGrowth = 1.01;
    static constexpr int kBuckets = 1852;  // kLowestMs * kGrowth^kBuckets > 100 s

    static int BucketOf(double ms);
    double AtRank(uint64_t rank) const;

    std::array<uint64_t, kBuckets> counts_{};
    uint64_t count_ = 0;
    double min_ = 0, max_ = 0;
};

}  // namespace sf::app
