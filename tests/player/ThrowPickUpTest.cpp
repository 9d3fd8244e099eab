// Empty hands: a spent magazine turns the next tap into a throw that strikes the
// target, empty hands pick up a weapon lying in the level, and each run arms the
// chosen weapon again. The hub's magazine follows along.
#include "player/PlayerScene.h"

#include "platform/ui/Text.h"
#include "weapons/AssaultWeapon.h"
#include "weapons/GunWeapon.h"
#include "weapons/WeaponFly.h"

namespace sf {
namespace {

class EmptyHands : public test::PlayerScene {
protected:
    sf::WeaponHolder& Holder() const { return *player().WeaponHolder(); }
    std::string Magazine() const { return Named("Magazine").RequireComponent<ui::Text>().text; }
    // Fires the whole magazine into the sky.
    void SpendMagazine() {
        BaseWeapon& weapon = *Holder().Weapon();
        while (weapon.CanShoot()) weapon.Shoot({0, 60, 80});
    }
};

TEST_F(EmptyHands, SpentMagazineThrowsTheWeaponAtTheTarget) {
    Open("player/enemy_ahead.json");
    ASSERT_TRUE(PassTheDoor());
    BaseWeapon& pistol = *Holder().Weapon();
    EXPECT_EQ(Magazine(), "12/12");
    SpendMagazine();
    engine.Step();
    EXPECT_EQ(Magazine(), "THROW");
    int shots = 0;
    CountShots(pistol, shots);

    ASSERT_TRUE(StepUntil([&] { return TargetingHitBox(); }, 600));
    Tap(ScreenPointOf(enemy().transform().Find("Torso")->position()));
    ASSERT_TRUE(StepUntil([&] { return enemy().IsDead(); }, 600)) << "the thrown pistol never struck";
    EXPECT_EQ(shots, 0) << "a spent weapon is thrown, not fired";
    EXPECT_EQ(statistic().Kills, 1);
    EXPECT_TRUE(Log::Contains("WeaponHolder hit enemy"));
    EXPECT_EQ(Holder().transform().childCount(), 0);
    EXPECT_EQ(Holder().Weapon(), nullptr);
    EXPECT_FALSE(pistol.HeldByPlayer());
    EXPECT_EQ(pistol.transform().parent(), &manager().LevelsManager()->BuiltLevel()->transform())
        << "the thrown weapon lies in the level and goes with it";
    RunGameTime(0.4);
    EXPECT_EQ(Magazine(), "") << "no weapon lies in this level to pick up";

    player().ResetRun();  // what building the next level does
    ASSERT_NE(Holder().Weapon(), nullptr);
    EXPECT_NE(dynamic_cast<GunWeapon*>(Holder().Weapon()), nullptr) << "the chosen weapon again";
    EXPECT_EQ(Holder().Weapon()->ShotsLeft(), 12);
    EXPECT_EQ(Holder().transform().childCount(), 1);
}

struct PickUpCase {
    bool emptyHands;
    float offsetPx;  // how far from the weapon's middle on the screen the finger lands
    bool pickedUp;
};
void PrintTo(const PickUpCase& c, std::ostream* os) {
    *os << (c.emptyHands ? "empty hands" : "weapon in hand") << ", " << c.offsetPx << " px off";
}

class PickUp : public EmptyHands, public ::testing::WithParamInterface<PickUpCase> {};

// A tap on a weapon lying in the level takes it only with empty hands, also when the
// finger lands beside its small collider; with a weapon in hand the tap is a shot.
TEST_P(PickUp, TapOnAWeaponLyingInTheLevel) {
    const PickUpCase c = GetParam();
    Open("player/pickup_ahead.json");
    ASSERT_TRUE(PassTheDoor());
    if (c.emptyHands) Holder().ThrowWeapon({0, 1, 30});
    Ref<GameObject> item = &Named("Rifle");
    engine.Step();
    const Vec2 tap = ScreenPointOf(item->transform().position()) + Vec2(0, c.offsetPx);
    if (c.offsetPx > 0) {
        RaycastHit hit;
        const CameraRay ray = Camera::main()->ScreenPointToRay({tap.x, tap.y, 0});
        ASSERT_FALSE(Physics().Raycast(ray.origin, ray.direction, hit, 100) &&
                     hit.collider->transform().IsChildOf(&item->transform()))
            << "the finger is meant to land beside the weapon's collider";
    }
    Tap(tap);
    RunGameTime(0.8);

    EXPECT_EQ(!item, c.pickedUp);
    if (!c.emptyHands) {
        ASSERT_NE(dynamic_cast<GunWeapon*>(Holder().Weapon()), nullptr);
        EXPECT_EQ(Holder().Weapon()->ShotsLeft(), 11) << "the tap was a shot";
    } else if (c.pickedUp) {
        ASSERT_NE(dynamic_cast<AssaultWeapon*>(Holder().Weapon()), nullptr);
        EXPECT_TRUE(Holder().Weapon()->HeldByPlayer());
        EXPECT_EQ(Holder().Weapon()->ShotsLeft(), 10) << "a weapon picked up comes with a full magazine";
        EXPECT_EQ(Magazine(), "10/10");
        EXPECT_FALSE(player().InAnimation());
    } else {
        EXPECT_EQ(Holder().Weapon(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Hands, PickUp,
                         ::testing::Values(PickUpCase{true, 0, true}, PickUpCase{true, 40, true},
                                           PickUpCase{true, 120, false}, PickUpCase{false, 0, false}));

// A weapon that goes while the hand reaches for it (another pick-up took it first)
// leaves the hands empty and ends the move without an error.
TEST_F(EmptyHands, PickUpOfAWeaponGoneMeanwhileEndsEmptyHanded) {
    Open("player/pickup_ahead.json");
    ASSERT_TRUE(PassTheDoor());
    Holder().ThrowWeapon({0, 1, 30});
    Ref<GameObject> item = &Named("Rifle");
    engine.Step();
    Tap(ScreenPointOf(item->transform().position()));
    ASSERT_TRUE(StepUntil([&] { return player().InAnimation(); }, 10));
    Destroy(&*item);
    RunGameTime(0.8);

    EXPECT_FALSE(Log::Contains("Error in "));
    EXPECT_EQ(Holder().Weapon(), nullptr);
    EXPECT_FALSE(player().InAnimation());
}

// "PICK UP" shows while the hands are empty and a weapon lies on the picture for a tap
// to take: not once it is behind the character, nor with a weapon in hand.
TEST_F(EmptyHands, PickUpShowsOnlyWithOneInReach) {
    Open("player/pickup_ahead.json");
    ASSERT_TRUE(PassTheDoor());
    engine.Step();
    EXPECT_EQ(Magazine(), "12/12");
    Holder().ThrowWeapon({0, 1, 30});
    engine.Step();
    EXPECT_TRUE(player().PickUpInReach());
    EXPECT_EQ(Magazine(), "PICK UP");
    const float itemZ = Named("Rifle").transform().position().z;
    ASSERT_TRUE(StepUntil([&] { return player().transform().position().z > itemZ + 1; }, 600));
    engine.Step();
    EXPECT_FALSE(player().PickUpInReach());
    EXPECT_EQ(Magazine(), "") << "the weapon lies behind the character";
}

class SupportHand : public EmptyHands, public ::testing::WithParamInterface<int> {};

// Every weapon is held in both hands: the left hand sits on the weapon's grip and the
// left sleeve reaches it, frame after frame; once the weapon is thrown, hand and
// sleeve go back to their own pose.
TEST_P(SupportHand, LeftHandHoldsTheGripUntilTheWeaponIsThrown) {
    Open("player/enemy_ahead.json");
    ASSERT_TRUE(Holder().supportHand && Holder().supportSleeve) << "the player's arms name no left hand and sleeve";
    Transform& hand = *Holder().supportHand;
    Transform& sleeve = *Holder().supportSleeve;
    EXPECT_EQ(hand.gameObject().name, "HandLeft");
    const Vec3 restHand = hand.localPosition();
    const Vec3 restSleeveScale = sleeve.localScale();
    Holder().ArmForLevel(GetParam());
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step();
        const Transform* grip = Holder().Weapon()->transform().Find(WeaponHolder::kSupportGripName);
        ASSERT_NE(grip, nullptr) << "weapon " << GetParam() << " has no grip for the left hand";
        EXPECT_LT(glm::length(hand.position() - grip->position()), 1e-4f) << "frame " << frame;
        const Vec3 sleeveFront =
            sleeve.localPosition() + sleeve.localRotation() * Vec3(0, 0, sleeve.localScale().z * 0.5f);
        EXPECT_LT(glm::length(sleeveFront - hand.localPosition()), 1e-3f) << "frame " << frame;
    }
    Holder().ThrowWeapon({0, 60, 80});
    engine.Step();
    EXPECT_LT(glm::length(hand.localPosition() - restHand), 1e-5f);
    EXPECT_LT(glm::length(sleeve.localScale() - restSleeveScale), 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(Weapons, SupportHand, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace sf
