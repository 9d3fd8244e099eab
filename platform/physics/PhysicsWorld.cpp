// [SECTION] The world and its accessor
// [SECTION] Joining and leaving
// [SECTION] Building bodies
// [SECTION] Following transforms
// [SECTION] Stepping and writing poses back
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sf {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// These two act as a one-entry cache for EnsurePhysics and count only as a pair. The world's
// destructor clears cachedWorld alone, which is enough to send the next call back to a full
// lookup, even for the same engine address.
PhysicsWorld* cachedWorld = nullptr;
const Engine* cachedEngine = nullptr;

// Bullet's default broadphase filter keeps a pair only if each side's mask accepts the other's
// group. Static and Kinematic leave each other out, so a kinematic body is not paired with static
// solids, while a StaticTrigger still meets Kinematic, Dynamic and BodyTrigger. Dynamic and
// BodyTrigger take the default and leave the choice to the other side.
int MaskOf(int g) {
    switch (g) {
        case group::Static: return group::Dynamic | group::BodyTrigger;
        case group::StaticTrigger: return group::Kinematic | group::Dynamic | group::BodyTrigger;
        case group::Kinematic: return group::StaticTrigger | group::Dynamic | group::BodyTrigger;
        default: return group::All;
    }
}

// Bullet's damping keeps (1 - d)^dt of the velocity over dt seconds; drag takes the
// velocity to v / (1 + drag x dt) each step. The two agree at the engine's fixed step.
float BulletDamping(float drag) {
    constexpr float step = 1.f / 60.f;
    if (drag <= 0) return 0;
    // With drag 1 the base is 1 + 1/60 = 1.01667, and 1.01667^-60 is about 0.371, so the damping
    // is about 0.629. Over one step Bullet then keeps 0.371^(1/60) = 0.9836 of the velocity, the
    // same as 1 / 1.01667.
    return std::clamp(1 - std::pow(1 + drag * step, -1 / step), 0.f, 1.f);
}

// Bit for bit: a copy of a matrix always matches it, and one memcmp is quicker than
// sixteen float comparisons in the scan that runs before queries.
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

// The object's pose (no scale) from its transform.
void ObjectPose(const Transform& t, Vec3& p, Quat& q) {
    p = t.position();
    q = t.rotation();
}

}  // namespace

// ============================================================================
// [SECTION] The world and its accessor
// ============================================================================

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders sleep and are re-boxed only when they move.
    world.setForceUpdateAllAabbs(false);
    // Room for a busy step's contacts up front, so the first ragdolls do not grow these.
    touches.reserve(512);
    overlaps.reserve(256);
    nextOverlaps.reserve(256);
    deliveries.reserve(256);
    boxStack.reserve(256);
    collisions.resize(64);
    for (Collision& c : collisions) c.contacts.reserve(4);  // a manifold holds at most four points
}

PhysicsWorld::Impl::~Impl() = default;

// Keeps a body from colliding with itself: its solid shape and its own triggers are separate
// Bullet objects that overlap by design. The user index says whether the user pointer is a
// Rigidbody or a Collider, so the index and pointer set in Place and MakeBody must stay in step.
bool PhysicsWorld::Impl::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    auto bodyOf = [](const btCollisionObject* o) -> const Rigidbody* {
        switch (ProxyKind(o->getUserIndex())) {
            case ProxyKind::Body: return static_cast<const Rigidbody*>(o->getUserPointer());
            case ProxyKind::BodyTrigger: return St(*static_cast<Collider*>(o->getUserPointer())).body;
            default: return nullptr;
        }
    };
    const Rigidbody* ba = bodyOf(a);
    // Static objects resolve to null, and the test on ba stops two of them from counting as parts
    // of one body.
    if (ba && ba == bodyOf(b)) return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world goes; any still here are cut loose.
    Impl& w = *impl_;
    // Joints refer to bodies, so they go before any body is taken out of the world.
    w.ForgetJoints();
    for (Rigidbody* rb : w.bodies)
        if (Impl::St(*rb).inWorld) w.world.removeRigidBody(Impl::St(*rb).body.get());
    // A collider's state owns its Bullet object and shape, so the object has to leave the world
    // before the state is freed. Solid parts of a body have no object here; their bodies were
    // taken out in the loop above.
    for (Collider* c : w.colliders) {
        if (auto& o = Impl::St(*c).object) w.world.removeCollisionObject(o.get());
        c->state_.reset();
    }
    for (Rigidbody* rb : w.bodies) rb->state_.reset();
    // Links are pooled, so one without a transform is merely idle. Clearing the watcher keeps
    // transforms that outlive the world from reporting moves to freed links.
    for (auto& link : w.links)
        if (link->transform) link->transform->SetWatcher(nullptr);
    if (cachedWorld == this) cachedWorld = nullptr;
}

Vec3 PhysicsWorld::gravity() const { return ToGlm(impl_->world.getGravity()); }

// Bullet's own setGravity passes the new value only to bodies that are awake, so the loop also
// reaches sleeping ones. Bodies with gravity switched off keep their zero, and a body not built
// yet reads the world's value in ApplyGravity.
void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->world.setGravity(ToBt(g));
    for (Rigidbody* rb : impl_->bodies) {
        BodyState& s = Impl::St(*rb);
        if (s.body && s.useGravity) s.body->setGravity(ToBt(g));
    }
}

int PhysicsWorld::colliderCount() const { return int(impl_->colliders.size()); }
int PhysicsWorld::bodyCount() const { return int(impl_->bodies.size()); }
btCollisionWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

// Creates the world on first use. Only the latest engine is remembered, so alternating between two
// engines repeats the system lookup on each switch.
PhysicsWorld& EnsurePhysics(Engine& engine) {
    if (cachedEngine == &engine && cachedWorld) return *cachedWorld;
    PhysicsWorld* w = engine.FindSystem<PhysicsWorld>();
    if (!w) w = &engine.AddSystem<PhysicsWorld>();
    cachedEngine = &engine;
    cachedWorld = w;
    return *w;
}

PhysicsWorld& Physics() { return EnsurePhysics(Engine::Get()); }

// ============================================================================
// [SECTION] Joining and leaving
// ============================================================================

void PhysicsWorld::AddCollider(Collider& c) {
    // A non-null state_ is what marks a component as joined, so joining twice does nothing.
    // RemoveCollider and both body functions use the same test.
    if (c.state_) return;
    Impl& w = *impl_;
    auto* s = new ColliderState;
    c.state_.reset(s);
    s->world = this;
    // The id comes from a rising counter and identifies the collider when its pairs are forgotten.
    // The index is its slot in the list and changes when other colliders leave.
    s->id = w.nextId++;
    s->index = int(w.colliders.size());
    w.colliders.push_back(&c);
    s->link = w.Attach(c.transform());
    s->link->colliders.push_back(&c);
    // Placed at the next flush, once every body switched on alongside it is known.
    w.pending.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.state_) return;
    Impl& w = *impl_;
    ColliderState& s = Impl::St(c);
    // Unplace runs while the state is still whole, because it needs the body, the kind and the
    // shape. A solid part's shape is handed to the retired list, since the Bullet body goes on
    // pointing at it until the next flush.
    w.Unplace(c);
    w.ForgetPending(c);
    w.ForgetPairs(s.id);
    // Removal by swapping in the last entry: taking A out of [A, B, C] gives [C, B], and C's index
    // becomes 0. When c is itself the last entry the assignments change nothing. List order is
    // therefore not join order after a removal.
    Collider* last = w.colliders.back();
    w.colliders[s.index] = last;
    Impl::St(*last).index = s.index;
    w.colliders.pop_back();
    // The collider leaves the link's list before Detach, because other components on the same
    // transform may keep the link in use.
    auto& mine = s.link->colliders;
    mine.erase(std::find(mine.begin(), mine.end(), &c));
    w.Detach(s.link);
    c.state_.reset();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.state_) return;
    Impl& w = *impl_;
    auto* s = new BodyState;
    rb.state_.reset(s);
    s->world = this;
    s->index = int(w.bodies.size());
    w.bodies.push_back(&rb);
    s->link = w.Attach(rb.transform());
    s->link->body = &rb;
    // Queued by hand instead of through MarkDirty, since a new body has to be built at the next
    // flush whatever its settings.
    s->dirty = true;
    w.dirtyBodies.push_back(&rb);
    w.orderDirty = true;
    // Colliders below now belong to this body, unless a nearer body holds them.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(false)) {
        // Colliders that are not attached are already waiting in pending and will find this body
        // when they are placed.
        if (!c->state_ || !Impl::St(*c).attached) continue;
        // A holder below rb in the hierarchy is nearer to the collider and keeps it. For example,
        // with a body on an arm holding the hand's collider, adding a body to the root leaves that
        // collider with the arm.
        Rigidbody* holder = Impl::St(*c).body;
        if (holder && holder != &rb && holder->transform().IsChildOf(&rb.transform())) continue;
        w.Replace(*c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (!rb.state_) return;
    Impl& w = *impl_;
    BodyState& s = Impl::St(rb);
    w.UnlinkJoints(rb);
    // A copy, because Replace erases each collider from s.colliders while the loop runs.
    std::vector<Collider*> parts = s.colliders;
    for (Collider* c : parts) w.Replace(*c);
    if (s.inWorld) w.world.removeRigidBody(s.body.get());
    // This has to follow the loop over the parts: replacing a solid part marks the body dirty and
    // puts it on this list again. A pointer left behind would be rebuilt by the next Flush after
    // its state is gone.
    w.dirtyBodies.erase(std::remove(w.dirtyBodies.begin(), w.dirtyBodies.end(), &rb), w.dirtyBodies.end());
    w.writeOrder.erase(std::remove(w.writeOrder.begin(), w.writeOrder.end(), &rb), w.writeOrder.end());
    Rigidbody* last = w.bodies.back();
    w.bodies[s.index] = last;
    Impl::St(*last).index = s.index;
    w.bodies.pop_back();
    w.orderDirty = true;
    s.link->body = nullptr;
    w.Detach(s.link);
    // Once state_ is null FindBody passes this body over, so at the next flush its former
    // colliders join a body further up or become static.
    rb.state_.reset();
}

// Walks from the collider's own object up through its parents, so the nearest joined body wins.
// Bodies whose state_ is null are skipped and the search goes on above them.
Rigidbody* PhysicsWorld::Impl::FindBody(Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state_) return rb;
    return nullptr;
}

// A transform has one watcher slot, so a body and the colliders on the same object share a single
// link, counted by users. Each Attach needs one matching Detach.
PhysicsLink* PhysicsWorld::Impl::Attach(Transform& t) {
    if (auto* link = static_cast<PhysicsLink*>(t.watcher())) {
        ++link->users;
        return link;
    }
    // Links are owned by the links list and recycled through freeLinks, so their addresses stay
    // valid while they sit in the moved and reparented lists.
    if (freeLinks.empty()) {
        links.push_back(std::make_unique<PhysicsLink>());
        freeLinks.push_back(links.back().get());
    }
    PhysicsLink* link = freeLinks.back();
    freeLinks.pop_back();
    link->transform = &t;
    link->users = 1;
    link->movedList = &moved;
    link->reparentedList = &reparented;
    t.SetWatcher(link);
    // A new watcher has not seen the pose yet.
    link->moved = false;
    link->TransformMoved();
    return link;
}

void PhysicsWorld::Impl::Detach(PhysicsLink* link) {
    if (--link->users > 0) return;
    link->transform->SetWatcher(nullptr);
    // An idle link must not stay in either list: SyncMoved would follow its null transform, and a
    // recycled link would report for the wrong object.
    if (link->moved) moved.erase(std::find(moved.begin(), moved.end(), link));
    if (link->reparented) reparented.erase(std::find(reparented.begin(), reparented.end(), link));
    link->moved = link->reparented = false;
    link->transform = nullptr;
    link->body = nullptr;
    link->colliders.clear();
    freeLinks.push_back(link);
}

// Builds the Bullet side of a collider that is not attached. A solid collider under a body becomes
// a part of that body's shape; the rest get a collision object of their own. The built and synced
// values are what Validate and SyncCollider later compare against to notice a change.
void PhysicsWorld::Impl::Place(Collider& c) {
    ColliderState& s = St(c);
    Rigidbody* rb = FindBody(c);
    s.builtScale = c.ShapeScale();
    s.builtKey = c.ShapeKey();
    s.builtTrigger = c.isTrigger;
    s.shape = c.MakeShape(s.builtScale);
    s.shape->setUserPointer(&c);
    s.synced = c.transform().localToWorldMatrix();
    s.syncedCenter = c.center;
    s.body = rb;
    s.attached = true;
    // Triggers are listed too, so that RemoveBody releases them along with the solid parts;
    // ComputeMassFrame leaves them out by their kind.
    if (rb) St(*rb).colliders.push_back(&c);
    if (rb && !c.isTrigger) {
        s.kind = ProxyKind::Body;  // a child of the body's compound shape
        MarkDirty(*rb);
        return;
    }
    s.kind = rb ? ProxyKind::BodyTrigger : c.isTrigger ? ProxyKind::StaticTrigger : ProxyKind::StaticSolid;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s.shape.get());
    o->setUserPointer(&c);
    o->setUserIndex(int(s.kind));
    // A body's trigger follows the body around, so it is kinematic and kept awake. Static objects
    // start asleep, which, with forced box updates turned off in the constructor, spares them from
    // being re-boxed at each step.
    int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setActivationState(rb ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    Vec3 p;
    Quat q;
    c.PoseFromTransform(p, q);
    o->setWorldTransform(ToBt(p, q));
    int g = rb ? group::BodyTrigger : c.isTrigger ? group::StaticTrigger : group::Static;
    world.addCollisionObject(o.get(), g, MaskOf(g));
    s.object = std::move(o);
}

void PhysicsWorld::Impl::Unplace(Collider& c) {
    ColliderState& s = St(c);
    if (!s.attached) return;
    if (s.object) {
        world.removeCollisionObject(s.object.get());
        s.object.reset();
    }
    if (s.body) {
        auto& parts = St(*s.body).colliders;
        parts.erase(std::remove(parts.begin(), parts.end(), &c), parts.end());
        if (s.kind == ProxyKind::Body) {
            // The live Bullet body still points at this shape. Retired shapes are freed at the end
            // of Flush, after the body has been rebuilt without them.
            retired.push_back(std::move(s.shape));
            MarkDirty(*s.body);
        }
        s.body = nullptr;
    }
    s.shape.reset();
    // A child of -1 means the collider has no place in a body's shape, and PoseChild stops on it.
    s.child = -1;
    s.attached = false;
}

void PhysicsWorld::Impl::Replace(Collider& c) {
    Unplace(c);
    // The search keeps a collider from being queued twice. A second Place would put it in its
    // body's part list again.
    if (std::find(pending.begin(), pending.end(), &c) == pending.end()) pending.push_back(&c);
}

void PhysicsWorld::Impl::ForgetPending(Collider& c) {
    pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
}

void PhysicsWorld::Impl::MarkDirty(Rigidbody& rb) {
    BodyState& s = St(rb);
    // The flag mirrors membership of dirtyBodies, so a body that loses five parts at once is still
    // rebuilt a single time.
    if (s.dirty) return;
    s.dirty = true;
    dirtyBodies.push_back(&rb);
}

// The order matters. Placing colliders can mark bodies dirty, so all of them are placed before any
// body is rebuilt, and the rebuild then sees the complete set of parts. Retired shapes go last,
// when the rebuilt bodies no longer point at them.
void PhysicsWorld::Impl::Flush() {
    for (size_t i = 0; i < pending.size(); ++i) Place(*pending[i]);
    pending.clear();
    for (size_t i = 0; i < dirtyBodies.size(); ++i) Rebuild(*dirtyBodies[i]);
    dirtyBodies.clear();
    retired.clear();
}

void PhysicsWorld::Impl::Validate() {
    // Authored changes, taken up once a step. Fields are plain members that game code
    // writes directly, so each collider's are compared; re-parenting is reported by the
    // transforms themselves.
    TakeReparenting();
    for (size_t i = 0; i < colliders.size(); ++i) {
        Collider& c = *colliders[i];
        ColliderState& s = St(c);
        // A collider that is not attached is already queued, and Place will read its current
        // fields.
        if (!s.attached) continue;
        if (c.isTrigger != s.builtTrigger || c.ShapeKey() != s.builtKey) Replace(c);
    }
    for (Rigidbody* rb : bodies) ApplySettings(*rb);
}

void PhysicsWorld::Impl::TakeReparenting() {
    // A collider whose ancestors changed may belong to another body now.
    for (PhysicsLink* link : reparented) {
        link->reparented = false;
        for (Collider* c : link->colliders)
            if (St(*c).attached) Replace(*c);
    }
    reparented.clear();
}

// ============================================================================
// [SECTION] Building bodies
// ============================================================================

void PhysicsWorld::Impl::ApplySettings(Rigidbody& rb) {
    // Compares the component's fields with the values last given to Bullet and passes on only the
    // differences. Kinds and masses need a full rebuild; the other settings change on the live
    // body.
    BodyState& s = St(rb);
    if (!s.body || s.dirty) return;  // the rebuild applies everything
    // The mass is clamped before comparing because s.mass holds the clamped value. Comparing the
    // raw field would make a body of mass 0 look changed, and rebuild it, at every step.
    if (rb.isKinematic != s.kinematic || std::max(rb.mass, kMinMass) != s.mass) {
        MarkDirty(rb);
        return;
    }
    bool interpolate = rb.interpolation == RigidbodyInterpolation::Interpolate;
    if (interpolate != s.interpolate) {
        // Both ends of the blend start at the current pose, so switching interpolation on does not
        // blend from an outdated one.
        s.interpolate = interpolate;
        s.previousPosition = s.currentPosition;
        s.previousRotation = s.currentRotation;
    }
    if (s.kinematic) return;
    if (rb.freezeRotation != s.freezeRotation) {
        s.freezeRotation = rb.freezeRotation;
        s.body->setAngularFactor(s.freezeRotation ? 0.f : 1.f);
        // A zero angular factor only blocks new turning impulses; spin the body already has would
        // carry on without this.
        if (s.freezeRotation) s.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (rb.useGravity != s.useGravity) {
        s.useGravity = rb.useGravity;
        ApplyGravity(rb);
    }
    if (rb.drag != s.drag || rb.angularDrag != s.angularDrag) {
        s.drag = rb.drag;
        s.angularDrag = rb.angularDrag;
        s.body->setDamping(BulletDamping(s.drag), BulletDamping(s.angularDrag));
    }
}

void PhysicsWorld::Impl::ApplyGravity(Rigidbody& rb) {
    BodyState& s = St(rb);
    // The flag stops Bullet from handing the world's gravity to this body when it is added or when
    // gravity changes. The body's own value must be set as well, because the flag does not alter
    // it.
    int flags = s.body->getFlags();
    if (s.useGravity) {
        s.body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        s.body->setGravity(world.getGravity());
    } else {
        s.body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        s.body->setGravity(btVector3(0, 0, 0));
    }
}

// Replaces the Bullet body with a fresh one made from the current parts and settings. The old body
// leaves its joints and the world before MakeBody destroys it; FixedStep calls LinkJoints again
// before stepping.
void PhysicsWorld::Impl::Rebuild(Rigidbody& rb) {
    BodyState& s = St(rb);
    s.dirty = false;
    bool kinematic = rb.isKinematic;
    float mass = std::max(rb.mass, kMinMass);
    // A dynamic body that stays dynamic keeps its motion; anything else starts still.
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    bool keepMotion = s.body && !s.kinematic && !kinematic;
    if (keepMotion) {
        lin = s.body->getLinearVelocity();
        ang = s.body->getAngularVelocity();
    }
    UnlinkJoints(rb);
    if (s.inWorld) world.removeRigidBody(s.body.get());
    s.inWorld = false;

    Vec3 pos;
    Quat rot;
    ObjectPose(rb.transform(), pos, rot);
    // An interpolated body's transform lags its physics pose: keep the physics pose
    // unless game code has moved the object.
    if (keepMotion && rb.transform().localToWorldMatrix() == s.written) {
        pos = s.currentPosition;
        rot = s.currentRotation;
    }
    // Bullet places a body by its centre of mass, while a Transform marks the object's origin. The
    // pose passed on is therefore pos + rot * center, and RecordStepPoses undoes the shift after
    // each step.
    MassFrame frame = ComputeMassFrame(rb, mass);
    // Bullet gets mass 0 for a kinematic body, while s.mass keeps the clamped authored mass so
    // that ApplySettings sees no difference.
    MakeBody(rb, frame, kinematic ? 0.f : mass, ToBt(pos + rot * frame.center, rot));
    s.kinematic = kinematic;
    s.mass = mass;
    AddToWorld(rb, !frame.parts.empty());
    if (!kinematic) {
        s.body->setLinearVelocity(lin);
        s.body->setAngularVelocity(ang);
        EnableSweptMotion(*s.body, frame.smallestExtent);
    }
    // With both ends equal, nothing is blended across the rebuild. The matrix is read from the
    // transform as it stands, so WriteBack does not take the rebuild for a move by game code.
    s.currentPosition = s.previousPosition = s.writtenPosition = pos;
    s.currentRotation = s.previousRotation = s.writtenRotation = rot;
    s.written = rb.transform().localToWorldMatrix();
    s.interpolate = rb.interpolation == RigidbodyInterpolation::Interpolate;
    orderDirty = true;
}

void PhysicsWorld::Impl::MakeBody(Rigidbody& rb, const MassFrame& frame, float mass, const btTransform& pose) {
    BodyState& s = St(rb);
    // One part that sits square on the body frame is the body's shape itself: Bullet
    // then pairs it with its cheap (and pooled) box and sphere algorithms instead of
    // compound ones.
    bool single = frame.parts.size() == 1 && std::abs(std::abs(frame.parts[0].rotation.w) - 1) < 1e-6f;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &placeholder;
    // The w of a rotation is the cosine of half its angle, so the test accepts turns of up to
    // about 0.16 degrees, and takes both signs because q and -q are the same rotation. No offset
    // is needed: the centre of mass of a single part is the part's own position.
    if (single) {
        ColliderState& cs = St(*frame.parts[0].collider);
        cs.child = 0;
        cs.synced = frame.parts[0].collider->transform().localToWorldMatrix();
        shape = cs.shape.get();
    } else if (!frame.parts.empty()) {
        compound = std::make_unique<btCompoundShape>(true, int(frame.parts.size()));
        for (size_t i = 0; i < frame.parts.size(); ++i) {
            const Part& p = frame.parts[i];
            ColliderState& cs = St(*p.collider);
            // Children are stored relative to the centre of mass, the origin of the Bullet body.
            // The index kept in cs.child is how PoseChild finds this child again.
            compound->addChildShape(ToBt(p.position - frame.center, p.rotation), cs.shape.get());
            cs.child = int(i);
            cs.synced = p.collider->transform().localToWorldMatrix();
        }
        shape = compound.get();
    }
    btVector3 inertia = mass > 0 ? ToBt(frame.inertia) : btVector3(0, 0, 0);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&rb);
    body->setUserIndex(int(ProxyKind::Body));
    body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms. Left
    // at its default, the second would make the first step look like a leap from the world origin.
    body->setInterpolationWorldTransform(pose);
    // The old body goes before the old compound it points at.
    s.body = std::move(body);
    s.compound = std::move(compound);
    s.centerOfMass = frame.center;
}

// Finds the centre of mass and inertia in the body's own frame, sharing the mass among the solid
// parts by volume as if all had one density. It also notes the smallest extent, which
// EnableSweptMotion uses.
PhysicsWorld::Impl::MassFrame PhysicsWorld::Impl::ComputeMassFrame(Rigidbody& rb, float mass) const {
    MassFrame f;
    Vec3 pos;
    Quat rot;
    ObjectPose(rb.transform(), pos, rot);
    Quat inv = glm::inverse(rot);
    float volume = 0;
    for (Collider* c : St(rb).colliders) {
        if (St(*c).kind != ProxyKind::Body) continue;
        Vec3 cp;
        Quat cq;
        c->PoseFromTransform(cp, cq);
        // The floor keeps the total above zero, since it is divided by below, even when a part is
        // flat.
        float v = std::max(c->VolumeLocal(St(*c).builtScale), 1e-9f);
        f.parts.push_back({c, inv * (cp - pos), glm::normalize(inv * cq), v});
        volume += v;
        Vec3 e = c->ExtentsLocal(St(*c).builtScale);
        f.smallestExtent = std::min({f.smallestExtent, e.x, e.y, e.z});
    }
    if (f.parts.empty()) {
        btVector3 inertia;
        placeholder.calculateLocalInertia(mass, inertia);
        f.inertia = ToGlm(inertia);
        return f;
    }
    // Volumes 1 and 3 at x = 0 and x = 4 put the centre at 4 * 3/4 = 3. With a mass of 8 the parts
    // then weigh 2 and 6.
    for (auto& p : f.parts) f.center += p.position * (p.volume / volume);
    // Each part's inertia about the centre of mass (parallel axes), summed; Bullet keeps
    // the diagonal only.
    glm::mat3 total(0.f);
    for (auto& p : f.parts) {
        float m = mass * p.volume / volume;
        btVector3 li;
        St(*p.collider).shape->calculateLocalInertia(m, li);
        glm::mat3 r = glm::mat3_cast(p.rotation);
        glm::mat3 local(0.f);
        local[0][0] = li.x();
        local[1][1] = li.y();
        local[2][2] = li.z();
        Vec3 d = p.position - f.center;
        // The first term turns the part's inertia into the body's axes and the second adds the
        // effect of its distance. In the example above, the part of mass 2 lies 3 from the centre
        // along x and adds 2 * 9 = 18 about y and z, and nothing about x.
        total += r * local * glm::transpose(r) + m * (glm::dot(d, d) * glm::mat3(1.f) - glm::outerProduct(d, d));
    }
    // Bullet reads an inertia of zero as an axis that cannot turn, so each axis is kept slightly
    // above it.
    f.inertia = glm::max(Vec3(total[0][0], total[1][1], total[2][2]), Vec3(1e-6f));
    return f;
}

void PhysicsWorld::Impl::AddToWorld(Rigidbody& rb, bool hasShape) {
    BodyState& s = St(rb);
    int g = s.kinematic ? group::Kinematic : group::Dynamic;
    if (s.kinematic) {
        // Both settings come before addRigidBody, which looks at the body's flags when it files
        // the body.
        s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        s.body->setActivationState(DISABLE_DEACTIVATION);
    }
    // A body with no solid collider still moves but meets nothing.
    world.addRigidBody(s.body.get(), hasShape ? g : 0, hasShape ? MaskOf(g) : 0);
    s.inWorld = true;
    // These copies record what Bullet was given and are the baseline for ApplySettings. They are
    // taken for kinematic bodies too, although the calls below are for dynamic ones.
    s.useGravity = rb.useGravity;
    s.freezeRotation = rb.freezeRotation;
    s.drag = rb.drag;
    s.angularDrag = rb.angularDrag;
    if (s.kinematic) return;
    // Follows addRigidBody because adding a body can itself set the world's gravity on it.
    ApplyGravity(rb);
    s.body->setAngularFactor(s.freezeRotation ? 0.f : 1.f);
    s.body->setDamping(BulletDamping(s.drag), BulletDamping(s.angularDrag));
}

void PhysicsWorld::Impl::EnableSweptMotion(btRigidBody& body, float smallestExtent) {
    // Fast small bodies (a thrown weapon) would pass through thin walls in one step.
    if (!std::isfinite(smallestExtent)) return;
    // Sweeping starts when a body travels further than its smallest extent in one step. At 0.1 and
    // 60 steps a second that is above 6 units a second, with a swept sphere of radius 0.08.
    body.setCcdMotionThreshold(smallestExtent);
    body.setCcdSweptSphereRadius(0.8f * smallestExtent);
}

// ============================================================================
// [SECTION] Following transforms
// ============================================================================

void PhysicsWorld::PrepareQuery() {
    Impl& w = *impl_;
    // Only what moved since the last query is looked at: the transforms of this world's
    // colliders and bodies report their own moves (and their ancestors').
    if (w.moved.empty() && w.pending.empty() && w.dirtyBodies.empty()) return;
    // Flushing first means new colliders and bodies already exist, at their present poses, when
    // SyncMoved goes through the list; those finish there with a matrix comparison.
    w.Flush();
    w.SyncMoved();
}

// Brings a single joined body up to date: builds it if needed, takes in changed fields, and adopts
// a pose set by game code. ApplySettings may ask for a rebuild, hence the second flush.
void PhysicsWorld::PrepareBody(Rigidbody& rb) {
    Impl& w = *impl_;
    w.Flush();
    w.ApplySettings(rb);
    if (Impl::St(rb).dirty) w.Flush();
    BodyState& s = Impl::St(rb);
    if (s.body && !s.kinematic && rb.transform().localToWorldMatrix() != s.written) w.Teleport(rb);
}

void PhysicsWorld::Impl::SyncMoved() {
    bool reshaped = false;
    for (size_t i = 0; i < moved.size(); ++i) {
        PhysicsLink& link = *moved[i];
        link.moved = false;
        // Read even when nothing here needs it: the transform tells again only after a read.
        const Mat4& m = link.transform->localToWorldMatrix();
        // The body goes before the colliders on the same transform, so a kinematic body already
        // has its new pose when its parts are looked at.
        if (link.body) SyncBody(*link.body, m);
        for (Collider* c : link.colliders) reshaped |= SyncCollider(*c, m);
    }
    moved.clear();
    if (reshaped) Flush();  // placed again from their transforms
}

void PhysicsWorld::Impl::SyncBody(Rigidbody& rb, const Mat4& m) {
    BodyState& s = St(rb);
    // WriteBack's own writes also count as moves. They match the matrix it stored, so they end
    // here instead of teleporting the body to where it already is.
    if (!s.body || m == s.written) return;
    if (!s.kinematic) {
        Teleport(rb);
        return;
    }
    // A kinematic body takes its new pose; the step turns the move into velocity.
    Vec3 p;
    Quat q;
    ObjectPose(rb.transform(), p, q);
    // The interpolation transform is left at the old pose on purpose, as Bullet measures the
    // velocity from it. Teleport sets both, so its jump adds no speed.
    s.body->setWorldTransform(ToBt(p + q * s.centerOfMass, q));
    if (s.inWorld) world.updateSingleAabb(s.body.get());
    s.written = m;
}

// Returns true when the change needs a Flush, because the collider was queued again or its body
// marked dirty. False means the new pose is already in place.
bool PhysicsWorld::Impl::SyncCollider(Collider& c, const Mat4& m) {
    ColliderState& s = St(c);
    if (!s.attached || SameBits(m, s.synced)) return false;
    // A dynamic body's solid parts move with it.
    if (s.kind == ProxyKind::Body && !St(*s.body).kinematic) return false;
    s.synced = m;
    // The tolerance absorbs rounding in a scale worked out through rotated parents, which would
    // otherwise rebuild shapes that merely turned.
    if (glm::any(glm::greaterThan(glm::abs(c.ShapeScale() - s.builtScale), Vec3(1e-5f)))) {
        Replace(c);  // resized by its scale
        return true;
    }
    if (s.kind == ProxyKind::Body) {
        // On the body's own object the part keeps its place in the body, which the
        // body's own sync has just moved: nothing to do unless its centre changed.
        if (&c.transform() == &s.body->transform() && c.center == s.syncedCenter) return false;
        if (!St(*s.body).compound) {
            // The body's shape is this part itself: rebuilt around its new place.
            MarkDirty(*s.body);
            return true;
        }
        PoseChild(c);
        return false;
    }
    Vec3 p;
    Quat q;
    c.PoseFromTransform(p, q);
    s.object->setWorldTransform(ToBt(p, q));
    // Static boxes are not refreshed by the step, so a moved object would still be found at its
    // old place without this.
    world.updateSingleAabb(s.object.get());
    return false;
}

// Moves a dynamic body to the pose game code gave its transform. Velocity is left alone and the
// body is woken. Setting the previous pose equal to the current one keeps interpolation from
// sliding it across the gap.
void PhysicsWorld::Impl::Teleport(Rigidbody& rb) {
    BodyState& s = St(rb);
    Vec3 p;
    Quat q;
    ObjectPose(rb.transform(), p, q);
    btTransform t = ToBt(p + q * s.centerOfMass, q);
    s.body->setWorldTransform(t);
    s.body->setInterpolationWorldTransform(t);
    s.body->activate(true);
    if (s.inWorld) world.updateSingleAabb(s.body.get());
    s.currentPosition = s.previousPosition = s.writtenPosition = p;
    s.currentRotation = s.previousRotation = s.writtenRotation = q;
    s.written = rb.transform().localToWorldMatrix();
}

void PhysicsWorld::Impl::PoseChild(Collider& c) {
    ColliderState& s = St(c);
    BodyState& b = St(*s.body);
    // The body may not be built yet, or the part may have no slot in it; the next rebuild places
    // it then. Callers must also have checked that the body has a compound.
    if (!b.body || s.child < 0) return;
    Vec3 pos, cp;
    Quat rot, cq;
    ObjectPose(s.body->transform(), pos, rot);
    c.PoseFromTransform(cp, cq);
    Quat inv = glm::inverse(rot);
    s.syncedCenter = c.center;
    // The centre of mass stays as it was at the last rebuild, so the offset must use that stored
    // value to agree with the other children.
    b.compound->updateChildTransform(s.child, ToBt(inv * (cp - pos) - b.centerOfMass, glm::normalize(inv * cq)));
    if (b.inWorld) world.updateSingleAabb(b.body.get());
}

// ============================================================================
// [SECTION] Stepping and writing poses back
// ============================================================================

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    // Validate only queues work and PrepareQuery carries it out, so joints and forces then find
    // finished bodies. Poses are recorded and written back before touches are collected and
    // delivered.
    w.Validate();
    PrepareQuery();
    w.LinkJoints();
    w.PushForces();
    // With zero substeps Bullet advances exactly once by dt and does no time keeping or
    // interpolation of its own.
    w.world.stepSimulation(dt, 0, dt);
    w.ProjectJoints();
    w.RecordStepPoses();
    w.WriteBack(false);
    w.CollectTouches();
    w.FindEntries();
    w.Deliver();
}

void PhysicsWorld::AfterUpdate() {
    Impl& w = *impl_;
    // Game code may have queued colliders or bodies since the last step; building them first gives
    // WriteBack current bodies and a correct order.
    w.Flush();
    w.WriteBack(true);
}

void PhysicsWorld::Impl::PushForces() {
    for (Rigidbody* rb : bodies) {
        BodyState& s = St(*rb);
        if (!s.body || s.kinematic) continue;
        if (s.pendingForce != Vec3(0)) s.body->applyCentralForce(ToBt(s.pendingForce));
        if (s.pendingTorque != Vec3(0)) s.body->applyTorque(ToBt(s.pendingTorque));
        // Cleared once applied, so a force acts for a single step. The velocities saved next are
        // those from before the solver runs, as forces take effect only inside the step.
        s.pendingForce = s.pendingTorque = Vec3(0);
        s.stepLinearVelocity = ToGlm(s.body->getLinearVelocity());
        s.stepAngularVelocity = ToGlm(s.body->getAngularVelocity());
    }
}

void PhysicsWorld::Impl::RecordStepPoses() {
    for (Rigidbody* rb : bodies) {
        BodyState& s = St(*rb);
        if (!s.body || s.kinematic) continue;
        const btTransform& t = s.body->getWorldTransform();
        Quat q = ToGlm(t.getRotation());
        s.previousPosition = s.currentPosition;
        s.previousRotation = s.currentRotation;
        // Goes from the centre of mass back to the object's origin. With the centre at (0, 1, 0),
        // no rotation and Bullet's position at (0, 5, 0), the object sits at (0, 4, 0).
        s.currentPosition = ToGlm(t.getOrigin()) - q * s.centerOfMass;
        s.currentRotation = q;
    }
}

// Lists built dynamic bodies with parents ahead of children. Writing a parent after its child
// would drag the child off the pose it had just been given.
void PhysicsWorld::Impl::RebuildWriteOrder() {
    writeOrder.clear();
    for (Rigidbody* rb : bodies) {
        BodyState& s = St(*rb);
        if (!s.body || s.kinematic) continue;
        s.depth = 0;
        for (const Transform* t = rb->transform().parent(); t; t = t->parent()) ++s.depth;
        writeOrder.push_back(rb);
    }
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](Rigidbody* a, Rigidbody* b) { return St(*a).depth < St(*b).depth; });
    orderDirty = false;
}

void PhysicsWorld::Impl::WriteBack(bool interpolate) {
    if (orderDirty) RebuildWriteOrder();
    // Game moves first: once writing starts, a parent's write moves its children too.
    for (Rigidbody* rb : writeOrder)
        if (rb->transform().localToWorldMatrix() != St(*rb).written) Teleport(*rb);
    // Alpha blends between the last two steps: from x = 2 to x = 4 at 0.25, the object is shown at
    // 2.5. Right after a step the current pose is written unblended.
    float alpha = interpolate ? Time().fixedAlpha : 0.f;
    for (Rigidbody* rb : writeOrder) {
        BodyState& s = St(*rb);
        Vec3 p = s.currentPosition;
        Quat q = s.currentRotation;
        if (interpolate && s.interpolate) {
            p = math::Lerp(s.previousPosition, s.currentPosition, alpha);
            q = math::Slerp(s.previousRotation, s.currentRotation, alpha);
        }
        Transform& t = rb->transform();
        // A resting body costs a few comparisons and no write. The matrix is checked as well
        // because a parent written earlier in this loop may have carried the child along while its
        // own target stayed the same.
        if (p == s.writtenPosition && q == s.writtenRotation && t.localToWorldMatrix() == s.written) continue;
        t.SetPositionAndRotation(p, q);
        // Read back instead of computed, since later checks for moves by game code compare it
        // exactly. An interpolated transform thus counts as unmoved even though it trails the
        // physics pose.
        s.written = t.localToWorldMatrix();
        s.writtenPosition = p;
        s.writtenRotation = q;
    }
}

}  // namespace sf
