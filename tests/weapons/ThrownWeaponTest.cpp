// A thrown weapon: its first contact along the way it flew strikes a hit box like a
// bullet (the nearest one, however long the frames), stops at anything else, and a
// throw that meets nothing is removed after its lifetime. Leaving the hand it is drawn;
// once it has struck something it is loose, and hidden at the camera's eye.
#include "weapons/PropsScene.h"

#include "platform/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "weapons/BaseWeapon.h"
#include "weapons/WeaponFly.h"

namespace sf {
namespace {

struct ThrowCase {
    const char* name;
    float dt;         // frame time
    bool wall;        // a wall stands before the two boxes
    bool boxes;       // two hit boxes stand in line ahead
    const char* log;  // the contact's log line, or nullptr for none
};
void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class Thrower : public test::PropsScene {
protected:
    // The pistol as the player lets it go, held at chest height, thrown along +z.
    WeaponFly& ThrowPistol(Vec3 from = kSite + kHand) {
        GameObject* pistol =
            Instantiate(*AssetDatabase::LoadOrThrow<Template>("templates/weapons/gun.json"), from, math::Identity());
        WeaponFly& fly = pistol->RequireComponent<WeaponFly>();
        fly.WeaponThrow(from + Vec3(0, 0, 10));
        return fly;
    }
    static constexpr Vec3 kHand{0, 1.5f, 0};
};

class ThrownWeapon : public Thrower, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrownWeapon, StrikesTheFirstHitBoxInItsPath) {
    const ThrowCase c = GetParam();
    OpenWith({});
    test::BlowRecorder& nearPerson = Recorder();
    test::BlowRecorder& farPerson = Recorder();
    Rigidbody* nearBody = nullptr;
    if (c.boxes) {
        // The far box stands right behind the near one: a frame of 1/5 s carries the
        // weapon past both, into the far one.
        HitTarget& nearBox = HitBox(nearPerson, "Near", kHand + Vec3(0, 0, 2));
        nearBox.transform().SetLocalScale(Vec3(0.6f));
        nearBody = nearBox.GetComponent<Rigidbody>();
        HitBox(farPerson, "Far", kHand + Vec3(0, 0, 2.6f)).transform().SetLocalScale(Vec3(0.6f));
    }
    if (c.wall) {
        GameObject* wall = engine.scene().CreateObject("Wall");
        wall->transform().SetPosition(kSite + kHand + Vec3(0, 0, 1.2f));
        wall->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
    }
    Log::Clear();
    WeaponFly& fly = ThrowPistol();
    Ref<GameObject> weapon = &fly.gameObject();
    engine.Step(int(1.f / c.dt), c.dt);  // a second of flight

    EXPECT_EQ(nearPerson.blows.size(), c.boxes && !c.wall ? 1u : 0u);
    EXPECT_TRUE(farPerson.blows.empty()) << "only the first contact counts";
    if (!nearPerson.blows.empty()) {
        EXPECT_EQ(nearPerson.blows[0].body, nearBody);
        EXPECT_NEAR(glm::length(nearPerson.blows[0].dir), 1, 1e-4f) << "the weapon's own forward axis";
    }
    if (c.log) {
        EXPECT_TRUE(Log::Contains(c.log));
        ASSERT_TRUE(weapon) << "a weapon that met something lies in the level";
        EXPECT_FALSE(fly.InFlight());
        EXPECT_TRUE(fly.weaponCollider->enabled());
    } else {
        EXPECT_TRUE(weapon) << "still flying after a second";
        EXPECT_TRUE(fly.InFlight());
        engine.Step(int(2.8f / c.dt), c.dt);
        EXPECT_TRUE(weapon) << "not before its lifetime";
        engine.Step(int(0.4f / c.dt) + 1, c.dt);
        EXPECT_FALSE(weapon) << "a throw that met nothing is removed after its lifetime";
    }
}

INSTANTIATE_TEST_SUITE_P(Throws, ThrownWeapon,
                         ::testing::Values(ThrowCase{"NearBox", 1 / 60.f, false, true, "WeaponHolder hit enemy"},
                                           ThrowCase{"NearBoxLongFrames", 1 / 5.f, false, true,
                                                     "WeaponHolder hit enemy"},
                                           ThrowCase{"WallFirst", 1 / 60.f, true, true, "WeaponHolder hit something"},
                                           ThrowCase{"Nothing", 1 / 60.f, false, false, nullptr},
                                           ThrowCase{"NothingLongFrames", 1 / 5.f, false, false, nullptr}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A weapon that struck something and is sent back at the lens (a blast, a push) would
// fill the picture: there it is not drawn. On its way out of the hand, by the eye, it is.
TEST_F(Thrower, DrawnLeavingTheHandHiddenBackAtTheEyeOnceItStruck) {
    OpenWith({});
    const Transform& eye = Camera::main()->transform();
    const Vec3 byTheEye = eye.position() + eye.forward() * 0.5f;
    auto drawn = [](const GameObject& weapon) {
        for (const MeshRenderer* r : weapon.GetComponentsInChildren<MeshRenderer>())
            if (r->enabled()) return true;
        return false;
    };
    WeaponFly& fly = ThrowPistol(byTheEye);
    fly.weaponBody->isKinematic = true;  // held where the hand lets it go
    engine.Step();
    EXPECT_TRUE(fly.InFlight());
    EXPECT_TRUE(drawn(fly.gameObject())) << "a throw leaving the hand is drawn";

    GameObject* wall = engine.scene().CreateObject("Wall");
    wall->transform().SetPosition(kSite + kHand + Vec3(0, 0, 1.2f));
    wall->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
    WeaponFly& struck = ThrowPistol();
    engine.Step(60, 1 / 60.f);
    ASSERT_FALSE(struck.InFlight()) << "the throw never met the wall";
    EXPECT_TRUE(drawn(struck.gameObject())) << "far from the eye it is drawn";
    struck.weaponBody->isKinematic = true;
    struck.transform().SetPosition(byTheEye);
    engine.Step();
    EXPECT_FALSE(drawn(struck.gameObject())) << "back at the eye it covers the view";
}

// A thrown weapon is an answer at any range and through armour: it flies straight to
// a torso 10 ahead (falling, it went under it), and the vest a person wears takes
// the blow for its wearer instead of stopping it.
struct FarThrowCase {
    const char* name;
    bool vest;  // a vest stands before the box, on the same person
};
void PrintTo(const FarThrowCase& c, std::ostream* os) { *os << c.name; }

class ThrownAtAFarPerson : public Thrower, public ::testing::WithParamInterface<FarThrowCase> {};

TEST_P(ThrownAtAFarPerson, StrikesIt) {
    const bool vest = GetParam().vest;
    OpenWith({});
    test::BlowRecorder& person = Recorder();
    HitTarget& box = HitBox(person, "Torso", kHand + Vec3(0, 0, 10));
    box.transform().SetLocalScale(Vec3(0.3f));  // a torso
    if (vest) {
        GameObject* armour = engine.scene().CreateObject("BulletproofVest", &person.transform());
        armour->transform().SetPosition(kSite + kHand + Vec3(0, 0, 9.7f));
        armour->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.1f};
    }
    ThrowPistol();
    engine.Step(60, 1 / 60.f);
    ASSERT_EQ(person.blows.size(), 1u) << "the throw missed its target";
    EXPECT_EQ(person.blows[0].body, box.GetComponent<Rigidbody>());
}

INSTANTIATE_TEST_SUITE_P(Throws, ThrownAtAFarPerson,
                         ::testing::Values(FarThrowCase{"Bare", false}, FarThrowCase{"ThroughTheVest", true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace sf
