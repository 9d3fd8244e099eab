#include "platform/Random.h"

#include <algorithm>

namespace sf {

namespace {
// PCG32's multiplier and a fixed odd increment (one stream is all the game needs).
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;
}  // namespace

void Random::Seed(uint32_t seed) {
    // The reference seeding: step once, mix the seed in, step again, so nearby seeds
    // start far apart.
    state = 0;
    NextBits();
    state += seed;
    NextBits();
}

uint32_t Random::NextBits() {
    uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    uint32_t xorShifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    uint32_t rotation = uint32_t(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::UnitFromBits(uint32_t bits) {
    // 24 bits is all a float holds below 1; dividing by 2^24 - 1 rather than 2^24 is
    // what lets 1 itself come out.
    constexpr uint32_t kTop = (1u << 24) - 1u;
    return float(bits >> 8) / float(kTop);
}

float Random::Value() { return UnitFromBits(NextBits()); }

float Random::Range(float min, float max) {
    float t = Value();
    // Weighted sum rather than min + (max - min) * t: it gives exactly min at 0 and
    // exactly max at 1; the clamp keeps rounding from stepping past either end.
    float v = min * (1.f - t) + max * t;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint32_t span = uint32_t(int64_t(maxExclusive) - int64_t(min));
    // Rejects the top sliver of draws that would make low values likelier than high.
    uint32_t limit = uint32_t(-span) % span;  // 2^32 mod span
    uint32_t bits = NextBits();
    while (bits < limit) bits = NextBits();
    return int(int64_t(min) + int64_t(bits % span));
}

Random& Rng() {
    static Random generator;
    return generator;
}

}  // namespace sf
