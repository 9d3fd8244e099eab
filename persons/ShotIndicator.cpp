#include "persons/ShotIndicator.h"

#include "platform/Engine.h"
#include "platform/graphics/SpriteRenderer.h"

namespace sf {

SF_REGISTER_COMPONENT(ShotIndicator)

namespace {
Color Blend(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}
}  // namespace

void ShotIndicator::EnableIndicator(float time) {
    SetShowed(true);
    routine = StartRoutine(IndicatorChanging(time));
}

void ShotIndicator::DisableIndicator() {
    SetShowed(false);
    StopRoutine(routine);
    routine = {};
}

void ShotIndicator::SetShowed(bool value) {
    if (value) sprite->color = startColor;
    showed = value;
    gameObject().SetActive(value);
}

// Linear in game time and not clamped: the last step may pass the end colour a
// little before the exact end colour is set.
Routine ShotIndicator::IndicatorChanging(float time) {
    float remaining = time;
    while (remaining > 0) {
        remaining -= Time().deltaTime;
        sprite->color = Blend(startColor, endColor, 1 - remaining / time);
        co_await NextFrame();
    }
    sprite->color = endColor;
    IndicatorReady.Invoke();
    DisableIndicator();
}

}  // namespace sf
