#pragma once
// A flickering lamp: sits on a light of a level and switches it off, on, off and on
// again within 0.14 s, at random intervals of 0.5 to 8 s of game time (the first after
// 1 to 10 s). A flicker always ends with the light on, and two never overlap.
#include "platform/Component.h"
#include "platform/graphics/Light.h"

namespace sf {

class LightBlink : public Component {
    SF_COMPONENT(LightBlink)
public:
    template <class V>
    void Visit(V&) {}

    float BlinkTime() const { return blinkTime; }

    void Start() override;
    void Update() override;

private:
    Routine Blink();

    Ref<Light> lightPoint;  // the light on this object
    float blinkTime = 0;    // seconds until the next flicker
};

}  // namespace sf
