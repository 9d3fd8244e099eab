#pragma once
// The physics service: owns the Bullet world, steps it at the engine's fixed step
// (1/60 s of game time) and, after each step, tells components about trigger entries
// (OnTriggerEnter) and contact entries (OnCollisionEnter). It also answers the
// game's queries: closest-hit rays and sphere overlaps.
//
// Getting one: sf::Physics() is the current engine's world. The app adds it when it
// builds the engine (EnsurePhysics(engine)); when nobody did (tests), the first
// collider or body to switch on, or the first query, creates it.
//
// Rules the game relies on (docs/ENGINE.md, "Physics"):
// - A ray takes any non-zero direction and returns the closest hit; it never hits a
//   collider that contains its origin, a trigger or a switched-off collider. The
//   default mask is every layer but 2.
// - Queries see transforms as they are at the moment of the query: static colliders
//   and kinematic bodies moved since the last query are re-posed first, and so are
//   dynamic bodies that game code moved.
// - Trigger entry: when a collider starts to overlap a trigger and at least one of the
//   two has a rigid body (kinematic counts). Contact entry: when two solid colliders
//   start to touch and at least one has a non-kinematic body. Each side is told, with
//   the other collider, on every component of its collider's object and, if that is a
//   different object, of its body's object. An entry happens once per overlap: the pair
//   must part (or a collider be switched off) before it can enter again.
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"

class btCollisionWorld;

namespace sf {

class Collider;
class Joint;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    // --- Queries.
    // The closest solid collider along the ray within maxDistance whose object's layer
    // is in layerMask. False (hit untouched) for a zero direction or no hit.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                 int layerMask = DefaultRaycastLayers);
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask = DefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                       int layerMask = DefaultRaycastLayers);
    // The solid colliders touching or inside the ball.
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask = AllLayers);
    // The same into `results` (cleared first), which keeps its capacity: no allocation
    // once it is large enough. Returns the count.
    int OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& results, int layerMask = AllLayers);

    // --- What is in the world (tests and tools).
    int colliderCount() const;
    int bodyCount() const;
    // The Bullet world itself, for benchmarks that compare against raw Bullet; the
    // game never reaches past this class.
    btCollisionWorld& bulletWorld();

    // --- Frame hooks.
    void FixedStep(float dt) override;
    // Draws interpolated bodies between their last two step poses.
    void AfterUpdate() override;

private:
    friend class Collider;
    friend class Joint;
    friend class Rigidbody;
    struct Impl;

    // Components join and leave from their enable and disable handlers.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(Joint& j);  // PhysicsJoints.cpp
    void RemoveJoint(Joint& j);
    // Brings the Bullet side up to date for a query or a body operation.
    void PrepareQuery();
    void PrepareBody(Rigidbody& rb);

    std::unique_ptr<Impl> impl_;
};

// The current engine's physics world, created on first use.
PhysicsWorld& Physics();
// The engine's physics world, added to it when absent.
PhysicsWorld& EnsurePhysics(Engine& engine);

}  // namespace sf
