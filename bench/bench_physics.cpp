// What a physics ray costs through our layer: 1000 rays of length 1.2 in a level of
// 400 static boxes, through PhysicsWorld::Raycast and through Bullet's own rayTest on
// the same world, in the same run. Goal: ours under 1.3x raw Bullet. Our ray adds
// the query-time sync (colliders whose transforms moved are re-posed first), the
// layer mask and exact shape tests; raw Bullet does its own convex ray test.
// Also: a whole frame of a busy level (falling bodies, walkers crossing triggers).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <random>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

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

// One frame (one physics step) of the 400-box level with 50 dynamic boxes falling and
// resting on a floor and 10 kinematic walkers going back and forth through triggers.
void BM_FrameWithBodies(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;  // current while it lives
    EnsurePhysics(engine);
    Scene& scene = engine.scene();
    auto box = [&](Vec3 p, Vec3 size) {
        GameObject* o = scene.CreateObject("Box");
        o->transform().SetPosition(p);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    };
    box({19, -1, 19}, {60, 1, 60});  // the floor
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) box({2.f * i, 0, 2.f * j}, {1, 1, 1});
    for (int k = 0; k < 50; ++k) {
        Vec3 p(2.f * (k % 10) + 1, 2 + 1.5f * float(k / 10), 1.f + 4 * float(k % 5));
        box(p, {0.6f, 0.6f, 0.6f})->AddComponent<Rigidbody>();
    }
    std::vector<Transform*> walkers;
    for (int k = 0; k < 10; ++k) {
        box({4.f * k + 1, 0.5f, 30}, {4, 2, 4})->GetComponent<BoxCollider>()->isTrigger = true;
        GameObject* w = box({4.f * k + 1, 0.5f, 26}, {0.8f, 1.8f, 0.8f});
        w->AddComponent<Rigidbody>()->isKinematic = true;
        walkers.push_back(&w->transform());
    }
    engine.Step(120);  // bodies come to rest
    int frame = 0;
    for (auto _ : state) {
        float dz = (frame++ / 120) % 2 ? -0.1f : 0.1f;
        for (Transform* w : walkers) w->Translate({0, 0, dz});
        engine.Step();
    }
}
BENCHMARK(BM_FrameWithBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
