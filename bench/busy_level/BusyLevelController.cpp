/*
 * Runs the busy level on the engine's own components: people in numbered slots, ragdolls that
 * expire, shots that are replaced as they end, and the tallies of it all. Update places the
 * player, frees old ragdolls and kills the nearest person; LateUpdate queries the surroundings and
 * spawns shots. Between the two, CountHit and CountExpiry raise removedThisFrame_, which decides
 * how many shots are spawned. Setup must come first and AddPerson must have filled every slot,
 * since the frame code uses both unchecked.
 */
#include "bench/busy_level/BusyLevelController.h"

#include <algorithm>

#include "bench/busy_level/BusyPerson.h"
#include "bench/busy_level/BusyShot.h"
#include "bench/busy_level/FrameProbe.h"
#include "platform/Engine.h"
#include "platform/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sf::busy {

SF_REGISTER_COMPONENT(BusyLevelController)

void BusyLevelController::Setup(const Template& person, const Template& shot, PhysicsWorld& physics) {
    // Kept as plain pointers, so the templates and the physics world must outlive their use here.
    person_ = &person;
    shot_ = &shot;
    physics_ = &physics;
    overlaps_.reserve(256);
    ragdolls_.reserve(16);
    counts_.deadSlots.reserve(16);
}

// p.slot must already be set; whoever held the slot is replaced.
void BusyLevelController::AddPerson(BusyPerson& p) { slots_[p.slot] = &p; }

void BusyLevelController::Update() {
    int f = int(Time().frameCount);
    player_ = PlayerAt(f);
    // Must be cleared before the frame's first report, or that shot would not be replaced.
    removedThisFrame_ = 0;
    FreeExpired(f);
    if (f % kDeathEvery == 0) Kill(f);
}

void BusyLevelController::LateUpdate() {
    Look();
    Spawn(Time().frameCount == 1 ? kBullets : removedThisFrame_);
}

void BusyLevelController::CountHit(HitKind kind) {
    switch (kind) {
        case HitKind::Live: ++counts_.hitsLive; break;
        case HitKind::Ragdoll: ++counts_.hitsRagdoll; break;
        case HitKind::Static: ++counts_.hitsStatic; break;
    }
    // Each report stands for one shot gone, so a shot may report only once, as a hit or as an
    // expiry.
    ++removedThisFrame_;
}

void BusyLevelController::CountExpiry() {
    ++counts_.expiries;
    ++removedThisFrame_;
}

void BusyLevelController::FreeExpired(int frame) {
    for (auto& r : ragdolls_)
        if (frame - r->deathFrame >= kRagdollLife) {
            Destroy(&r->gameObject());
            r = nullptr;
        }
    // Drops the references cleared above, and with them any that had already become empty.
    std::erase_if(ragdolls_, [](const Ref<BusyPerson>& r) { return !r; });
}

void BusyLevelController::Kill(int frame) {
    int victim = 0;
    float best = INFINITY;
    for (int s = 0; s < kSlots; ++s) {
        Vec3 r = slots_[s]->transform().position();
        float d = (r.x - player_.x) * (r.x - player_.x) + (r.z - player_.z) * (r.z - player_.z);
        if (d < best) best = d, victim = s;
    }
    counts_.deadSlots.push_back(victim);
    BusyPerson& dead = *slots_[victim];
    // Read before Die, because both the kick and the replacement's place depend on where the
    // person stood.
    Vec3 root = dead.transform().position();
    dead.Die(frame, KickVelocity(root, player_));
    ragdolls_.push_back(&dead);
    int generation = kSlots + deaths_++;
    GameObject* o = Instantiate(*person_, root + ReplacementOffset(), YawRotation(StartYaw(generation)));
    auto& p = o->RequireComponent<BusyPerson>();
    // Set before AddPerson, which uses slot as its index.
    p.slot = victim;
    p.generation = generation;
    p.bornFrame = frame;
    AddPerson(p);
}

void BusyLevelController::Look() {
    {
        QueryTimer timer;
        physics_->OverlapSphere(player_, kSphereRadius, overlaps_, kLimbMask);
    }
    counts_.sphereResults += long(overlaps_.size());
    counts_.sphereMax = std::max(counts_.sphereMax, int(overlaps_.size()));
    Collider* target = nullptr;
    float best = INFINITY;
    for (Collider* c : overlaps_) {
        Vec3 d = c->transform().position() - player_;
        if (glm::dot(d, d) < best) best = glm::dot(d, d), target = c;
    }
    if (!target) return;
    Vec3 eye = player_ + Vec3(0, kEyeHeight, 0);
    Vec3 toTarget = target->transform().position() - eye;
    RaycastHit hit;
    bool blocked;
    {
        QueryTimer timer;
        // The ray stops at the target's distance, and hitting the target itself doesn't count as
        // blocked.
        blocked = physics_->Raycast(eye, toTarget, hit, glm::length(toTarget), kRayMask) && hit.collider != target;
    }
    if (!blocked) ++counts_.clearSightFrames;
}

void BusyLevelController::Spawn(int count) {
    for (int i = 0; i < count; ++i) {
        BulletStart b = BulletStartFor(int(counts_.bulletsSpawned++), player_);
        Vec3 aim = slots_[b.slot]->transform().position() + b.aimOffset;
        GameObject* o = Instantiate(*shot_, b.origin, Quat(1, 0, 0, 0));
        o->RequireComponent<BusyShot>().Launch(*this, glm::normalize(aim - b.origin));
    }
}

Counts BusyLevelController::Finish() const {
    // Works on a copy, so calling it again doesn't add to the running tallies.
    Counts c = counts_;
    double y = 0;
    for (auto& r : ragdolls_) {
        float h = r->MeanLimbHeight();
        y += h;
        c.ragdollsLying += h < 0.5f;
    }
    c.ragdollsLeft = int(ragdolls_.size());
    // With no ragdolls left the mean is 0 rather than 0 / 0.
    c.ragdollMeanY = ragdolls_.empty() ? 0 : y / double(ragdolls_.size());
    int turned = 0;
    for (auto& s : slots_) {
        if (s->bornFrame == int(Time().frameCount)) continue;  // not turned yet
        double e = FacingErrorDeg(s->transform().rotation(), s->transform().position(), player_);
        c.facingMeanDeg += e;
        c.facingMaxDeg = std::max(c.facingMaxDeg, e);
        ++turned;
    }
    if (turned) c.facingMeanDeg /= turned;
    return c;
}

}  // namespace sf::busy
