/*
 * Derives the level from hashed numbers and checks what a run made of it. Walls, persons and
 * bullets each draw from their own seed by item and word, so a value doesn't depend on the order
 * of calls, and both sides get the same level. Positions pass through Mirror on the way out, which
 * is why the checks negate the z of their reference values. CheckExactValues tests these inputs
 * without physics, and CheckRun judges the counts of a finished run.
 */
#include "bench/busy_level/Workload.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sf::busy {

// Unsigned overflow wraps, as the mixing needs. Both the xor-shifts and the multiplication by an
// odd number can be undone, so two different inputs never collide; 0 maps to 0.
std::uint32_t Hash32(std::uint32_t x) {
    x = ((x >> 16) ^ x) * 0x45d9f3bu;
    x = ((x >> 16) ^ x) * 0x45d9f3bu;
    return (x >> 16) ^ x;
}

// Hashing between the xors makes the order of seed, item and word matter: (seed, 1, 2) and (seed,
// 2, 1) are separate draws.
std::uint32_t U32(std::uint32_t seed, std::uint32_t n, std::uint32_t j) { return Hash32(Hash32(Hash32(seed) ^ n) ^ j); }

// Keeps the top 24 bits and divides by 2^24, so the result is in [0, 1) and 1 itself is never
// reached.
double Uf(std::uint32_t seed, std::uint32_t n, std::uint32_t j) { return double(U32(seed, n, j) >> 8) / 16777216.0; }

// Even boxes stand left of the corridor, odd ones right. The inner face is at least 1.5 m from the
// centre line and the outer one at most 6 m: with sx = 4 the inner face lies between 1.5 and 2,
// the outer between 5.5 and 6. A centre at sy / 2 puts the bottom on y = 0, and the z centres run
// from -0.5 to -199.5.
Box LevelBox(int i) {
    double sx = 1 + U32(kLevelSeed, i, 0) % 4;
    double sy = 1 + U32(kLevelSeed, i, 1) % 3;
    double side = i % 2 == 0 ? -1 : 1;
    double inner = 1.5 + Uf(kLevelSeed, i, 2) * (4.5 - sx);
    return {Vec3(float(sx), float(sy), 1.f), Mirror(side * (inner + sx / 2), sy / 2, 0.5 + 199.0 * i / 399.0)};
}

// The order is part of the data, since Pins() refers to limbs by index.
const std::array<Limb, kLimbs>& Limbs() {
    static const std::array<Limb, kLimbs> limbs{{
        {"Pelvis", {0.36f, 0.20f, 0.22f}, {0, 1.00f, 0}, 12},
        {"Chest", {0.40f, 0.44f, 0.24f}, {0, 1.35f, 0}, 20},
        {"Head", {0.22f, 0.26f, 0.24f}, {0, 1.74f, 0}, 5},
        {"UpperArmL", {0.12f, 0.30f, 0.12f}, {-0.29f, 1.40f, 0}, 2.5f},
        {"LowerArmL", {0.10f, 0.30f, 0.10f}, {-0.29f, 1.07f, 0}, 1.5f},
        {"UpperArmR", {0.12f, 0.30f, 0.12f}, {0.29f, 1.40f, 0}, 2.5f},
        {"LowerArmR", {0.10f, 0.30f, 0.10f}, {0.29f, 1.07f, 0}, 1.5f},
        {"ThighL", {0.14f, 0.40f, 0.14f}, {-0.10f, 0.66f, 0}, 8},
        {"ShinL", {0.12f, 0.40f, 0.12f}, {-0.10f, 0.22f, 0}, 4},
        {"ThighR", {0.14f, 0.40f, 0.14f}, {0.10f, 0.66f, 0}, 8},
        {"ShinR", {0.12f, 0.40f, 0.12f}, {0.10f, 0.22f, 0}, 4},
    }};
    return limbs;
}

// Each pivot sits midway in the gap between its two limbs, so resizing or moving a limb means
// moving its pins. The waist: the pelvis ends at 1.00 + 0.10 = 1.10, the chest starts at 1.35 -
// 0.22 = 1.13, and the pivot is at 1.115.
const std::array<Pin, kPins>& Pins() {
    static const std::array<Pin, kPins> pins{{
        {"Waist", 0, 1, {0, 1.115f, 0}},
        {"Neck", 1, 2, {0, 1.590f, 0}},
        {"ShoulderL", 1, 3, {-0.215f, 1.530f, 0}},
        {"ElbowL", 3, 4, {-0.290f, 1.235f, 0}},
        {"ShoulderR", 1, 5, {0.215f, 1.530f, 0}},
        {"ElbowR", 5, 6, {0.290f, 1.235f, 0}},
        {"HipL", 0, 7, {-0.100f, 0.880f, 0}},
        {"KneeL", 7, 8, {-0.100f, 0.440f, 0}},
        {"HipR", 0, 9, {0.100f, 0.880f, 0}},
        {"KneeR", 9, 10, {0.100f, 0.440f, 0}},
    }};
    return pins;
}

Vec3 PlayerAt(int frame) { return Mirror(0, 0, 3.0 * frame / 60.0); }

// Persons stand 5 m apart, the first 4 m in, with x in [-1, 1): slot 1 is at z = -9.
Vec3 FirstRoot(int slot) { return Mirror(-1 + 2 * Uf(kPersonSeed, slot, 0), 0, 4 + 5 * slot); }

float StartYaw(int generation) {
    // Mirroring z turns a yaw into its negative.
    return -float(-M_PI + 2 * M_PI * Uf(kPersonSeed, generation, 1));
}

Quat YawRotation(float yaw) { return glm::angleAxis(yaw, Vec3(0, 1, 0)); }

// Closes a fixed fraction of the remaining turn each call, so the rotation eases in and trails a
// moving player slightly.
Quat TurnTowards(Quat q, Vec3 root, Vec3 player) {
    float dx = player.x - root.x, dz = player.z - root.z;
    Quat target = YawRotation(std::atan2(dx, dz));  // the yaw whose +z points at the player
    // q and -q are the same rotation; without the flip the blend could go the long way round.
    if (glm::dot(q, target) < 0) target = -target;
    return glm::normalize((1 - kTurnFactor) * q + kTurnFactor * target);
}

// Words 0 to 5 of item n each feed one quantity, so reusing or renumbering a word changes the
// bullets. The origin is within 1 m of the player in x and z and 1 to 2 m up; the aim is 0.5 to
// 1.8 m above the target's root.
BulletStart BulletStartFor(int n, Vec3 player) {
    BulletStart b;
    b.origin =
        player + Mirror(-1 + 2 * Uf(kBulletSeed, n, 0), 1 + Uf(kBulletSeed, n, 1), -1 + 2 * Uf(kBulletSeed, n, 2));
    b.slot = int(U32(kBulletSeed, n, 3) % kSlots);
    b.aimOffset = Mirror(-0.3 + 0.6 * Uf(kBulletSeed, n, 4), 0.5 + 1.3 * Uf(kBulletSeed, n, 5), 0);
    return b;
}

Vec3 KickVelocity(Vec3 root, Vec3 player) {
    Vec3 away(root.x - player.x, 0, root.z - player.z);
    // Normalising a zero vector would give NaN, so a person exactly at the player's place is
    // kicked down the corridor.
    away = glm::dot(away, away) > 0 ? glm::normalize(away) : Mirror(0, 0, 1);
    return 4.f * away + Vec3(0, 2, 0);
}

// A miss is sticky: later passes never set ok back to true. The benchmark's printout searches the
// lines for "MISS", so that word has to stay.
void CheckReport::Add(bool pass, const std::string& line) {
    lines.push_back(std::string(pass ? "  ok    " : "  MISS  ") + line);
    ok = ok && pass;
}

namespace {

// Arguments arrive as doubles, even the integer ones, so formats must use %g or %f and never %d.
// Text beyond 199 characters is cut.
std::string Fmt(const char* f, double a, double b = 0, double c = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

bool Near(double a, double b, double eps = 5e-6) { return std::abs(a - b) <= eps; }
bool NearV(Vec3 a, double x, double y, double z) { return Near(a.x, x) && Near(a.y, y) && Near(a.z, z); }

}  // namespace

void CheckExactValues(CheckReport& r) {
    r.Add(Hash32(1) == 824515495u && Hash32(1001) == 4258694198u && U32(1001, 0, 0) == 483914392u &&
              U32(1001, 0, 1) == 1508795317u && U32(1001, 0, 2) == 3185865950u &&
              Near(Uf(2002, 0, 0), 0.672800362, 1e-9),
          "random number test vectors");
    // Reference values are in the level's own axes: z and yaw negated here.
    struct B {
        int i;
        double sx, sy, cx, cy, cz;
    } boxes[] = {{0, 1, 2, -4.596185, 1, 0.5}, {1, 2, 2, 3.319393, 1, 0.998747}, {2, 2, 2, -4.409359, 1, 1.497494}};
    for (auto& b : boxes) {
        Box x = LevelBox(b.i);
        r.Add(NearV(x.size, b.sx, b.sy, 1) && NearV(x.centre, b.cx, b.cy, -b.cz), Fmt("box %g: size and centre", b.i));
    }
    double sx = 0, sy = 0, sxy = 0, scx = 0;
    for (int i = 0; i < kBoxes; ++i) {
        Box x = LevelBox(i);
        sx += x.size.x;
        sy += x.size.y;
        sxy += x.size.x * x.size.y;
        scx += x.centre.x;
    }
    // The sizes are small whole numbers, exact in floating point, so their sums are compared with
    // ==. The centres are rounded, and 400 of them add up, hence the wider margin.
    r.Add(sx == 1023 && sy == 812 && sxy == 2087 && Near(scx, 2.328870, 2e-5),
          Fmt("box sums: sx %g, sy %g, sx*sy %g", sx, sy, sxy));
    struct P {
        int s;
        double x, z, yaw;
    } persons[] = {{0, 0.345601, 4, -1.707618}, {1, 0.090842, 9, -2.953708}, {2, -0.047378, 14, -0.412685}};
    for (auto& p : persons)
        r.Add(NearV(FirstRoot(p.s), p.x, 0, -p.z) && Near(StartYaw(p.s), -p.yaw), Fmt("person %g: root and yaw", p.s));
    r.Add(Near(StartYaw(40), 2.132443), "generation 40: yaw");
    struct S {
        int n;
        double ox, oy, oz;
        int slot;
        double ax, ay;
    } shots[] = {{0, 0.444515, 1.680709, -0.463051, 34, 0.150263, 0.536746},
                 {1, 0.533399, 1.765002, 0.790969, 13, 0.281859, 1.572894},
                 {2, 0.836570, 1.676826, -0.936370, 34, 0.004547, 0.598468}};
    for (auto& s : shots) {
        BulletStart b = BulletStartFor(s.n, Vec3(0));
        r.Add(NearV(b.origin, s.ox, s.oy, -s.oz) && b.slot == s.slot && NearV(b.aimOffset, s.ax, s.ay, 0),
              Fmt("bullet %g: origin, target slot, aim", s.n));
    }
}

// Slots 1 and 7 are passed over. Five deaths give 0, 2, 3, 4, 5; more than ten still give ten.
std::vector<int> ExpectedDeadSlots(int deaths) {
    const std::vector<int> all{0, 2, 3, 4, 5, 6, 8, 9, 10, 11};
    return {all.begin(), all.begin() + std::min<size_t>(deaths, all.size())};
}

void CheckRun(const Counts& c, int frames, double tol, CheckReport& r) {
    std::vector<int> expected = ExpectedDeadSlots(frames / kDeathEvery);
    std::string got;
    for (int s : c.deadSlots) got += std::to_string(s) + " ";
    r.Add(c.deadSlots == expected, "slots that die: " + got);
    if (frames != kFrames) return;  // the reference figures are for whole runs
    auto within = [&](const char* what, double value, double ref) {
        // The name becomes part of the format string, so it must not contain a percent sign. The
        // margin is relative: 5 % of 16146 is about 807 bullets.
        r.Add(std::abs(value - ref) <= tol * ref, Fmt((std::string(what) + ": %g (reference %g)").c_str(), value, ref));
    };
    within("bullets spawned", double(c.bulletsSpawned), 16146);
    within("hits on live limbs", double(c.hitsLive), 11352);
    within("hits on static geometry", double(c.hitsStatic), 1387);
    within("expiries", double(c.expiries), 2935);
    within("sphere results, summed", double(c.sphereResults), 52131);
    within("clear line of sight, frames", double(c.clearSightFrames), 1125);
    // Our rays pass through a collider that holds their origin (an aiming ray starts
    // inside the player), Bullet's report it at once: a bullet that lands inside a limb
    // in the 0.47 m a frame leaves untested flies on through ours. That costs our side
    // about 6 % of the hits on live limbs, and as many more bullets in flight.
    // Few in number, so a loose bound: which limbs a ragdoll shows a bullet is chaotic.
    r.Add(c.hitsRagdoll > 0 && c.hitsRagdoll < 600,
          Fmt("hits on ragdoll limbs: %g (reference 172)", double(c.hitsRagdoll)));
    r.Add(c.sphereMax <= 66 + 3 && c.sphereMax >= 60,
          Fmt("most sphere results in a frame: %g (reference 66)", c.sphereMax));
    // A death every 120 frames and a life of 600 leave 600 / 120 = 5 ragdolls.
    r.Add(c.ragdollsLeft == 5 && c.ragdollsLying >= 4,
          Fmt("ragdolls at the end: %g, lying %g (reference 5, 4 lying)", c.ragdollsLeft, c.ragdollsLying));
    r.Add(std::abs(c.ragdollMeanY - 0.302) < 0.15,
          Fmt("mean height of ragdoll limbs: %.3f (reference 0.302)", c.ragdollMeanY));
    r.Add(c.facingMeanDeg < 0.2 && c.facingMaxDeg < 2,
          Fmt("facing error: mean %.3f, most %.3f degrees (reference 0.06, 0.9)", c.facingMeanDeg, c.facingMaxDeg));
}

// Takes a copy, so sorting leaves the caller's samples in order; an empty set gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // For 1081 samples the median is rank ceil(540.5) = 541. The clamp below keeps p = 0, which
    // gives rank 0, on the first sample.
    size_t k = size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<size_t>(k, 1, v.size()) - 1];
}

double FacingErrorDeg(Quat rotation, Vec3 root, Vec3 player) {
    Vec3 f = rotation * Vec3(0, 0, 1);
    Vec3 to(player.x - root.x, 0, player.z - root.z);
    if (glm::dot(to, to) == 0) return 0;
    // Headings either side of the half turn differ by almost a full circle: 3.1 and -3.1 give 6.2,
    // which wraps to about -0.083, or 4.8 degrees.
    float a = std::atan2(f.x, f.z) - std::atan2(to.x, to.z);
    while (a > M_PI) a -= float(2 * M_PI);
    while (a < -M_PI) a += float(2 * M_PI);
    return std::abs(double(a)) * 180 / M_PI;
}

}  // namespace sf::busy
