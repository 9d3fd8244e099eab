// The props level designers place: volumes that play an effect for the player, and
// hazards that strike whatever touches them, by entering them or bumping into them.
#include "player/DeathCollider.h"
#include "player/InteractiveItem.h"
#include "player/TriggerEvent.h"

#include "PropsScene.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/ParticleSystem.h"
#include "weapons/ExplosionLight.h"

namespace sf {
namespace {

using test::Placed;

class LevelPropsTest : public test::PropsScene {};

// Only a collider tagged exactly "Player" sets the volume off, and every entry does.
TEST_F(LevelPropsTest, TriggerEventPlaysItsEffectForThePlayerOnly) {
    OpenWith({});
    GameObject* volume = engine.scene().CreateObject("Volume");
    volume->transform().SetPosition(kSite);
    volume->AddComponent<BoxCollider>()->isTrigger = true;
    auto* effect = engine.scene().CreateObject("Sparks", &volume->transform())->AddComponent<ParticleSystem>();
    volume->AddComponent<TriggerEvent>()->effectPlay = effect;
    const std::pair<const char*, bool> cases[] = {
        {"Untagged", false}, {"player", false}, {"Player", true}, {"Player", true}};
    for (const auto& [tag, plays] : cases) {
        SCOPED_TRACE(tag);
        effect->Stop();
        effect->Clear();
        Rigidbody& body = LooseBody("Runner", {0, 0, -3});
        body.gameObject().tag = tag;
        body.isKinematic = true;
        engine.Step();
        body.transform().SetPosition(kSite);
        engine.Step(2);
        EXPECT_EQ(effect->isPlaying(), plays);
        Destroy(&body.gameObject());
        engine.Step();
    }
}

// A hazard breaks the prop and strikes the hit box under it along its own downward
// axis, whether it is a volume moved onto them or a solid block falling on them. The
// player's body beside them is neither and passes unharmed.
TEST_F(LevelPropsTest, DeathColliderBreaksPropsAndStrikesHitBoxesDownwards) {
    OpenWith({{"templates/props/crate.json", "UnderVolume"}, {"templates/props/crate.json", "UnderBlock", {0, 0, 10}}});
    for (const bool volume : {true, false}) {
        SCOPED_TRACE(volume ? "volume" : "falling block");
        const Vec3 site = volume ? Vec3(0, 0, 0) : Vec3(0, 0, 10);
        test::BlowRecorder& person = Recorder();
        HitBox(person, "Box", site + Vec3(1.5f, 0.4f, 0));
        Rigidbody& player = LooseBody("Player", site + Vec3(-1.5f, 0.4f, 0));
        player.gameObject().tag = "Player";
        player.isKinematic = true;

        GameObject* hazard = engine.scene().CreateObject("Hazard");
        hazard->transform().SetPosition(kSite + site + Vec3(0, volume ? 0.5f : 0.75f, 0));
        auto* shape = hazard->AddComponent<BoxCollider>();
        shape->size = {5, 0.2f, 1};
        shape->isTrigger = volume;
        auto* body = hazard->AddComponent<Rigidbody>();
        body->isKinematic = volume;
        body->freezeRotation = true;
        hazard->AddComponent<DeathCollider>();
        engine.Step(20);

        EXPECT_FALSE(Prop(volume ? "UnderVolume" : "UnderBlock").itemCollider->enabled()) << "broken";
        ASSERT_FALSE(person.blows.empty());
        if (volume) {
            EXPECT_EQ(person.blows.size(), 1u) << "one entry per overlap";
        }
        for (const auto& blow : person.blows) EXPECT_NEAR(glm::length(blow.dir - Vec3(0, -1, 0)), 0, 1e-4f);
        EXPECT_EQ(Statistic().ObjectsDestroyed, volume ? 1 : 2);
        for (GameObject* o : {hazard, &person.gameObject(), &player.gameObject()}) Destroy(o);
        engine.Step();
    }
    EXPECT_FALSE(Log::Contains("Error in ")) << "the player's body is passed over quietly";
}

// A weapon lying in the level is highlighted from the start and, when picked up,
// leaves its sparkle where it lay.
TEST_F(LevelPropsTest, PickUpWeaponIsHighlightedAndSparklesWhenTaken) {
    OpenWith({{"templates/props/pickup_gun.json", "Pistol", {0, 0.2f, 0}}});
    GameObject& pistol = Thing("Pistol");
    auto& item = pistol.RequireComponent<InteractiveItem>();
    EXPECT_EQ(item.weaponType, PlayerWeapons::Gun);
    EXPECT_TRUE(item.indication->isPlaying());
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(pistol.transform().position() + Vec3(0, 0, -3), math::Forward, hit, 5));
    EXPECT_TRUE(hit.collider->CompareTag("InteractiveWeapon")) << "the tap ray finds it";
    EXPECT_EQ(hit.collider->GetComponent<InteractiveItem>(), &item);

    item.GiveUpAnim();
    GameObject* sparkle = engine.scene().Find("PickupSparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->transform().position(), pistol.transform().position());
    EXPECT_TRUE(sparkle->RequireComponent<ParticleSystem>().isPlaying());
}

// The flash of a blast fades by a share of what is left each frame and switches its
// object off once dim; a long frame puts it out at once.
TEST(ExplosionLight, FadesAndSwitchesItsObjectOffWhenDim) {
    struct Case {
        float dt;
        int frames;
        float intensity;  // after the frames, while still on
        bool on;
    } cases[] = {{0.05f, 1, 0, false},
                 {1 / 60.f, 1, 2 / 3.f, true},
                 {1 / 60.f, 5, 0.1317f, true},
                 {1 / 60.f, 6, 0.0878f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dt) + " x " + std::to_string(c.frames));
        Engine engine;
        GameObject* flash = engine.scene().CreateObject("Flash");
        auto* light = flash->AddComponent<Light>();
        light->intensity = 1;
        auto* fade = flash->AddComponent<ExplosionLight>();
        fade->lightSource = light;
        engine.Step(c.frames, c.dt);
        EXPECT_EQ(flash->activeSelf(), c.on);
        EXPECT_NEAR(light->intensity, c.intensity, 1e-3f);
    }
}

}  // namespace
}  // namespace sf
