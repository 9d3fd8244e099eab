/*
 * Checks the random generator: equal seeds give equal sequences, raw bits map onto 0 to 1 with
 * both ends reachable, float ranges are closed and integer ranges leave out their upper bound.
 * Fixed seeds make the draws repeat from run to run, so checks that need many draws give a steady
 * result. Tests use generators of their own, except the last, which seeds the shared one before
 * reading it.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace sf {
namespace {

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(1234), b(1234), other(1235);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        uint32_t bits = a.NextBits();
        ASSERT_EQ(bits, b.NextBits());
        differences += bits != other.NextBits();
    }
    // Unrelated 32-bit values hardly ever agree, so even neighbouring seeds should differ in
    // nearly all 1000 draws.
    EXPECT_GT(differences, 990);
    // Re-seeding restarts the sequence, mixed calls included.
    for (Random* r : {&a, &b}) r->Seed(99);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Value(), b.Value());
        ASSERT_EQ(a.Range(-5.f, 5.f), b.Range(-5.f, 5.f));
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
}

TEST(Random, UnitMappingReachesBothEnds) {
    EXPECT_EQ(Random::UnitFromBits(0), 0.f);
    EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.f);
    EXPECT_NEAR(Random::UnitFromBits(0x80000000u), 0.5f, 1e-6f);
    // This input is 256 below the largest. Floats just under 1 are 2^-24 apart, which is 256 input
    // steps, so it must still land short of 1 and not be rounded up.
    EXPECT_LT(Random::UnitFromBits(0xFFFFFEFFu), 1.f);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // Two neighbouring floats: a closed range must give both of them and nothing else,
    // whichever order the ends come in.
    const float lo = 1.f, hi = std::nextafter(1.f, 2.f);
    Random r(7);
    for (auto [first, second] : {std::pair{lo, hi}, std::pair{hi, lo}}) {
        std::set<float> seen;
        for (int i = 0; i < 1000; ++i) seen.insert(r.Range(first, second));
        EXPECT_EQ(seen, (std::set<float>{lo, hi}));
    }
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float smallest = 10.f, largest = -10.f;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Range(-3.f, 5.f);
        ASSERT_TRUE(v >= -3.f && v <= 5.f) << v;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
    }
    // The range is 8 wide, so about 25 of the 20000 draws should fall within 0.01 of each end.
    EXPECT_LT(smallest, -2.99f);
    EXPECT_GT(largest, 4.99f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

struct IntCase {
    int min, maxExclusive;
};

TEST(Random, IntRangeExcludesItsUpperBound) {
    const IntCase cases[] = {{0, 3}, {-2, 2}, {5, 6}, {-10, -7}};
    Random r(11);
    for (const IntCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxExclusive);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(r.Range(c.min, c.maxExclusive));
        std::set<int> expected;
        for (int v = c.min; v < c.maxExclusive; ++v) expected.insert(v);
        EXPECT_EQ(seen, expected);
    }
}

TEST(Random, EmptyOrHugeIntRangesStayInBounds) {
    Random r(3);
    EXPECT_EQ(r.Range(7, 7), 7);
    // Reversed bounds give the first argument, unlike the float version, which takes its ends in
    // either order.
    EXPECT_EQ(r.Range(9, 3), 9);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int.
        int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, GameGeneratorIsOneSeedableInstance) {
    Rng().Seed(5);
    Random fresh(5);
    EXPECT_EQ(&Rng(), &Rng());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Rng().NextBits(), fresh.NextBits());
}

}  // namespace
}  // namespace sf
