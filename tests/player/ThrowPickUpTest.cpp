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
    EXPECT_EQ(Magazine(), "PICK UP");

    player().ResetRun();  // what building the next level does
    ASSERT_NE(Holder().Weapon(), nullptr);
    EXPECT_NE(dynamic_cast<GunWeapon*>(Holder().Weapon()), nullptr) << "the chosen weapon again";
    EXPECT_EQ(Holder().Weapon()->ShotsLeft(), 12);
    EXPECT_EQ(Holder().transform().childCount(), 1);
}

struct PickUpCase {
    bool emptyHands;
    bool pickedUp;
};
void PrintTo(const PickUpCase& c, std::ostream* os) { *os << (c.emptyHands ? "empty hands" : "weapon in hand"); }

class PickUp : public EmptyHands, public ::testing::WithParamInterface<PickUpCase> {};

// A tap on a weapon lying in the level takes it only with empty hands; with a weapon
// in hand the tap is a shot.
TEST_P(PickUp, TapOnAWeaponLyingInTheLevel) {
    const PickUpCase c = GetParam();
    Open("player/pickup_ahead.json");
    ASSERT_TRUE(PassTheDoor());
    if (c.emptyHands) Holder().ThrowWeapon({0, 1, 30});
    Ref<GameObject> item = &Named("Rifle");
    engine.Step();
    Tap(ScreenPointOf(item->transform().position()));
    RunGameTime(0.8);

    EXPECT_EQ(!item, c.pickedUp);
    ASSERT_NE(Holder().Weapon(), nullptr);
    EXPECT_EQ(Holder().transform().childCount(), 1);
    if (c.pickedUp) {
        EXPECT_NE(dynamic_cast<AssaultWeapon*>(Holder().Weapon()), nullptr);
        EXPECT_TRUE(Holder().Weapon()->HeldByPlayer());
        EXPECT_EQ(Holder().Weapon()->ShotsLeft(), 10) << "a weapon picked up comes with a full magazine";
        EXPECT_EQ(Magazine(), "10/10");
        EXPECT_FALSE(player().InAnimation());
    } else {
        EXPECT_NE(dynamic_cast<GunWeapon*>(Holder().Weapon()), nullptr);
        EXPECT_EQ(Holder().Weapon()->ShotsLeft(), 11) << "the tap was a shot";
    }
}

INSTANTIATE_TEST_SUITE_P(Hands, PickUp, ::testing::Values(PickUpCase{true, true}, PickUpCase{false, false}));

}  // namespace
}  // namespace sf
