// Props that break: a shot breaks a prop and counts it when it is marked, a blast
// breaks its neighbours in the same call, strikes hit boxes and pushes loose bodies
// inside its radius only.
#include "weapons/Destructable.h"

#include "PropsScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "weapons/Debris.h"

namespace sf {
namespace {

using test::Placed;

constexpr const char* kCrate = "templates/props/crate.json";
constexpr const char* kGlass = "templates/props/glass_pane.json";
constexpr const char* kBarrel = "templates/props/explosive_barrel.json";

class DestructableTest : public test::PropsScene {
protected:
    static bool Broken(const Destructable& prop) {
        return !prop.itemCollider->enabled() && !prop.itemRenderer->enabled();
    }
    static bool DebrisOut(const Destructable& prop) {
        for (const Ref<Rigidbody>& part : prop.destroyedParts)
            if (!part->gameObject().activeInHierarchy()) return false;
        return !prop.destroyedParts.empty();
    }
};

TEST_F(DestructableTest, AShotPropBreaksIntoDebrisAndCountsOnlyWhenMarked) {
    struct Case {
        const char* templatePath;
        bool marked;
    } cases[] = {{kCrate, true}, {kCrate, false}, {kGlass, true}, {kGlass, false}};
    std::vector<Placed> props;
    for (size_t i = 0; i < std::size(cases); ++i)
        props.push_back({cases[i].templatePath,
                         "Prop" + std::to_string(i),
                         {6.f * i, 0, 0},
                         "Destructable",
                         {{"_countInStatistics", cases[i].marked}}});
    OpenWith(props);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.templatePath) + (c.marked ? " marked" : " unmarked"));
        Destructable& prop = Prop("Prop" + std::to_string(i));
        const Vec3 site = props[i].position;
        const Vec3 centre = prop.transform().position();
        Rigidbody& bystander = LooseBody("Bystander", site + Vec3(0, 0, -2));
        ASSERT_TRUE(Physics().Raycast(centre + Vec3(0, 0, 3), -math::Forward, 5));
        const int counted = Statistic().ObjectsDestroyed;

        Fire(site + Vec3(0, 0, 4), site);
        engine.Step(4);  // the bullet meets the prop, then a physics step pushes the debris
        EXPECT_TRUE(Broken(prop));
        EXPECT_TRUE(DebrisOut(prop));
        EXPECT_EQ(Statistic().ObjectsDestroyed - counted, c.marked ? 1 : 0);
        RaycastHit hit;
        const bool struck = Physics().Raycast(centre + Vec3(0, 0, 3), -math::Forward, hit, 3);
        EXPECT_FALSE(struck && hit.collider == prop.itemCollider.get())
            << "a broken prop is no target; its debris may be";
        EXPECT_EQ(bystander.velocity(), Vec3(0)) << "only an explosive prop pushes what is around it";

        for (const Ref<Rigidbody>& part : prop.destroyedParts)
            EXPECT_GT(glm::dot(part->velocity(), part->position() - centre), 0) << "debris flies apart";
    }
    EXPECT_FALSE(Log::Contains("Error in "));
}

// In slow motion the breaking sound is slowed down with the game, from the pitch set
// in the asset.
TEST_F(DestructableTest, TheBreakingSoundSlowsDownWithTheGame) {
    OpenWith({{kCrate, "Crate", {0, 0, 0}, "AudioSource", {{"pitch", 1.2f}}}});
    Destructable& crate = Prop("Crate");
    engine.Step();
    Time().timeScale = 0.15f;
    crate.Destruct();
    engine.Step();
    ASSERT_TRUE(crate.destroySound->isPlaying());
    EXPECT_FLOAT_EQ(crate.destroySound->pitch, 1.2f * 0.15f);
}

// The blow a hit box is handed points away from the prop and steeply down, and grows
// with the distance: at the edge of the radius it is twice what it is halfway.
TEST_F(DestructableTest, ABlastStrikesHitBoxesAndPushesBodiesWithinItsRadiusOnly) {
    OpenWith({{kBarrel, "Barrel"}});
    Destructable& barrel = Prop("Barrel");
    const float r = barrel.explosionRadius;
    test::BlowRecorder& person = Recorder();
    HitTarget& half = HitBox(person, "Half", {r / 2, 0, 0});
    HitTarget& edge = HitBox(person, "Edge", {r, 0, 0});
    HitBox(person, "Beyond", {0, 0, r + 0.5f});
    Rigidbody& inside = LooseBody("Inside", {0, 0, -r / 2});
    Rigidbody& outside = LooseBody("Outside", {0, 0, -(r + 0.5f)});

    barrel.Destruct();
    ASSERT_EQ(person.blows.size(), 2u) << "the box beyond the radius is left alone";
    for (const auto& blow : person.blows) {
        const bool atEdge = blow.body == edge.GetComponent<Rigidbody>();
        EXPECT_TRUE(atEdge || blow.body == half.GetComponent<Rigidbody>());
        const float share = atEdge ? 1.f : 0.5f;
        const Vec3 expected = (math::Right - 2.f * math::Up) * share * 0.3f;
        EXPECT_NEAR(glm::length(blow.dir - expected), 0, 1e-4f) << (atEdge ? "edge" : "half");
    }
    engine.Step();
    EXPECT_LT(glm::dot(inside.velocity(), math::Forward), -0.1f) << "pushed away from the barrel";
    EXPECT_EQ(outside.velocity(), Vec3(0));
}

// Three barrels within each other's reach go up in the one shot; each counts once and
// blasts once (the hit box among them is struck by each blast once), even the one
// that two blasts caught. A fourth one further off stays.
TEST_F(DestructableTest, AChainBreaksEveryNeighbourInTheSameCallAndEachBlastsOnce) {
    OpenWith({{kBarrel, "First"},
              {kBarrel, "Second", {2, 0, 0}},
              {kBarrel, "Third", {1, 0, 1.5f}},
              {kBarrel, "Far", {9, 0, 0}}});
    test::BlowRecorder& person = Recorder();
    HitBox(person, "Among", {1, 1, 0.5f});

    Prop("First").Destruct();
    for (const char* name : {"First", "Second", "Third"}) {
        EXPECT_TRUE(Broken(Prop(name))) << name;
        EXPECT_TRUE(DebrisOut(Prop(name))) << name;
    }
    EXPECT_FALSE(Broken(Prop("Far")));
    EXPECT_EQ(person.blows.size(), 3u);
    EXPECT_EQ(Statistic().ObjectsDestroyed, 3);
}

// Debris that stops in mid-air (a piece asleep before it landed, or one nothing holds)
// lies on something or is gone within two seconds of stopping.
TEST_F(DestructableTest, DebrisThatStopsLiesOnSomethingOrIsGoneWithinTwoSeconds) {
    struct Case {
        const char* name;
        bool floor;    // a floor under the crate
        bool gravity;  // false: a piece nothing pulls down, stopped where it is
    } cases[] = {{"falls to the floor", true, true}, {"held by nothing", false, false}};
    std::vector<Placed> props;
    for (size_t i = 0; i < std::size(cases); ++i)
        props.push_back({kCrate, "Crate" + std::to_string(i), {8.f * i, 0, 0}});
    OpenWith(props);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        Destructable& prop = Prop("Crate" + std::to_string(i));
        if (c.floor) {
            GameObject* floor = engine.scene().CreateObject("Floor");
            floor->transform().SetPosition(prop.transform().position() - Vec3(0, 1.2f, 0));
            floor->transform().SetLocalScale({6, 0.2f, 6});
            floor->AddComponent<BoxCollider>();
        }
        for (Ref<Rigidbody>& part : prop.destroyedParts) part->useGravity = c.gravity;
        prop.Destruct();
        engine.Step(6);
        for (Ref<Rigidbody>& part : prop.destroyedParts) {
            part->SetVelocity(Vec3(0));
            part->Sleep();  // stopped in mid-air
        }
        StepSeconds(Debris::kSettleSeconds);
        for (Ref<Rigidbody>& part : prop.destroyedParts) {
            SCOPED_TRACE(part->gameObject().name);
            auto* debris = part->GetComponent<Debris>();
            ASSERT_NE(debris, nullptr);
            if (c.floor) {
                EXPECT_TRUE(part->gameObject().activeSelf()) << "it lies on the floor";
                EXPECT_TRUE(debris->Supported());
                EXPECT_LT(part->position().y, prop.transform().position().y - 0.5f) << "it fell";
            } else {
                EXPECT_FALSE(part->gameObject().activeSelf()) << "gone, not hanging in the air";
            }
        }
    }
}

// A loose thing at the camera's eye is not drawn, so it never covers the view: a board
// of a broken prop (Debris) and a gun thrown off by a falling person (HideNearCamera).
TEST_F(DestructableTest, LooseThingsAtTheEyeAreNotDrawn) {
    OpenWith({});
    Camera* eye = Camera::main();
    ASSERT_NE(eye, nullptr);
    for (bool board : {true, false}) {
        GameObject* piece = engine.scene().CreateObject(board ? "Board" : "Gun");
        piece->transform().SetLocalScale(Vec3(0.2f));
        auto* renderer = piece->AddComponent<MeshRenderer>();
        if (board)
            piece->AddComponent<Debris>();
        else
            piece->AddComponent<HideNearCamera>();
        const std::pair<float, bool> cases[] = {{0.5f, false}, {HideNearCamera::kNearRange + 0.5f, true}};
        for (auto [distance, drawn] : cases) {
            piece->transform().SetPosition(eye->transform().position() + eye->transform().forward() * distance);
            engine.Step();
            EXPECT_EQ(renderer->enabled(), drawn) << piece->name << " at " << distance;
        }
    }
}

}  // namespace
}  // namespace sf
