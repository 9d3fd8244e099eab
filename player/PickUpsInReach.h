#pragma once
// The weapons lying in the level that a tap can take. A finger covers more than the
// small collider of a pistol on the floor, so a tap takes the weapon whose middle is
// nearest to it on the picture, within `kTapRadius`, when nothing solid stands
// between the lens and the weapon and it lies within the tap ray's reach. The hub's
// "PICK UP" asks the same question of the whole picture: is any weapon there to take?
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/CameraMath.h"
#include "player/InteractiveItem.h"

namespace sf {

class GameObject;
class Transform;

class PickUpsInReach {
public:
    // How far from a weapon's middle on the screen a tap still takes it, as a share of
    // the screen's height (about 58 pixels on a phone held upright).
    static constexpr float kTapRadius = 0.06f;

    // The weapons lying in `level`, those still switched off included (null: none).
    void Collect(Transform* level);
    // The weapon a tap at `pointer` on the picture `view` takes, or null.
    GameObject* Under(const CameraState& view, Vec2 pointer, float reach) const;
    // Whether any weapon lies on the picture `view` for a tap to take.
    bool AnyInReach(const CameraState& view, float reach) const;

private:
    // The weapon's middle on the screen when it can be taken from `view`.
    static bool OnPicture(const InteractiveItem& item, const CameraState& view, float reach, Vec3& screen);

    std::vector<Ref<InteractiveItem>> items_;
};

}  // namespace sf
