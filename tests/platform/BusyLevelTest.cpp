// The busy level (bench/busy_level), shortened: its fixed values, and three deaths'
// worth of frames on our engine layer against the same frames on bare Bullet. The
// benchmark runs the whole 1200 frames against the reference figures.
#include <gtest/gtest.h>

#include <cmath>

#include "bench/busy_level/BusyRun.h"
#include "bench/busy_level/Workload.h"

namespace sf::busy {
namespace {

std::string Lines(const CheckReport& r) {
    std::string s;
    for (auto& l : r.lines) s += l + "\n";
    return s;
}

TEST(BusyLevel, FixedValuesAreThoseGiven) {
    CheckReport r;
    CheckExactValues(r);
    EXPECT_TRUE(r.ok) << Lines(r);
}

TEST(BusyLevel, OurEngineCountsWhatBareBulletCounts) {
    constexpr int frames = 3 * kDeathEvery;
    Counts ours = RunSide(MakeEngineSide, frames).counts;
    Counts bare = RunSide(MakeBareBulletSide, frames).counts;
    CheckReport r;
    CheckRun(ours, frames, kEngineTolerance, r);
    EXPECT_TRUE(r.ok) << Lines(r);
    EXPECT_EQ(ours.deadSlots, bare.deadSlots);
    // Our box rays are exact where Bullet's convex cast stops a little short of a face,
    // so ours meet fewer of the grazing shots at thin limbs (most of all while the
    // persons are still turning, early on); the rest agrees closely.
    struct Figure {
        const char* what;
        double ours, bare, tolerance;
    } figures[] = {
        {"bullets spawned", double(ours.bulletsSpawned), double(bare.bulletsSpawned), 0.10},
        {"hits on live limbs", double(ours.hitsLive), double(bare.hitsLive), 0.15},
        {"hits on static geometry", double(ours.hitsStatic), double(bare.hitsStatic), 0.10},
        {"expiries", double(ours.expiries), double(bare.expiries), 0.10},
        {"sphere results", double(ours.sphereResults), double(bare.sphereResults), 0.03},
        {"clear line of sight", double(ours.clearSightFrames), double(bare.clearSightFrames), 0.05},
    };
    for (const Figure& f : figures)
        EXPECT_LE(std::abs(f.ours - f.bare), f.tolerance * f.bare)
            << f.what << ": ours " << f.ours << ", bare " << f.bare;
    EXPECT_GT(ours.hitsRagdoll, 0) << "ragdolls are hit";
    EXPECT_LT(ours.facingMaxDeg, 2.0) << "persons face the player";
}

}  // namespace
}  // namespace sf::busy
