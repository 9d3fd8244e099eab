#pragma once
// The busy level, as numbers both of its implementations share: the counter-based
// random numbers, the 400 wall boxes, the person's limbs and pins, where persons stand
// and bullets start, and what a run counts. The level is described in another engine's
// axes (right-handed, forward -Z); everything here is already mirrored into ours
// (left-handed, forward +Z) by negating z and yaw, so the geometry is the same shape
// and every count is the same.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sf::busy {

constexpr int kFrames = 1200;
constexpr float kDt = 1.f / 60.f;
constexpr int kBoxes = 400;
constexpr int kSlots = 40;
constexpr int kLimbs = 11;
constexpr int kPins = 10;
constexpr int kBullets = 300;
constexpr int kDeathEvery = 120;     // frames
constexpr int kRagdollLife = 600;    // frames
constexpr int kBulletLife = 60;      // updates
constexpr float kBulletSpeed = 100;  // m/s
constexpr float kBulletReach = 1.2f;
constexpr float kTurnFactor = 0.075f;
constexpr float kSphereRadius = 10;
constexpr float kEyeHeight = 1.6f;
constexpr float kGravity = -9.8f;
constexpr int kFirstStatFrame = 120;  // frames 120..1200 are measured

// Layers as our objects carry them (0-based): the walls and the ground on 0, every
// limb on 9, nothing on 19, which the rays leave out.
constexpr int kLevelLayer = 0;
constexpr int kLimbLayer = 9;
constexpr int kIgnoreLayer = 19;
constexpr int kRayMask = ~(1 << kIgnoreLayer);
constexpr int kLimbMask = 1 << kLimbLayer;

// Counter-based random numbers: a value depends only on (seed, item, word).
std::uint32_t Hash32(std::uint32_t x);
std::uint32_t U32(std::uint32_t seed, std::uint32_t n, std::uint32_t j);
double Uf(std::uint32_t seed, std::uint32_t n, std::uint32_t j);
constexpr std::uint32_t kLevelSeed = 1001, kPersonSeed = 2002, kBulletSeed = 3003;

// From the level's own axes into ours.
inline Vec3 Mirror(double x, double y, double z) { return Vec3(float(x), float(y), float(-z)); }

struct Box {
    Vec3 size;
    Vec3 centre;  // ours
};
Box LevelBox(int i);

struct Limb {
    const char* name;
    Vec3 size;    // full edge lengths
    Vec3 centre;  // in the person's frame (ours)
    float mass;
};
const std::array<Limb, kLimbs>& Limbs();

struct Pin {
    const char* name;
    int a, b;    // limb indices
    Vec3 pivot;  // in the person's frame (ours)
};
const std::array<Pin, kPins>& Pins();

// The player walks the corridor at 3 m/s.
Vec3 PlayerAt(int frame);
Vec3 FirstRoot(int slot);
// The yaw (radians, ours) a person of generation g starts with.
float StartYaw(int generation);
Quat YawRotation(float yaw);
// One frame of turning towards the player: shortest-arc normalised lerp.
Quat TurnTowards(Quat q, Vec3 root, Vec3 player);
// The replacement stands this far further down the corridor.
inline Vec3 ReplacementOffset() { return Mirror(0, 0, 60); }

struct BulletStart {
    Vec3 origin;
    int slot;
    Vec3 aimOffset;  // added to the target's root
};
BulletStart BulletStartFor(int n, Vec3 player);
// The impulse direction of a death kick: 4 m/s away from the player, 2 m/s up.
Vec3 KickVelocity(Vec3 root, Vec3 player);

// What one run counts; both implementations fill it the same way.
struct Counts {
    long bulletsSpawned = 0;
    long hitsLive = 0, hitsRagdoll = 0, hitsStatic = 0;
    long expiries = 0;
    long sphereResults = 0;
    int sphereMax = 0;
    int clearSightFrames = 0;
    std::vector<int> deadSlots;
    double ragdollMeanY = 0;  // of the limbs of the ragdolls left at the end
    int ragdollsLeft = 0;
    int ragdollsLying = 0;  // mean limb height under 0.5 m
    double facingMeanDeg = 0, facingMaxDeg = 0;
};

// The values a run of `frames` frames must reproduce: the exact ones exactly and the
// physics-derived ones within `tolerance` (a fraction). Each line of the report says
// what was expected, what came out, and whether it passed; `ok` is false on any miss.
struct CheckReport {
    std::vector<std::string> lines;
    bool ok = true;
    void Add(bool pass, const std::string& line);
};
// How far the physics-derived counts may stray: bare Bullet lands within a few per
// cent; ours passes a ray through a collider that holds its origin (see CheckRun).
constexpr double kBareTolerance = 0.05;
constexpr double kEngineTolerance = 0.08;
// The fixed numbers (walls, first persons, first bullets).
void CheckExactValues(CheckReport& r);
// What a whole run produced, against the reference figures (full runs only).
void CheckRun(const Counts& c, int frames, double tolerance, CheckReport& r);
// The slots that die in order, from the workload's rules alone (no physics needed).
std::vector<int> ExpectedDeadSlots(int deaths);

// Helpers shared by both sides.
// Nearest rank of sorted samples: x[ceil(p/100 n) - 1].
double Percentile(std::vector<double> v, double p);
double FacingErrorDeg(Quat rotation, Vec3 root, Vec3 player);

}  // namespace sf::busy
