#pragma once
// The weapon slot on the player's arms. It makes the held weapon from a list of
// weapon templates indexed by weapon number (the menu's numbers and those of the
// weapons lying in the levels index the same list), fires it, throws it away, and
// keeps the arms' animation in step: "WeaponAnimationNum" picks the pose for the
// weapon kind and "Shoot" plays the shot for every bullet the weapon makes. The slot
// holds at most one weapon, as its only child; the child count is how the player
// tells empty hands from full ones.
//
// Only the weapon in the slot is the player's: the slot marks it so that it alone
// keeps the stored ammunition count. A spent magazine leaves the weapon in hand
// until a tap throws it; each new level arms the chosen weapon afresh.
//
// Two-handed look: a weapon may carry a "SupportGrip" child where the other hand
// belongs. While such a weapon is in the slot, `supportHand` sits on that grip after
// the animation has posed the arms, and `supportSleeve` reaches from its own back end
// to the hand; with empty hands both go back to their authored pose.
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Template.h"
#include "platform/animation/Animator.h"
#include "weapons/BaseWeapon.h"

namespace sf {

class WeaponHolder : public Component {
    SF_COMPONENT(WeaponHolder)
public:
    static constexpr int kNoWeapon = 100;  // `_armedWeapon` after a throw

    std::vector<Asset<Template>> weaponTemplates;
    Ref<Transform> supportHand;    // optional: the hand put on the weapon's grip
    Ref<Transform> supportSleeve;  // optional: the sleeve stretched to that hand

    template <class V>
    void Visit(V& v) {
        v("weaponTemplates", weaponTemplates);
        v("supportHand", supportHand);
        v("supportSleeve", supportSleeve);
        v("_playerAnim", _playerAnim);
    }

    void Init(Animator* playerAnim);
    // Makes weapon `wType` in an empty slot; a full slot keeps its weapon, a number
    // outside the list (kNoWeapon) only marks what was asked for.
    void GetWeapon(int wType);
    // A new level's weapon: whatever the hands hold (a spent weapon, one picked up)
    // goes, and weapon `wType` comes with a full magazine.
    void ArmForLevel(int wType);
    bool CanShoot() const;
    void Shoot(Vec3 shootPoint);
    // Lets the weapon go towards the point (it flies if it can) and empties the slot.
    // The weapon then belongs to `level` (kept in its world pose), so it goes when the
    // level goes; without one it stays at the top of the scene.
    void ThrowWeapon(Vec3 throwToPoint, Transform* level = nullptr);
    void WeaponOnBulletCreated();

    // The weapon in hand, or null (none made yet, thrown, or destroyed).
    BaseWeapon* Weapon() const { return _weapon.get(); }
    int ArmedWeapon() const { return _armedWeapon; }

    void Awake() override;
    void LateUpdate() override;

    static constexpr const char* kSupportGripName = "SupportGrip";

private:
    void FindPlayerAnim();
    void PlaceSupportHand(const Transform& grip);
    void ReleaseSupportHand();

    struct RestPose {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1};
    };
    RestPose _handRest, _sleeveRest;
    bool _gripping = false;

    Ref<Animator> _playerAnim;
    Ref<BaseWeapon> _weapon;
    int _armedWeapon = 0;
};

}  // namespace sf
