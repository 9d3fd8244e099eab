// The busy level called straight on Bullet, with nothing of ours in between: the
// floor our engine layer is measured against. Poses are pushed once a frame before
// the step, so the queries of a frame see the limbs where the last frame left them.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/busy_level/BusySide.h"
#include "bench/busy_level/FrameProbe.h"

namespace sf::busy {

namespace {

// Bullet's broadphase needs both sides to accept a pair; these bits give the level's
// rule (walls meet ragdolls only, live limbs meet ragdolls only, ragdolls meet all).
constexpr int kWallBit = 1, kRagdollBit = 2, kLiveBit = 4;
// Kept in each Bullet object's user index. Live and ragdoll limbs share kLimb and are told apart
// by the kinematic flag, which changes at death while the index stays.
enum Kind : int { kWall = 0, kLimb = 1 };

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet takes the scalar part last, while Quat's own constructor takes it first: the identity is
// {1, 0, 0, 0} there and (0, 0, 0, 1) here.
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// One person, alive or as a ragdoll. Pins refer to the limbs' bodies, so they are declared after
// them and destroyed before them. Call RemovePerson before destroying one, as the world keeps raw
// pointers to both.
struct Person {
    int slot = 0;
    Vec3 root{0};
    Quat rotation{1, 0, 0, 0};
    int deathFrame = -1;  // -1 while alive
    int bornFrame = 0;
    std::array<std::unique_ptr<btRigidBody>, kLimbs> limbs;
    std::vector<std::unique_ptr<btPoint2PointConstraint>> pins;
};

struct Shot {
    Vec3 p, dir;
    int updates = 0;
};

// The living sit in slots_. At death the same Person, bodies included, moves to ragdolls_ and a
// new one takes its slot, so no slot is empty between frames.
class BareBulletSide final : public BusySide {
public:
    // BuildLevel must come before the people, because NewPerson uses the limb shapes it creates.
    BareBulletSide() {
        world_.setGravity(btVector3(0, kGravity, 0));
        sphere_.setCollisionShape(&sphereShape_);
        BuildLevel();
        for (int s = 0; s < kSlots; ++s) slots_[s] = NewPerson(s, FirstRoot(s), StartYaw(s));
        shots_.reserve(kBullets * 2);
        hits_.reserve(256);
    }

    // The people, walls and ground are declared after world_ and so die before it. They leave the
    // world here, or its destructor would walk over freed objects.
    ~BareBulletSide() override {
        for (auto& p : ragdolls_) RemovePerson(*p);
        for (auto& p : slots_) RemovePerson(*p);
        for (auto& o : walls_) world_.removeCollisionObject(o.get());
        world_.removeCollisionObject(ground_.get());
    }

    const char* Name() const override { return "bare Bullet"; }

    // The order matters. Deaths come before turning, so a victim falls in the pose last pushed to
    // Bullet. Shots fly before Spawn, so new ones first move in the next frame. Frame 1 fires the
    // full kBullets; later frames replace just the shots that hit or expired, which keeps the
    // number in flight constant.
    void RunFrame(int f) override {
        lastFrame_ = f;
        Vec3 player = PlayerAt(f);
        FreeExpired(f);
        if (f % kDeathEvery == 0) Kill(f, player);
        for (auto& p : slots_) p->rotation = TurnTowards(p->rotation, p->root, player);
        int removed = UpdateShots();
        Look(player);
        Spawn(f == 1 ? kBullets : removed, player);
        std::uint64_t t0 = Ticks();
        PushPoses();
        // Zero substeps makes Bullet advance once by exactly kDt, with no leftover time carried
        // over or interpolated.
        world_.stepSimulation(kDt, 0, kDt);
        Probe().step += Ticks() - t0;
    }

    // Call once, after the last frame: the sums are added into counts_, so a second call would
    // count them again.
    Counts Finish() override {
        double y = 0;
        int limbs = 0;
        for (auto& p : ragdolls_) {
            double py = 0;
            for (auto& b : p->limbs) py += b->getWorldTransform().getOrigin().y();
            y += py;
            limbs += kLimbs;
            // The comparison adds 1 or 0. Eleven limb heights that sum to 4.4 have a mean of 0.4,
            // which is under 0.5 and counts as lying.
            counts_.ragdollsLying += py / kLimbs < 0.5;
        }
        counts_.ragdollsLeft = int(ragdolls_.size());
        counts_.ragdollMeanY = limbs ? y / limbs : 0;
        Vec3 player = PlayerAt(lastFrame_);
        int turned = 0;
        for (auto& p : slots_) {
            if (p->bornFrame == lastFrame_) continue;  // not turned yet
            double e = FacingErrorDeg(p->rotation, p->root, player);
            counts_.facingMeanDeg += e;
            counts_.facingMaxDeg = std::max(counts_.facingMaxDeg, e);
            ++turned;
        }
        if (turned) counts_.facingMeanDeg /= turned;
        return counts_;
    }

private:
    // Boxes of equal size share one shape. The shapes stay on the heap while the vector grows and
    // when they move to wallShapes_, so the pointers given to the walls remain valid.
    void BuildLevel() {
        std::vector<std::pair<Vec3, std::unique_ptr<btBoxShape>>> shapes;
        for (int i = 0; i < kBoxes; ++i) {
            Box b = LevelBox(i);
            auto it = std::find_if(shapes.begin(), shapes.end(), [&](auto& s) { return s.first == b.size; });
            if (it == shapes.end()) {
                shapes.emplace_back(b.size, std::make_unique<btBoxShape>(Bt(b.size * 0.5f)));
                it = shapes.end() - 1;
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(it->second.get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.centre)));
            o->setUserIndex(kWall);
            world_.addCollisionObject(o.get(), kWallBit, kRagdollBit);
            walls_.push_back(std::move(o));
        }
        for (auto& s : shapes) wallShapes_.push_back(std::move(s.second));
        // The level's ground is an infinite plane, and the plane is what gives Bullet's
        // rays the reference counts: a wide box instead costs its rays less, but Bullet's
        // convex cast then misses about a fifth of the shots into the ground.
        ground_ = std::make_unique<btCollisionObject>();
        ground_->setCollisionShape(&groundShape_);
        ground_->setUserIndex(kWall);
        world_.addCollisionObject(ground_.get(), kWallBit, kRagdollBit);
        for (int i = 0; i < kLimbs; ++i) limbShapes_[i] = std::make_unique<btBoxShape>(Bt(Limbs()[i].size * 0.5f));
    }

    // The whole body turns rigidly about its root. With the root at (2, 0, 3) and a yaw of 90
    // degrees, a limb centred at (1, 0, 0) lands at (2, 0, 2).
    btTransform LimbPose(const Person& p, int i) const {
        return btTransform(Bt(p.rotation), Bt(p.root + p.rotation * Limbs()[i].centre));
    }

    std::unique_ptr<Person> NewPerson(int slot, Vec3 root, float yaw) {
        auto p = std::make_unique<Person>();
        p->slot = slot;
        p->root = root;
        p->rotation = YawRotation(yaw);
        for (int i = 0; i < kLimbs; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, limbShapes_[i].get());
            auto b = std::make_unique<btRigidBody>(info);
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A body moved by hand must stay awake, since Bullet skips sleeping bodies when it
            // works out kinematic velocities.
            b->setActivationState(DISABLE_DEACTIVATION);
            b->setWorldTransform(LimbPose(*p, i));
            // Bullet derives a kinematic body's velocity from the change between this transform
            // and the current one. Left at the origin, it would give a new limb a huge speed in
            // its first step.
            b->setInterpolationWorldTransform(b->getWorldTransform());
            b->setUserIndex(kLimb);
            world_.addRigidBody(b.get(), kLiveBit, kRagdollBit);
            p->limbs[i] = std::move(b);
        }
        return p;
    }

    // Joints leave before the bodies they connect. The objects themselves stay alive until the
    // caller drops the Person.
    void RemovePerson(Person& p) {
        for (auto& pin : p.pins) world_.removeConstraint(pin.get());
        for (auto& b : p.limbs) world_.removeRigidBody(b.get());
    }

    void FreeExpired(int f) {
        auto expired = [&](auto& p) { return f - p->deathFrame >= kRagdollLife; };
        // Ragdolls must leave the world before the erase below destroys them.
        for (auto& p : ragdolls_)
            if (expired(p)) RemovePerson(*p);
        ragdolls_.erase(std::remove_if(ragdolls_.begin(), ragdolls_.end(), expired), ragdolls_.end());
    }

    // Picks the living person nearest the player on the ground plane, by squared distance; a tie
    // goes to the lower slot.
    void Kill(int f, Vec3 player) {
        int victim = 0;
        float best = INFINITY;
        for (int s = 0; s < kSlots; ++s) {
            Vec3 r = slots_[s]->root;
            float d = (r.x - player.x) * (r.x - player.x) + (r.z - player.z) * (r.z - player.z);
            if (d < best) best = d, victim = s;
        }
        counts_.deadSlots.push_back(victim);
        std::unique_ptr<Person> dead = std::move(slots_[victim]);
        dead->deathFrame = f;
        MakeRagdoll(*dead, KickVelocity(dead->root, player));
        // The first people used numbers 0 to kSlots - 1 for their yaw, so the first replacement
        // gets kSlots, the next kSlots + 1.
        int generation = kSlots + deaths_++;
        slots_[victim] = NewPerson(victim, dead->root + ReplacementOffset(), StartYaw(generation));
        slots_[victim]->bornFrame = f;
        ragdolls_.push_back(std::move(dead));
    }

    void MakeRagdoll(Person& p, Vec3 kick) {
        for (int i = 0; i < kLimbs; ++i) {
            btRigidBody& b = *p.limbs[i];
            float mass = Limbs()[i].mass;
            // Bullet fixes the collision filter and assigns gravity when a body is added, so the
            // limb is taken out, made dynamic and added again.
            world_.removeRigidBody(&b);
            btVector3 inertia;
            b.getCollisionShape()->calculateLocalInertia(mass, inertia);
            b.setMassProps(mass, inertia);
            // Refreshes the world-space inertia, which still holds the values of the massless
            // body.
            b.updateInertiaTensor();
            b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // A plain setActivationState would be ignored on a body marked DISABLE_DEACTIVATION.
            // Forcing the state also lets the ragdoll fall asleep later.
            b.forceActivationState(ACTIVE_TAG);
            b.setDamping(0.1f, 0.1f);
            b.setFriction(1);
            b.setRestitution(0);
            // Clears the velocity Bullet derived while the limb was kinematic, so the kick alone
            // sets it moving.
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            world_.addRigidBody(&b, kRagdollBit, kWallBit | kRagdollBit | kLiveBit);
            // Scaling by mass gives each limb the same change of speed: a mass of 2 and a kick of
            // 3 make an impulse of 6, and 6 / 2 is 3 again.
            b.applyCentralImpulse(Bt(mass * kick));
        }
        for (const Pin& pin : Pins()) {
            btRigidBody& a = *p.limbs[pin.a];
            btRigidBody& b = *p.limbs[pin.b];
            // The bodies still stand where this root and rotation put them, so both local pivots
            // meet at one world point and the joint starts without strain.
            btVector3 world = Bt(p.root + p.rotation * pin.pivot);
            auto c = std::make_unique<btPoint2PointConstraint>(a, b, a.getWorldTransform().invXform(world),
                                                               b.getWorldTransform().invXform(world));
            // The flag turns off collisions between the two joined limbs, which would otherwise
            // push against their own pin.
            world_.addConstraint(c.get(), true);
            p.pins.push_back(std::move(c));
        }
    }

    // Moves each shot, then casts a ray ahead of its new position. Survivors are packed to the
    // front in order: if the second of four hits, the others fill places 0 to 2 and the result is
    // 1. A hit on the last update counts as a hit, not an expiry.
    int UpdateShots() {
        int removed = 0;
        size_t keep = 0;
        for (size_t i = 0; i < shots_.size(); ++i) {
            Shot& s = shots_[i];
            s.p += s.dir * (kBulletSpeed * kDt);
            ++s.updates;
            btVector3 from = Bt(s.p), to = Bt(s.p + s.dir * kBulletReach);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            // An object's own mask must accept the ray's group too. Walls and live limbs accept
            // just bit 2, so Bullet's default group 1 would pass through them (1 & 2 is 0), while
            // -1 has every bit set.
            cb.m_collisionFilterGroup = -1;
            cb.m_collisionFilterMask = -1;  // every layer but the ignored one, which holds nothing
            {
                QueryTimer timer;
                world_.rayTest(from, to, cb);
            }
            if (cb.hasHit()) {
                const btCollisionObject* o = cb.m_collisionObject;
                if (o->getUserIndex() == kWall)
                    ++counts_.hitsStatic;
                else if (o->isStaticOrKinematicObject())
                    ++counts_.hitsLive;
                else
                    ++counts_.hitsRagdoll;
                ++removed;
            } else if (s.updates >= kBulletLife) {
                ++counts_.expiries;
                ++removed;
            } else {
                shots_[keep++] = s;
            }
        }
        shots_.resize(keep);
        return removed;
    }

    // Gathers the limbs that touch the probe. Bullet calls back per contact point, so one limb may
    // arrive several times and is kept once, up to 256 limbs. The probe can be on either side of a
    // pair.
    struct Overlaps : btCollisionWorld::ContactResultCallback {
        Overlaps(std::vector<const btCollisionObject*>& out, const btCollisionObject* self) : found(out), probe(self) {
            m_collisionFilterGroup = -1;
            m_collisionFilterMask = kRagdollBit | kLiveBit;  // limbs only
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            const btCollisionObject* o =
                a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
            if (found.size() < 256 && std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
            return 0;
        }
        std::vector<const btCollisionObject*>& found;
        const btCollisionObject* probe;
    };

    // Finds the limb whose centre is nearest the player, then checks that nothing stands between
    // it and the eye. The sphere is never added to the world, so shots and ragdolls don't meet it.
    void Look(Vec3 player) {
        hits_.clear();
        sphere_.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(player)));
        {
            QueryTimer timer;
            Overlaps cb(hits_, &sphere_);
            world_.contactTest(&sphere_, cb);
        }
        counts_.sphereResults += long(hits_.size());
        counts_.sphereMax = std::max(counts_.sphereMax, int(hits_.size()));
        const btCollisionObject* target = nullptr;
        float best = INFINITY;
        for (const btCollisionObject* o : hits_) {
            Vec3 d = Glm(o->getWorldTransform().getOrigin()) - player;
            if (glm::dot(d, d) < best) best = glm::dot(d, d), target = o;
        }
        if (!target) return;
        btVector3 eye = Bt(player + Vec3(0, kEyeHeight, 0)), end = target->getWorldTransform().getOrigin();
        btCollisionWorld::ClosestRayResultCallback cb(eye, end);
        cb.m_collisionFilterGroup = -1;
        cb.m_collisionFilterMask = -1;
        {
            QueryTimer timer;
            world_.rayTest(eye, end, cb);
        }
        // The ray ends at the limb's centre, so the first thing hit is normally the target itself;
        // another limb or a wall in front means the sight is blocked.
        if (!cb.hasHit() || cb.m_collisionObject == target) ++counts_.clearSightFrames;
    }

    void Spawn(int count, Vec3 player) {
        for (int i = 0; i < count; ++i) {
            // The running total doubles as the bullet's number, so the same sequence of spawns
            // gives the same starts.
            BulletStart b = BulletStartFor(int(counts_.bulletsSpawned++), player);
            Vec3 aim = slots_[b.slot]->root + b.aimOffset;
            shots_.push_back({b.origin, glm::normalize(aim - b.origin), 0});
        }
    }

    // Living people only: the solver moves the ragdolls, and writing their poses would undo its
    // work.
    void PushPoses() {
        for (auto& p : slots_)
            for (int i = 0; i < kLimbs; ++i) p->limbs[i]->setWorldTransform(LimbPose(*p, i));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    // Holds pointers to the four members above, so they must be declared first and outlive it.
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btBoxShape>> wallShapes_;
    std::vector<std::unique_ptr<btCollisionObject>> walls_;
    btStaticPlaneShape groundShape_{btVector3(0, 1, 0), 0};
    std::unique_ptr<btCollisionObject> ground_;
    // Shared by all people, living and dead, so these must outlast slots_ and ragdolls_.
    std::array<std::unique_ptr<btBoxShape>, kLimbs> limbShapes_;
    btSphereShape sphereShape_{kSphereRadius};
    btCollisionObject sphere_;
    std::array<std::unique_ptr<Person>, kSlots> slots_;
    std::vector<std::unique_ptr<Person>> ragdolls_;
    std::vector<Shot> shots_;
    // Raw pointers, valid only within one Look, which clears them first; a limb may be freed in a
    // later frame.
    std::vector<const btCollisionObject*> hits_;
    int deaths_ = 0;
    int lastFrame_ = 0;
    Counts counts_;
};

}  // namespace

std::unique_ptr<BusySide> MakeBareBulletSide() { return std::make_unique<BareBulletSide>(); }

}  // namespace sf::busy
