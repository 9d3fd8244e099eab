#include "player/DoorsAhead.h"

#include <algorithm>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Collider.h"

namespace sf {

namespace {
constexpr const char* kDoorName = "Door";
constexpr float kSway = 0.15f;

bool IsDoorVolume(const Collider& c) { return c.isTrigger && c.gameObject().name == kDoorName; }
}  // namespace

void DoorsAhead::Collect(Transform* level) {
    doors_.clear();
    if (!level) return;
    for (Collider* c : level->gameObject().GetComponentsInChildren<Collider>()) {
        if (!IsDoorVolume(*c)) continue;
        GameObject& volume = c->gameObject();
        if (Find(volume)) continue;  // a volume of several colliders is one door
        doors_.push_back({&volume, volume.GetComponent<Animation>()});
    }
}

// The door's plane is its object's place: its leaves hang there.
float DoorsAhead::PlaneZ(const Door& door) { return door.volume->transform().position().z; }

bool DoorsAhead::Open(const Door& door) {
    if (!door.kicked) return false;
    if (!door.leaves) return true;
    return door.swung && !door.leaves->IsPlaying();
}

float DoorsAhead::SwingSeconds(const Door& door) {
    return door.leaves && door.leaves->clip ? door.leaves->clip->length() : 0.f;
}

GameObject* DoorsAhead::DueForKick(float eyeZ, float speed, float kickSeconds, float frameSeconds) const {
    for (const Door& door : doors_) {
        if (!door.volume || door.kicked) continue;
        // The kick's wait and the swing each end on a frame's boundary, and the
        // decision comes before this frame's step: three frames of slack, and the
        // body's animations sway the eye by a little more.
        const float seconds = kickSeconds + SwingSeconds(door) + 3 * frameSeconds;
        const float reach = kClearance + kSway + std::max(speed, 0.f) * seconds;
        const float gap = PlaneZ(door) - eyeZ;
        if (gap >= 0 && gap <= reach) return door.volume.get();
    }
    return nullptr;
}

DoorsAhead::Door* DoorsAhead::Find(const GameObject& volume) {
    for (Door& d : doors_)
        if (d.volume.get() == &volume) return &d;
    return nullptr;
}

void DoorsAhead::Kicked(GameObject& volume) {
    if (Door* d = Find(volume)) {
        d->kicked = true;
        return;
    }
    doors_.push_back({&volume, volume.GetComponent<Animation>(), true});
}

void DoorsAhead::Swung(const Animation* doorAnim) {
    for (Door& d : doors_)
        if (d.leaves.get() == doorAnim) d.swung = true;
}

bool DoorsAhead::WasKicked(const GameObject& volume) const {
    return std::any_of(doors_.begin(), doors_.end(),
                       [&](const Door& d) { return d.volume.get() == &volume && d.kicked; });
}

float DoorsAhead::EyeLimit(float eyeZ) const {
    float limit = std::numeric_limits<float>::infinity();
    for (const Door& door : doors_) {
        if (!door.volume || !door.leaves || Open(door)) continue;
        const float plane = PlaneZ(door);
        if (plane < eyeZ) continue;  // passed already
        // A door that is already nearer than the clearance holds the eye where it is
        // rather than pulling it back.
        limit = std::min(limit, std::max(plane - kClearance, eyeZ));
    }
    return limit;
}

}  // namespace sf
