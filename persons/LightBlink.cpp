/*
 * Counts game time down to the next flicker and runs each flicker as a routine that waits between
 * its switches.
 */
#include "persons/LightBlink.h"

#include "platform/Engine.h"
#include "platform/Random.h"

namespace sf {

SF_REGISTER_COMPONENT(LightBlink)

namespace {
constexpr float kFirstShortest = 1, kFirstLongest = 10;
constexpr float kShortest = 0.5f, kLongest = 8;
constexpr float kOff = 0.04f, kOn = 0.06f;
}  // namespace

void LightBlink::Start() {
    lightPoint = &gameObject().RequireComponent<Light>();
    blinkTime = Rng().Range(kFirstShortest, kFirstLongest);
}

void LightBlink::Update() {
    blinkTime -= Time().deltaTime;
    if (blinkTime > 0) return;
    // The new countdown runs during the flicker too: the shortest draw of 0.5 s, less the
    // flicker's 0.14 s, leaves about 0.36 s of steady light.
    blinkTime = Rng().Range(kShortest, kLongest);
    StartRoutine(Blink());
}

Routine LightBlink::Blink() {
    lightPoint->SetEnabled(false);
    co_await WaitForSeconds(kOff);
    lightPoint->SetEnabled(true);
    co_await WaitForSeconds(kOn);
    lightPoint->SetEnabled(false);
    co_await WaitForSeconds(kOff);
    lightPoint->SetEnabled(true);
}

}  // namespace sf
