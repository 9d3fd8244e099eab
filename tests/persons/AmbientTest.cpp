// Ambient life: eyes blink at random intervals and are open in between; lamps flicker
// off, on, off and on within 0.14 s and always end switched on.
#include <gtest/gtest.h>

#include <vector>

#include "persons/EyeAnimator.h"
#include "persons/LightBlink.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/graphics/Light.h"

namespace sf {
namespace {

// Steps a bare Engine holding a single object and looks at that object after each step. The two
// timing tests turn the changes they see into a list of times and check the gaps between them;
// they seed the shared random generator first, so that the drawn intervals repeat from run to run.
TEST(EyeAnimator, BlinksAtRandomIntervalsAndIsOpenInBetween) {
    Engine engine;
    Rng().Seed(11);
    GameObject* eyes = engine.scene().CreateObject("Eyes");
    // The component has to set the scale itself: a 0.5 left in place is neither the shut nor the
    // open scale and fails the first frame's check.
    eyes->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    eyes->AddComponent<EyeAnimator>();
    std::vector<double> starts;
    bool wasShut = false;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        engine.Step();
        const Vec3 s = eyes->transform().localScale();
        const bool shut = s == Vec3(1, 0.2f, 1);
        EXPECT_TRUE(shut || s == Vec3(1, 1, 1)) << "frame " << frame;
        // Only the change from open to shut counts, so a blink lasting several frames is recorded
        // once.
        if (shut && !wasShut) starts.push_back(Time().time);
        wasShut = shut;
    }
    ASSERT_GE(starts.size(), 10u);
    EXPECT_LT(starts[0], 0.05) << "a fresh eye blinks at once";
    const double frame = 1.0 / 60;
    for (size_t i = 2; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 0.5 - 1e-6) << "blink " << i;
        EXPECT_LE(starts[i] - starts[i - 1], 2 + 2 * frame) << "blink " << i;
    }
}

// A face that switches masks in the middle of a blink leaves the eyes open.
TEST(EyeAnimator, SwitchedOffMidBlinkLeavesTheEyesOpen) {
    Engine engine;
    GameObject* eyes = engine.scene().CreateObject("Eyes");
    auto* blink = eyes->AddComponent<EyeAnimator>();
    engine.Step();
    // Without a blink under way the check below would prove nothing, as the eyes would be open
    // anyway.
    ASSERT_TRUE(blink->Blinking());
    eyes->SetActive(false);
    EXPECT_EQ(eyes->transform().localScale(), Vec3(1, 1, 1));
}

TEST(LightBlink, FlickersOffOnOffOnAndEndsOn) {
    Engine engine;
    Rng().Seed(5);
    GameObject* lamp = engine.scene().CreateObject("Lamp");
    auto* light = lamp->AddComponent<Light>();
    lamp->AddComponent<LightBlink>();
    struct Switch {
        double at;
        bool on;
    };
    std::vector<Switch> switches;
    bool on = true;
    const float dt = 1 / 100.f;
    for (int frame = 0; frame < 100 * 40; ++frame) {
        engine.Step(1, dt);
        // The assignment inside the braces also updates the remembered state, so only changes are
        // recorded and the entries alternate, beginning with off.
        if (light->enabled() != on) switches.push_back({Time().time, on = light->enabled()});
    }
    EXPECT_TRUE(light->enabled());
    ASSERT_GE(switches.size(), 8u);
    ASSERT_EQ(switches.size() % 4, 0u) << "every flicker ends with the light on";
    EXPECT_GE(switches[0].at, 1 - dt);
    EXPECT_LE(switches[0].at, 10 + dt);
    for (size_t i = 0; i + 3 < switches.size(); i += 4) {
        EXPECT_FALSE(switches[i].on);
        // A flicker starting at t goes off at t, on at t + 0.04, off at t + 0.10 and on at t +
        // 0.14. Changes are seen only once a step, hence the slack of one frame.
        EXPECT_NEAR(switches[i + 1].at - switches[i].at, 0.04, dt + 1e-6);
        EXPECT_NEAR(switches[i + 2].at - switches[i + 1].at, 0.06, dt + 1e-6);
        EXPECT_NEAR(switches[i + 3].at - switches[i + 2].at, 0.04, dt + 1e-6);
        EXPECT_TRUE(switches[i + 3].on);
        if (i >= 4) {
            EXPECT_GE(switches[i].at - switches[i - 4].at, 0.5 - dt) << "flickers never overlap";
        }
    }
}

}  // namespace
}  // namespace sf
