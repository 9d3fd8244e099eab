#pragma once
// The inside of PhysicsWorld: the Bullet world and the bookkeeping that ties it to
// the scene. Internal to the physics files; PhysicsWorld.cpp (joining, leaving,
// following transforms, stepping), PhysicsQueries.cpp, PhysicsContacts.cpp and
// PhysicsJoints.cpp share it.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BodyState.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sf {

// Broadphase groups. Pairs that can never matter are never made: static against
// static, kinematic against static solids and against other kinematic bodies. Bullet's
// own groups would also drop kinematic bodies against static triggers, which must
// enter.
namespace group {
constexpr int Static = 1;
constexpr int StaticTrigger = 2;
constexpr int Kinematic = 4;
constexpr int Dynamic = 8;
constexpr int BodyTrigger = 16;
constexpr int All = Static | StaticTrigger | Kinematic | Dynamic | BodyTrigger;
}  // namespace group

// The physics side of one transform: the body and colliders on its object that are in
// a world. The transform tells it when it moves (or an ancestor does), and it puts
// itself once on the world's list of moved links, which the next sync empties.
struct PhysicsLink final : TransformWatcher {
    Transform* transform = nullptr;
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders;
    int users = 0;
    bool moved = false;
    bool reparented = false;
    std::vector<PhysicsLink*>* movedList = nullptr;
    std::vector<PhysicsLink*>* reparentedList = nullptr;
    void TransformMoved() override {
        if (moved) return;
        moved = true;
        movedList->push_back(this);
    }
    void TransformReparented() override {
        if (reparented) return;
        reparented = true;
        reparentedList->push_back(this);
    }
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // A trigger carried by a body must not enter that body's own solid parts.
    // (Which kinds of object meet at all is settled earlier, by the broadphase groups.)
    class Dispatcher : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };

    // A pair of colliders overlapping after the last step.
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };
    // A contact point seen in this step's manifolds, with the pair it belongs to.
    struct Touch {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        const btManifoldPoint* point;
        bool swapped;  // the manifold's first object is b's
    };
    // A handler to call once every entry of the step is known.
    struct Delivery {
        Component* target;
        LifeHandle targetLife;
        Collider* other;
        LifeHandle otherLife;
        int collision;  // index into collisions, or -1 for a trigger entry
    };
    // --- Joining and leaving (PhysicsWorld.cpp).
    static ColliderState& St(Collider& c) { return *c.state_.get(); }
    static BodyState& St(Rigidbody& rb) { return *rb.state_.get(); }
    Rigidbody* FindBody(Collider& c) const;
    PhysicsLink* Attach(Transform& t);
    void Detach(PhysicsLink* link);
    void Place(Collider& c);
    void Unplace(Collider& c);
    void Replace(Collider& c);  // unplaced now, placed again at the next flush
    void ForgetPending(Collider& c);
    void MarkDirty(Rigidbody& rb);
    void Flush();
    void Validate();

    // --- Building bodies (PhysicsWorld.cpp).
    static constexpr float kMinMass = 1e-4f;
    // A body's solid parts in its object's frame, and its mass distribution.
    struct Part {
        Collider* collider;
        Vec3 position;
        Quat rotation;
        float volume;
    };
    struct MassFrame {
        std::vector<Part> parts;
        Vec3 center{0, 0, 0};
        Vec3 inertia{0, 0, 0};
        float smallestExtent = INFINITY;
    };
    MassFrame ComputeMassFrame(Rigidbody& rb, float mass) const;
    void Rebuild(Rigidbody& rb);
    // A new Bullet body of `mass` (0: kinematic) from the frame's parts, at `pose`.
    void MakeBody(Rigidbody& rb, const MassFrame& frame, float mass, const btTransform& pose);
    void ApplySettings(Rigidbody& rb);
    void ApplyGravity(Rigidbody& rb);
    void AddToWorld(Rigidbody& rb, bool hasShape);
    static void EnableSweptMotion(btRigidBody& body, float smallestExtent);

    // --- Following transforms and writing poses back (PhysicsWorld.cpp).
    void SyncMoved();
    void SyncBody(Rigidbody& rb, const Mat4& m);
    bool SyncCollider(Collider& c, const Mat4& m);  // true when it must be placed again
    void TakeReparenting();
    void Teleport(Rigidbody& rb);
    void PoseChild(Collider& c);
    void WriteBack(bool interpolate);
    void RebuildWriteOrder();
    void RecordStepPoses();
    void PushForces();

    // --- Queries (PhysicsQueries.cpp).
    struct RayQuery;
    struct SphereQuery;
    float Reach(Vec3 origin, float maxDistance) const;
    void BoxTest(Vec3 lo, Vec3 hi, btBroadphaseAabbCallback& callback);
    // The closest hit into `hit`, or every hit into `all` (the return value then
    // says nothing).
    bool CastRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit,
                 std::vector<RaycastHit>* all);

    // --- Trigger and contact entries (PhysicsContacts.cpp).
    static Collider* ColliderOf(const btCollisionObject* o, int index);
    void CollectTouches();
    void FindEntries();
    void AddEntry(const Touch* first, const Touch* last);
    void AddReceivers(Collider& self, Collider& other, int collision);
    Collision& NextCollision();
    void MakeCollision(Collision& c, Collider& self, Collider& other, const Touch* first, const Touch* last) const;
    void Deliver();
    void ForgetPairs(std::uint32_t id);

    // --- Joints (PhysicsJoints.cpp). A body's Bullet links go before its Bullet body
    // is rebuilt or removed; they are made again before the next step.
    void UnlinkJoints(Rigidbody& rb);
    void Unlink(Joint& j);
    void LinkJoints();
    void Link(Joint& j);
    void ProjectJoints();  // after a step
    void ForgetJoints();

    // --- Bullet.
    // Bullet's default pools hold 4096 contact manifolds and algorithms (4.4 MB, all
    // touched up front); a busy level of ours has a few hundred pairs at most.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    mutable btSphereShape placeholder{0.5f};  // the shape of a body with no solid collider
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btNodeStack boxStack;  // kept between box queries

    // --- The scene's side.
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> pending;       // switched on, waiting to be placed
    std::vector<Rigidbody*> dirtyBodies;  // shape or mass to rebuild
    // Shapes of colliders that left a body whose compound still points at them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    // Links, pooled so that objects coming and going do not allocate.
    std::vector<std::unique_ptr<PhysicsLink>> links;
    std::vector<PhysicsLink*> freeLinks;
    std::vector<PhysicsLink*> moved;       // since the last sync
    std::vector<PhysicsLink*> reparented;  // since the last step
    std::vector<Rigidbody*> writeOrder;    // dynamic bodies, parents first
    bool orderDirty = true;
    std::uint32_t nextId = 1;

    // --- Entries.
    std::vector<Pair> overlaps;  // sorted by key
    std::vector<Pair> nextOverlaps;
    std::vector<Touch> touches;
    std::vector<Delivery> deliveries;
    std::vector<Collision> collisions;  // the first collisionCount are this step's
    size_t collisionCount = 0;
    std::vector<Component*> receivers;

    // --- Joints.
    std::vector<Joint*> joints;  // switched on
    bool jointsDirty = false;    // some joint may be unlinked and linkable
};

}  // namespace sf
