// What a physics ray costs through our layer: 1000 rays of length 1.2 in a level of
// 400 static boxes, through PhysicsWorld::Raycast and through Bullet's own rayTest on
// the same world, in the same run. Goal: ours under 1.3x raw Bullet. Our ray adds
// the query-time sync (every static collider's transform is checked for moves), the
// layer mask and the exact shape tests; raw Bullet does its own convex ray test.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <random>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace sf;

struct Ray {
    Vec3 from, dir;
};
constexpr float kRayLength = 1.2f;
constexpr int kRays = 1000;

// A 20 x 20 grid of boxes of mixed heights, two units apart, and a fixed set of rays
// starting among them.
struct Level {
    Level() {
        Log::SetEcho(false);
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j) {
                GameObject* o = engine.scene().CreateObject("Box");
                o->transform().SetPosition({2.f * i, 0, 2.f * j});
                o->AddComponent<BoxCollider>()->size = {1, 1 + 0.5f * float((i * j) % 3), 1};
                boxes.push_back(o);
            }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> along(-1, 39), up(0, 1.5f), unit(-1, 1);
        while (rays.size() < kRays) {
            Vec3 d(unit(rng), unit(rng), unit(rng));
            if (glm::length(d) < 0.1f) continue;
            rays.push_back({{along(rng), up(rng), along(rng)}, glm::normalize(d)});
        }
        engine.Step();  // everything placed and the world stepped once
    }
    Engine engine;
    PhysicsWorld& physics = EnsurePhysics(engine);
    std::vector<GameObject*> boxes;
    std::vector<Ray> rays;
};

Level& TheLevel() {
    static Level level;
    return level;
}

int OurRays(Level& level) {
    int hits = 0;
    RaycastHit hit;
    for (const Ray& r : level.rays) hits += level.physics.Raycast(r.from, r.dir, hit, kRayLength);
    return hits;
}

int RawRays(Level& level) {
    int hits = 0;
    btCollisionWorld& world = level.physics.bulletWorld();
    for (const Ray& r : level.rays) {
        btVector3 from(r.from.x, r.from.y, r.from.z);
        Vec3 end = r.from + r.dir * kRayLength;
        btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        world.rayTest(from, to, cb);
        hits += cb.hasHit();
    }
    return hits;
}

void BM_RawBulletRays(benchmark::State& state) {
    Level& level = TheLevel();
    int hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = RawRays(level));
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_RawBulletRays)->Unit(benchmark::kMicrosecond);

void BM_PhysicsRaycast(benchmark::State& state) {
    Level& level = TheLevel();
    int hits = 0;
    for (auto _ : state) benchmark::DoNotOptimize(hits = OurRays(level));
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_PhysicsRaycast)->Unit(benchmark::kMicrosecond);

// Both in turns, timed alike: the overhead as one figure.
void BM_RaycastOverRawBullet(benchmark::State& state) {
    Level& level = TheLevel();
    using Clock = std::chrono::steady_clock;
    double raw = 0, ours = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(RawRays(level));
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(OurRays(level));
        auto t2 = Clock::now();
        raw += std::chrono::duration<double, std::micro>(t1 - t0).count();
        ours += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    double n = double(state.iterations());
    state.counters["raw_us_per_1000"] = raw / n;
    state.counters["ours_us_per_1000"] = ours / n;
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_RaycastOverRawBullet)->Unit(benchmark::kMillisecond);

// The worst case of the query-time sync: a box moves before every ray, so every ray
// finds a moved transform.
void BM_PhysicsRaycastAfterMove(benchmark::State& state) {
    Level& level = TheLevel();
    Transform& moved = level.boxes[0]->transform();
    RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        moved.SetPosition({0, float(i & 1), 0});
        const Ray& r = level.rays[i++ % kRays];
        benchmark::DoNotOptimize(level.physics.Raycast(r.from, r.dir, hit, kRayLength));
    }
    moved.SetPosition({0, 0, 0});
}
BENCHMARK(BM_PhysicsRaycastAfterMove)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
