#include "weapons/Debris.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sf {

SF_REGISTER_COMPONENT(Debris)

namespace {
constexpr float kStillSpeed = 0.15f;  // world units a second: slower is stopped
constexpr float kWakeAfter = 0.2f;    // stopped this long with nothing under it: fall
constexpr float kFadeAfter = 1.3f;    // still unsupported this long: shrink away
constexpr float kFadeSeconds = 0.6f;  // kFadeAfter + kFadeSeconds stays under kSettleSeconds
constexpr float kSupportGap = 0.12f;  // world units between the piece's lowest point and what holds it
}  // namespace

void Debris::Start() {
    body_ = GetComponent<Rigidbody>();
    scale_ = transform().localScale();
}

// Rays down from under the piece's lowest point (its collider's world box), at its
// middle and its four lower corners, meeting something other than the piece within a
// small gap: a board tilted on an edge rests on a corner.
bool Debris::Supported() const {
    const Collider* own = GetComponent<Collider>();
    Bounds box{transform().position(), 0.5f * transform().lossyScale()};
    if (own) box = own->bounds();
    const Vec3 low = box.center - Vec3(0, box.extents.y, 0);
    const Vec3 corners[] = {{0, 0, 0}, {1, 0, 1}, {1, 0, -1}, {-1, 0, 1}, {-1, 0, -1}};
    for (const Vec3& corner : corners) {
        const Vec3 from = low + 0.9f * corner * box.extents + Vec3(0, kSupportGap, 0);
        for (const RaycastHit& hit : Physics().RaycastAll(from, -math::Up, 2 * kSupportGap))
            if (hit.collider && hit.collider != own && hit.collider->enabled()) return true;
    }
    return false;
}

void Debris::Update() {
    HideNearCamera::Apply(*this);
    const float dt = Time().deltaTime;
    if (Fading()) {
        Fade(dt);
        return;
    }
    if (!body_) return;
    const bool moving = !body_->IsSleeping() && glm::length(body_->velocity()) > kStillSpeed;
    if (moving) {
        still_ = 0;
        return;
    }
    if (Supported()) {
        still_ = 0;  // at rest: it stays
        return;
    }
    still_ += dt;
    if (still_ >= kWakeAfter && !woken_) {
        woken_ = true;
        body_->WakeUp();
    }
    if (still_ >= kFadeAfter) Fade(0);
}

void Debris::Fade(float dt) {
    fadeAge_ = std::max(fadeAge_, 0.f) + dt;
    const float left = 1 - std::clamp(fadeAge_ / kFadeSeconds, 0.f, 1.f);
    transform().SetLocalScale(scale_ * left);
    if (left <= 0) gameObject().SetActive(false);
}

}  // namespace sf
