#pragma once
// The flash of a blast: a light that fades out quickly and then switches its own
// object off, so the effect object can be shown again by the next blast. It never
// destroys anything.
#include "platform/Component.h"

namespace sf {

class Light;

class ExplosionLight : public Component {
    SF_COMPONENT(ExplosionLight)
public:
    Ref<Light> lightSource;
    float lightDisableSpeed = 20;  // fraction of the remaining intensity lost per second

    template <class V>
    void Visit(V& v) {
        v("lightSource", lightSource);
        v("lightDisableSpeed", lightDisableSpeed);
    }

    void Update() override;
};

}  // namespace sf
