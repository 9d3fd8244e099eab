/*
 * Keeps references to a level's weapons from Collect and tests them afresh on each query. Under
 * and AnyInReach share OnPicture, which demands an active item, a middle inside the viewport and a
 * clear ray; Under then picks the nearest to the pointer.
 */
#include "player/PickUpsInReach.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/InteractiveItem.h"

namespace sf {

void PickUpsInReach::Collect(Transform* level) {
    items_.clear();
    if (!level) return;
    for (InteractiveItem* item : level->gameObject().GetComponentsInChildren<InteractiveItem>(true))
        items_.emplace_back(item);
}

bool PickUpsInReach::OnPicture(const InteractiveItem& item, const CameraState& view, float reach, Vec3& screen) {
    if (!item.gameObject().activeInHierarchy()) return false;
    const Vec3 at = item.transform().position();
    screen = camera::WorldToScreen(view, at);
    // A depth of zero or less is not in front of the lens.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > view.viewportSize.x ||
        screen.y > view.viewportSize.y)
        return false;
    RaycastHit hit;
    if (!Physics().Raycast(view.position, at - view.position, hit, reach)) return false;
    // The first thing hit must be the item or a part of it, so a wall in between rules it out.
    return hit.collider->transform().IsChildOf(&item.transform());
}

GameObject* PickUpsInReach::Under(const CameraState& view, Vec2 pointer, float reach) const {
    GameObject* best = nullptr;
    // Starting at the tap radius makes one comparison serve as both limit and best so far: 60
    // pixels on a view 1000 high.
    float bestGap = kTapRadius * view.viewportSize.y;
    for (const Ref<InteractiveItem>& item : items_) {
        Vec3 screen;
        if (!item || !OnPicture(*item, view, reach, screen)) continue;
        const float gap = glm::length(Vec2(screen.x, screen.y) - pointer);
        if (gap > bestGap) continue;
        bestGap = gap;
        best = &item->gameObject();
    }
    return best;
}

bool PickUpsInReach::AnyInReach(const CameraState& view, float reach) const {
    Vec3 screen;
    for (const Ref<InteractiveItem>& item : items_)
        if (item && OnPicture(*item, view, reach, screen)) return true;
    return false;
}

}  // namespace sf
