#include "app/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace sf::app {

int FrameTimeHistogram::BucketOf(double ms) {
    if (!(ms > kLowestMs)) return 0;  // NaN included
    int bucket = int(std::log(ms / kLowestMs) / std::log(kGrowth));
    return std::clamp(bucket, 0, kBuckets - 1);
}

void FrameTimeHistogram::Add(double ms) {
    ++counts_[size_t(BucketOf(ms))];
    min_ = count_ == 0 ? ms : std::min(min_, ms);
    max_ = count_ == 0 ? ms : std::max(max_, ms);
    ++count_;
}

// The sample of `rank` (counted from 1, in increasing order), read as the geometric
// middle of its bucket and kept within the times actually seen.
double FrameTimeHistogram::AtRank(uint64_t rank) const {
    uint64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += counts_[size_t(i)];
        if (seen < rank) continue;
        double middle = kLowestMs * std::pow(kGrowth, double(i) + 0.5);
        return std::clamp(middle, min_, max_);
    }
    return max_;
}

FrameTimes FrameTimeHistogram::Summary() const {
    FrameTimes t;
    if (count_ == 0) return t;
    // The median is the upper middle sample, as a sorted list's [n / 2] would give.
    t.median = AtRank(count_ / 2 + 1);
    t.p99 = AtRank(std::max<uint64_t>(1, (count_ * 99 + 99) / 100));
    t.max = max_;
    return t;
}

}  // namespace sf::app
