// Scene-side rendering: material copies, the main camera, and what a frame would draw.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Template.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/PostProcessVolume.h"

namespace sf {
namespace {

TEST(MaterialCopies, OwnCopyOnWriteSharedWriteReachesAll) {
    Engine engine;
    auto shared = std::make_shared<Material>();
    shared->SetMainColor({1, 0, 0, 1});
    auto make = [&](const char* name) {
        auto* r = engine.scene().CreateObject(name)->AddComponent<MeshRenderer>();
        r->sharedMaterialAsset = Asset<Material>(shared, "materials/test.json");
        return r;
    };
    MeshRenderer* a = make("A");
    MeshRenderer* b = make("B");
    // material() gives A a copy of its own before the write, so the grey lands there and the
    // shared red stays as it was for B.
    a->material().SetMainColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(a->currentMaterial().color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(b->currentMaterial().color(), Color(1, 0, 0, 1)) << "one renderer's fade never changes another's";
    // sharedMaterial() writes to the one Material that B uses and that C, made two lines further
    // on, is given as well. A split off before this write, so its emission stays black.
    b->sharedMaterial().SetColor(Material::kEmissionColor, {0, 1, 0, 1});
    EXPECT_EQ(b->currentMaterial().GetColor(Material::kEmissionColor), Color(0, 1, 0, 1));
    EXPECT_EQ(make("C")->currentMaterial().GetColor(Material::kEmissionColor), Color(0, 1, 0, 1));
    EXPECT_EQ(a->currentMaterial().GetColor(Material::kEmissionColor), Color(0, 0, 0, 1))
        << "an own copy no longer follows the shared material";
}

TEST(MaterialCopies, TemplateInstancesDoNotShareACopy) {
    Engine engine;
    GameObject* proto = engine.scene().CreateObject("Proto");
    auto* r = proto->AddComponent<MeshRenderer>();
    // Asked for before Instantiate, so the prototype already has its own copy when it is cloned.
    // The clone must then end up with another one, or its yellow would overwrite the prototype's
    // blue.
    r->material().SetMainColor({0, 0, 1, 1});
    GameObject* copy = Instantiate(proto, {0, 0, 0}, math::Identity());
    auto* rc = copy->GetComponent<MeshRenderer>();
    rc->material().SetMainColor({1, 1, 0, 1});
    EXPECT_EQ(r->currentMaterial().color(), Color(0, 0, 1, 1));
}

TEST(MainCamera, IsTheActiveCameraTaggedMainCamera) {
    Engine engine;
    GameObject* other = engine.scene().CreateObject("Other");
    other->AddComponent<Camera>();
    // A camera without the tag is not picked as a fallback, even when it is the only one.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* cam = engine.scene().CreateObject("Cam");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), c);
    cam->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Particles, BurstsLiveTheirLifetimeInGameTime) {
    Engine engine;
    auto* p = engine.scene().CreateObject("Fx")->AddComponent<ParticleSystem>();
    // One burst of 12 at time 0. Both ends of the lifetime range are 0.5, so the particles all
    // expire together and the count goes straight from 12 to 0.
    p->bursts = {{0.f, 12}};
    p->startLifetime = {0.5f, 0.5f};
    p->Play();
    engine.Step();
    EXPECT_EQ(p->particleCount(), 12);
    Time().timeScale = 0.f;
    // Three times as many steps as end the particles below, so lifetimes counted in steps or real
    // time would have run out here.
    engine.Step(120);
    EXPECT_EQ(p->particleCount(), 12) << "time scale 0 freezes particles";
    Time().timeScale = 1.f;
    // These 40 steps must carry game time past the 0.5 s lifetime, so the test relies on a step of
    // at least about 0.0125 s.
    engine.Step(40);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST(FrameBuilding, ListsEnabledRenderersOnly) {
    Engine engine;
    auto* a = engine.scene().CreateObject("A")->AddComponent<MeshRenderer>();
    engine.scene().CreateObject("B")->AddComponent<MeshRenderer>();
    a->SetEnabled(false);
    RenderFrame f;
    Graphics().BuildFrame(f);
    EXPECT_EQ(f.meshes.size(), 1u);
}

// A level may bring its own sky and sun (a night level): they replace the scene's while
// the level stands, and the scene's return when it goes. The game builds its first
// level before the scene's own look is enabled, so the level's is enabled first here.
TEST(FrameBuilding, ALevelsOwnLookAndSunReplaceTheScenesWhileItStands) {
    Engine engine;
    GameObject* level = engine.scene().CreateObject("Level");
    auto* moon = level->AddComponent<Light>();
    moon->type = LightType::Directional;
    moon->intensity = 0.4f;
    auto* night = level->AddComponent<RenderSettings>();
    // The scene's look keeps its default priority, so 1 is enough for the level to win in either
    // order of creation: here the level comes first, and further down the next level comes second.
    night->priority = 1;
    night->skyTop = Color(0.05f, 0.02f, 0.12f, 1);
    night->sun = moon;
    // A point light goes into the frame's pointLights list and does not compete to be the sun.
    level->AddComponent<Light>()->type = LightType::Point;
    GameObject* scene = engine.scene().CreateObject("Look");
    scene->AddComponent<RenderSettings>()->skyTop = Color(0.2f, 0.5f, 0.9f, 1);
    auto* sun = scene->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->intensity = 1.1f;
    RenderFrame f;
    Graphics().BuildFrame(f);
    EXPECT_EQ(f.sky.top, Color(0.05f, 0.02f, 0.12f, 1));
    EXPECT_FLOAT_EQ(f.sun.intensity, 0.4f);
    EXPECT_EQ(f.pointLights.size(), 1u);
    // Both directional lights are still live and the moon was added first, so choosing by order
    // would keep giving 0.4. Only following the settings' sun reference gives 1.1.
    night->sun = sun;
    Graphics().BuildFrame(f);
    EXPECT_FLOAT_EQ(f.sun.intensity, 1.1f) << "the named sun, not the first directional light";
    engine.scene().Destroy(level);
    // The step lets the destruction take effect before the next frame is built. The level's
    // components go with it, so night and moon must not be used from here on.
    engine.Step(1);
    // The same RenderFrame is filled again, so this also checks that BuildFrame drops the point
    // light listed by the earlier calls.
    Graphics().BuildFrame(f);
    EXPECT_EQ(f.sky.top, Color(0.2f, 0.5f, 0.9f, 1));
    EXPECT_FLOAT_EQ(f.sun.intensity, 1.1f);
    EXPECT_TRUE(f.pointLights.empty());

    // The next level is built after the scene's look: its own look wins all the same.
    GameObject* next = engine.scene().CreateObject("Level");
    auto* dusk = next->AddComponent<RenderSettings>();
    dusk->priority = 1;
    dusk->skyTop = Color(0.9f, 0.5f, 0.3f, 1);
    Graphics().BuildFrame(f);
    EXPECT_EQ(f.sky.top, Color(0.9f, 0.5f, 0.3f, 1));
    EXPECT_FLOAT_EQ(f.sun.intensity, 1.1f) << "naming no sun, it is lit by the scene's";
}

}  // namespace
}  // namespace sf
