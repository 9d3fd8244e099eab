#pragma once
// The warning above an enemy before it fires: a sprite that shows up at its start
// colour, turns to its end colour over the warning time (game time, so slow motion
// stretches it), then raises IndicatorReady and hides. The component sits on the
// indicator's own object, which is inactive whenever the warning is not shown;
// hiding that object is what ends a colour change.
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/graphics/SpriteRenderer.h"

namespace sf {

class ShotIndicator : public Component {
    SF_COMPONENT(ShotIndicator)
public:
    Ref<SpriteRenderer> sprite;
    Color startColor{1, 1, 0, 1};
    Color endColor{1, 0, 0, 1};
    // Raised when a warning has filled up; the enemy fires on it.
    Notification<> IndicatorReady;

    template <class V>
    void Visit(V& v) {
        v("sprite", sprite);
        v("startColor", startColor);
        v("endColor", endColor);
    }

    // Shows the indicator at its start colour and starts the change over `time`
    // seconds; the first step, counting this frame's time, runs inside the call, so a
    // time of 0 or less completes (and raises IndicatorReady) before it returns.
    void EnableIndicator(float time);
    // Hides the indicator and stops the change; nothing is raised.
    void DisableIndicator();
    bool Showed() const { return showed; }

private:
    void SetShowed(bool value);
    Routine IndicatorChanging(float time);

    bool showed = false;
    RoutineHandle routine;  // the latest colour change
};

}  // namespace sf
