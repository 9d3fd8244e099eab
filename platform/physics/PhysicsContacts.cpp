// Trigger and contact entries: after each step the world reads Bullet's contact
// manifolds, works out which collider pairs overlap now, and tells both sides of
// every pair that did not overlap after the previous step. Handlers run only once
// every entry of the step is known, so they may switch off or destroy anything.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.h"

namespace sf {

using bullet::ToGlm;

namespace {

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; }

// Closer than this counts as touching. Bullet's solver brings a falling body to rest
// just short of the floor rather than into it, so "overlapping" alone would miss
// landings.
constexpr float kTouchDistance = 0.01f;

}  // namespace

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int index) {
    if (ProxyKind(o->getUserIndex()) != ProxyKind::Body) return static_cast<Collider*>(o->getUserPointer());
    const btCollisionShape* shape = o->getCollisionShape();
    if (!shape->isCompound()) return static_cast<Collider*>(shape->getUserPointer());  // a one-part body
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
}

void PhysicsWorld::Impl::CollectTouches() {
    touches.clear();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0, k = m->getNumContacts(); j < k; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Compound children are told apart by the point's child index.
            Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            bool swapped = St(*a).id > St(*b).id;
            if (swapped) std::swap(a, b);
            touches.push_back({PairKey(St(*a).id, St(*b).id), a, b, &pt, swapped});
        }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
}

void PhysicsWorld::Impl::FindEntries() {
    nextOverlaps.clear();
    collisionCount = 0;
    deliveries.clear();
    for (size_t i = 0; i < touches.size();) {
        size_t end = i;
        float nearest = INFINITY;
        for (; end < touches.size() && touches[end].key == touches[i].key; ++end)
            nearest = std::min(nearest, touches[end].point->getDistance());
        const Touch& t = touches[i];
        bool was = std::binary_search(overlaps.begin(), overlaps.end(), Pair{t.key, nullptr, nullptr},
                                      [](const Pair& x, const Pair& y) { return x.key < y.key; });
        // Bullet keeps points a little apart too; a pair enters once it touches and
        // leaves only when Bullet drops its last point, so it never flickers.
        bool counts = was || nearest <= kTouchDistance;
        const ColliderState& a = St(*t.a);
        const ColliderState& b = St(*t.b);
        bool trigger = a.builtTrigger || b.builtTrigger;
        auto dynamic = [](const ColliderState& s) { return s.body && !St(*s.body).kinematic; };
        bool relevant = trigger ? (a.body || b.body) : (dynamic(a) || dynamic(b));
        if (counts && relevant) {
            nextOverlaps.push_back({t.key, t.a, t.b});
            if (!was) AddEntry(&touches[i], &touches[0] + end);
        }
        i = end;
    }
    overlaps.swap(nextOverlaps);
}

void PhysicsWorld::Impl::AddEntry(const Touch* first, const Touch* last) {
    Collider& a = *first->a;
    Collider& b = *first->b;
    if (St(a).builtTrigger || St(b).builtTrigger) {
        AddReceivers(a, b, -1);
        AddReceivers(b, a, -1);
        return;
    }
    int index = int(collisionCount);
    MakeCollision(NextCollision(), a, b, first, last);
    MakeCollision(NextCollision(), b, a, first, last);
    AddReceivers(a, b, index);
    AddReceivers(b, a, index + 1);
}

void PhysicsWorld::Impl::AddReceivers(Collider& self, Collider& other, int collision) {
    auto add = [&](GameObject& o) {
        for (auto& c : o.components())
            deliveries.push_back({c.get(), HandleOf(*c), &other, HandleOf(other), collision});
    };
    GameObject& own = self.gameObject();
    add(own);
    Rigidbody* rb = St(self).body;
    if (rb && &rb->gameObject() != &own) add(rb->gameObject());
}

namespace {

// The velocity of a collider's body at a world point: before the step for a dynamic
// body (what brought it here), the followed motion for a kinematic one.
Vec3 VelocityAt(const BodyState* s, Vec3 p) {
    if (!s || !s->body) return Vec3(0);
    Vec3 lin = s->kinematic ? ToGlm(s->body->getLinearVelocity()) : s->stepLinearVelocity;
    Vec3 ang = s->kinematic ? ToGlm(s->body->getAngularVelocity()) : s->stepAngularVelocity;
    return lin + glm::cross(ang, p - ToGlm(s->body->getCenterOfMassPosition()));
}

}  // namespace

Collision& PhysicsWorld::Impl::NextCollision() {
    // Records are reused with their contact lists, so a step with new contacts does not
    // allocate once the lists have grown.
    if (collisionCount == collisions.size()) collisions.emplace_back();
    Collision& c = collisions[collisionCount++];
    c.contacts.clear();
    return c;
}

void PhysicsWorld::Impl::MakeCollision(Collision& c, Collider& self, Collider& other, const Touch* first,
                                       const Touch* last) const {
    c.collider = &other;
    c.rigidbody = St(other).body;
    c.gameObject = &other.gameObject();
    c.transform = c.rigidbody ? &c.rigidbody->transform() : &other.transform();
    bool selfIsA = &self == first->a;
    for (const Touch* t = first; t != last; ++t) {
        const btManifoldPoint& pt = *t->point;
        // The manifold's first object is a unless swapped; its normal points from its
        // second object towards its first.
        bool selfFirst = selfIsA != t->swapped;
        Vec3 normal = ToGlm(pt.m_normalWorldOnB);
        ContactPoint cp;
        cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
        cp.normal = selfFirst ? normal : -normal;
        cp.separation = pt.getDistance();
        cp.thisCollider = &self;
        cp.otherCollider = &other;
        c.contacts.push_back(cp);
    }
    Vec3 at = c.contacts.front().point;
    const Rigidbody* mine = St(self).body;
    const Rigidbody* theirs = St(other).body;
    c.relativeVelocity =
        VelocityAt(theirs ? theirs->state_.get() : nullptr, at) - VelocityAt(mine ? mine->state_.get() : nullptr, at);
}

void PhysicsWorld::Impl::Deliver() {
    for (size_t i = 0; i < deliveries.size(); ++i) {
        Delivery& d = deliveries[i];
        if (!d.targetLife.alive() || !d.otherLife.alive()) continue;
        Component* target = d.target;
        Collider* other = d.other;
        if (d.collision < 0) {
            Engine::Guard(target, "OnTriggerEnter", [&] { target->OnTriggerEnter(*other); });
        } else {
            const Collision& c = collisions[d.collision];
            Engine::Guard(target, "OnCollisionEnter", [&] { target->OnCollisionEnter(c); });
        }
    }
    deliveries.clear();
    collisionCount = 0;
}

void PhysicsWorld::Impl::ForgetPairs(std::uint32_t id) {
    auto involves = [id](const Pair& p) { return std::uint32_t(p.key >> 32) == id || std::uint32_t(p.key) == id; };
    overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(), involves), overlaps.end());
}

}  // namespace sf
