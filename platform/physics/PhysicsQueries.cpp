// Rays and sphere overlaps. Bullet's broadphase picks the candidates; each solid
// collider among them is then tested exactly against its own shape in its own frame,
// which is what lets a ray skip a collider that contains its origin.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sf {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Wrapping the layer to 0..31 keeps the shift defined, and the unsigned mask brings in zeros from
// the top. With the mask ~(1 << 2), layer 2 gives 0 and layer 3 gives 1.
bool InMask(int mask, int layer) { return (unsigned(mask) >> unsigned(layer & 31)) & 1u; }

// Calls f(collider, shape frame) for every solid collider a broadphase proxy holds;
// trigger volumes are never seen by queries.
template <class F>
void ForEachSolid(const btBroadphaseProxy* proxy, F&& f) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (ProxyKind(o->getUserIndex())) {
        // A static solid's user pointer is its collider, so the object's own transform is already
        // the shape's frame.
        case ProxyKind::StaticSolid: f(*static_cast<Collider*>(o->getUserPointer()), o->getWorldTransform()); break;
        case ProxyKind::Body: {
            const btCollisionShape* shape = o->getCollisionShape();
            if (!shape->isCompound()) {
                // A one-part body's shape is its collider's; the placeholder has none.
                if (auto* c = static_cast<Collider*>(shape->getUserPointer())) f(*c, o->getWorldTransform());
                break;
            }
            // Child transforms are relative to the body, so each is multiplied onto the body's
            // world transform. The children's user pointers are used unchecked: every child must
            // carry a live collider.
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i)
                f(*static_cast<Collider*>(compound->getChildShape(i)->getUserPointer()),
                  o->getWorldTransform() * compound->getChildTransform(i));
            break;
        }
        default: break;
    }
}

}  // namespace

// The closest hit (or every hit) of one ray.
struct PhysicsWorld::Impl::RayQuery : btBroadphaseRayCallback {
    // `best` starts at the full reach, so the first hit is held to the same limit as the later
    // ones.
    RayQuery(Vec3 o, Vec3 d, float reach, int layerMask, std::vector<RaycastHit>* everyHit)
            : origin(o), dir(d), best(reach), mask(layerMask), all(everyHit) {
        // Set up as Bullet's own ray test does it.
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge finite inverse instead of a division by zero; the signs
            // tell Bullet's box test which side of a box the ray meets first on that axis.
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has length 1, so this is a distance. It is not shortened after a hit; Test
        // turns down what lies behind the best one.
        m_lambda_max = reach;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachSolid(proxy, [this](Collider& c, const btTransform& frame) { Test(c, frame); });
        // Candidates do not come in order of distance, so a hit must not end the walk.
        return true;
    }

    void Test(Collider& c, const btTransform& frame) {
        if (!InMask(mask, c.gameObject().layer)) return;
        Vec3 localOrigin = ToGlm(frame.invXform(ToBt(origin)));
        // The basis is a pure rotation, so its transpose is its inverse. The direction keeps its
        // length, which makes the local t a world distance too.
        Vec3 localDir = ToGlm(frame.getBasis().transpose() * ToBt(dir));
        float t;
        Vec3 n;
        // The result is stored below without comparing distances, so RaycastLocal itself must
        // refuse anything beyond `best`. Scale is passed separately because the frame has none.
        if (!c.RaycastLocal(St(c).builtScale, localOrigin, localDir, best, t, n)) return;
        Vec3 normal = ToGlm(frame.getBasis() * ToBt(n));
        // When gathering every hit, `best` stays at the full reach so that no hit hides another,
        // and `hit` stays null.
        if (all) {
            all->push_back(MakeHit(c, t, normal));
            return;
        }
        best = t;
        hit = &c;
        hitNormal = normal;
    }

    RaycastHit MakeHit(Collider& c, float t, Vec3 normal) const {
        RaycastHit h;
        h.point = origin + dir * t;
        h.normal = normal;
        h.distance = t;
        h.collider = &c;
        h.rigidbody = St(c).body;
        // A collider with a body reports the body's transform, even when it sits on a different
        // object.
        h.transform = h.rigidbody ? &h.rigidbody->transform() : &c.transform();
        return h;
    }

    Vec3 origin, dir;
    float best;
    int mask;
    std::vector<RaycastHit>* all;
    Collider* hit = nullptr;
    Vec3 hitNormal{0, 0, 0};
};

// The solid colliders a ball touches.
struct PhysicsWorld::Impl::SphereQuery : btBroadphaseAabbCallback {
    SphereQuery(Vec3 c, float r, int layerMask, std::vector<Collider*>& out)
            : centre(c), radius2(r * r), mask(layerMask), results(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachSolid(proxy, [this](Collider& c, const btTransform& frame) {
            if (!InMask(mask, c.gameObject().layer)) return;
            Vec3 local = ToGlm(frame.invXform(ToBt(centre)));
            Vec3 nearest = c.ClosestPointLocal(St(c).builtScale, local);
            // The broadphase only matched the ball's bounding box, so corners are weeded out here:
            // with radius 1, a gap of (0.9, 0.9, 0) gives 1.62 and fails. A gap equal to the
            // radius counts as touching.
            Vec3 gap = nearest - local;
            if (glm::dot(gap, gap) <= radius2) results.push_back(&c);
        });
        return true;
    }

    Vec3 centre;
    float radius2;
    int mask;
    std::vector<Collider*>& results;
};

// The traversal stack is shared by all box queries, so a callback must not start another one.
void PhysicsWorld::Impl::BoxTest(Vec3 lo, Vec3 hi, btBroadphaseAabbCallback& callback) {
    // Bullet's own aabbTest builds a new traversal stack on every call; this walk keeps
    // one, so a query a frame allocates nothing.
    struct Leaves : btDbvt::ICollide {
        explicit Leaves(btBroadphaseAabbCallback& c) : callback(c) {}
        void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
        btBroadphaseAabbCallback& callback;
    } leaves(callback);
    btDbvtVolume box = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    // The broadphase keeps two trees, and a proxy is in one of them at a time, so walking both
    // reports none twice.
    for (btDbvt& set : broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, box, boxStack, leaves);
}

float PhysicsWorld::Impl::Reach(Vec3 origin, float maxDistance) const {
    // An endless ray ends where the world's contents end.
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Taking the larger distance per axis gives the farthest corner, wherever the origin is. From
    // (0,0,0) with bounds (-3,0,0) to (1,4,0) this is (3,4,0), so the reach is 5 + 1 = 6.
    Vec3 far = glm::max(glm::abs(origin - ToGlm(lo)), glm::abs(origin - ToGlm(hi)));
    return glm::length(far) + 1;
}

bool PhysicsWorld::Impl::CastRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit* hit,
                                 std::vector<RaycastHit>* all) {
    float len = glm::length(direction);
    // Written as negations so that NaN fails as well; `hit` is left untouched.
    if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0)) return false;
    // Normalising makes maxDistance count in world units: direction (0,0,5) with maxDistance 10
    // reaches 10, not 50.
    Vec3 dir = direction / len;
    float reach = Reach(origin, maxDistance);
    RayQuery q(origin, dir, reach, layerMask, all);
    broadphase.rayTest(ToBt(origin), ToBt(origin + dir * reach), q);
    if (!q.hit) return false;
    if (hit) *hit = q.MakeHit(*q.hit, q.best, q.hitNormal);
    return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    // This must come before the cast, which reads the Bullet transforms and built scales as they
    // stand.
    PrepareQuery();
    return impl_->CastRay(origin, direction, maxDistance, layerMask, &hit, nullptr);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    PrepareQuery();
    return impl_->CastRay(origin, direction, maxDistance, layerMask, nullptr, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    PrepareQuery();
    std::vector<RaycastHit> hits;
    impl_->CastRay(origin, direction, maxDistance, layerMask, nullptr, &hits);
    // Hits arrive in tree order; those at equal distance end up in no particular order.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, int layerMask) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out, layerMask);
    return out;
}

int PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& results, int layerMask) {
    // Cleared before the radius check, so a refused query leaves no old results behind.
    results.clear();
    // Refuses negative and NaN radii; zero passes and tests a single point.
    if (!(radius >= 0)) return 0;
    PrepareQuery();
    Impl::SphereQuery q(centre, radius, layerMask, results);
    impl_->BoxTest(centre - Vec3(radius), centre + Vec3(radius), q);
    return int(results.size());
}

}  // namespace sf
