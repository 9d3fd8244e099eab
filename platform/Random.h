#pragma once
// Seeded random numbers for the game. The generator is a small PCG (permuted
// congruential generator) written out here rather than a standard distribution, so the
// same seed gives the same numbers on every machine and library: headless runs with a
// seed replay frame for frame.
#include <cstdint>

namespace sf {

class Random {
public:
    explicit Random(uint32_t seed = kDefaultSeed) { Seed(seed); }

    // Restarts the sequence; the same seed always gives the same sequence.
    void Seed(uint32_t seed);

    // Uniform in [min, max], both ends included; the ends may be given in either order.
    float Range(float min, float max);
    // Uniform in [min, maxExclusive); min itself when the range is empty.
    int Range(int min, int maxExclusive);
    // Uniform in [0, 1], both ends included.
    float Value();

    // The raw 32-bit draw the others are built on.
    uint32_t NextBits();
    // How a raw draw becomes a number in [0, 1]: 0 gives 0, all ones gives 1.
    static float UnitFromBits(uint32_t bits);

    static constexpr uint32_t kDefaultSeed = 0x5EEDu;

private:
    uint64_t state = 0;
};

// The game's one generator; the app seeds it from --seed before anything draws.
Random& Rng();

}  // namespace sf
