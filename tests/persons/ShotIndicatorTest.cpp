// The warning indicator on its own: a finished filling raises IndicatorReady once and
// hides; a filling that is switched off raises nothing.
#include <gtest/gtest.h>

#include "persons/ShotIndicator.h"
#include "platform/Engine.h"
#include "platform/graphics/SpriteRenderer.h"

namespace sf {
namespace {

class Indicator : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* object = engine.scene().CreateObject("ShotIndicator");
        object->SetActive(false);
        sprite = object->AddComponent<SpriteRenderer>();
        indicator = object->AddComponent<ShotIndicator>();
        indicator->sprite = sprite;
        indicator->IndicatorReady.Subscribe(this, [this] { ++ready; });
    }
    Engine engine;
    SpriteRenderer* sprite = nullptr;
    ShotIndicator* indicator = nullptr;
    int ready = 0;
};

TEST_F(Indicator, FillsToTheEndColourThenRaisesOnceAndHides) {
    indicator->EnableIndicator(0.5f);
    EXPECT_TRUE(indicator->Showed());
    EXPECT_TRUE(indicator->gameObject().activeSelf());
    engine.Step(10);
    EXPECT_GT(sprite->color.g, indicator->endColor.g);
    EXPECT_LT(sprite->color.g, indicator->startColor.g) << "half way between the colours";
    engine.Step(40);
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(indicator->Showed());
    EXPECT_FALSE(indicator->gameObject().activeSelf());
    EXPECT_EQ(sprite->color, indicator->endColor);
}

TEST_F(Indicator, ZeroTimeCompletesInsideTheCall) {
    indicator->EnableIndicator(0);
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(indicator->Showed());
}

TEST_F(Indicator, SwitchedOffWarningRaisesNothing) {
    indicator->EnableIndicator(0.5f);
    engine.Step(5);
    indicator->DisableIndicator();
    engine.Step(60);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(indicator->Showed());
    // A new warning starts from the start colour, and its first step already counts
    // the frame it was started in.
    indicator->EnableIndicator(0.2f);
    const float start = indicator->startColor.g, end = indicator->endColor.g;
    EXPECT_NEAR(sprite->color.g, start + (end - start) * (Time().deltaTime / 0.2f), 1e-4f);
}

}  // namespace
}  // namespace sf
