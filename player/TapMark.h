#pragma once
// The small mark left where a tap landed: on the surface its ray met, or far along it
// when it met nothing, so a miss reads as a miss. It keeps the same size on the
// screen at any distance (the player scales it when placing it) and shrinks away in
// `lifeSeconds` of real time, slow motion or not.
#include "platform/Component.h"

namespace sf {

class TapMark : public Component {
    SF_COMPONENT(TapMark)
public:
    float lifeSeconds = 0.8f;

    template <class V>
    void Visit(V& v) {
        v("lifeSeconds", lifeSeconds);
    }

    void Start() override;
    void Update() override;

private:
    Vec3 startScale{1, 1, 1};
    float age = 0;  // real seconds since it was placed
};

}  // namespace sf
