#pragma once
// Blinking: sits on the eyes of a character (an object at scale 1 holding the eye
// meshes) and squashes them flat for 0.03 s at random intervals of 0.5 to 2 s of game
// time, so slow motion slows the blinking too. Outside a blink the eyes are at scale
// (1, 1, 1), also when a face switches masks in the middle of a blink.
#include "platform/Component.h"

namespace sf {

class EyeAnimator : public Component {
    SF_COMPONENT(EyeAnimator)
public:
    template <class V>
    void Visit(V&) {}

    bool Blinking() const { return blinking; }

    void Update() override;
    void OnDisable() override;

private:
    Routine ScaleEyes();

    float counter = 0;  // seconds until the next blink
    float fr = 0;       // the interval the counter takes at the next blink
    bool blinking = false;
};

}  // namespace sf
