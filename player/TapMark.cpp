#include "player/TapMark.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace sf {

SF_REGISTER_COMPONENT(TapMark)

void TapMark::Start() { startScale = transform().localScale(); }

// It holds its size for most of its life and then goes quickly, so the eye finds it.
void TapMark::Update() {
    age += Time().unscaledDeltaTime;
    const float left = 1 - age / std::max(lifeSeconds, 1e-3f);
    if (left <= 0) {
        Destroy(&gameObject());
        return;
    }
    transform().SetLocalScale(startScale * std::sqrt(left));
}

}  // namespace sf
