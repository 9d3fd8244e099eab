#include "persons/EyeAnimator.h"

#include "platform/Engine.h"
#include "platform/Random.h"

namespace sf {

SF_REGISTER_COMPONENT(EyeAnimator)

namespace {
constexpr float kShortest = 0.5f, kLongest = 2;
constexpr float kBlinkTime = 0.03f;
constexpr Vec3 kShut{1, 0.2f, 1};
constexpr Vec3 kOpen{1, 1, 1};
}  // namespace

// Both timers start at 0, so a fresh eye blinks on its first two frames and then at
// the drawn intervals.
void EyeAnimator::Update() {
    if (counter <= 0) {
        counter = fr;
        fr = Rng().Range(kShortest, kLongest);
        StartRoutine(ScaleEyes());
    } else {
        counter -= Time().deltaTime;
    }
}

// A blink cut short by the face switching masks would leave the eyes shut.
void EyeAnimator::OnDisable() {
    transform().SetLocalScale(kOpen);
    blinking = false;
}

// A blink started during another one squashes again; the earlier restore comes first.
Routine EyeAnimator::ScaleEyes() {
    transform().SetLocalScale(kShut);
    blinking = true;
    co_await WaitForSeconds(kBlinkTime);
    transform().SetLocalScale(kOpen);
    blinking = false;
}

}  // namespace sf
