#pragma once
// The player's health as a row of hearts: each point has a full and an empty picture
// object, and the panel shows one or the other.
#include <vector>

#include "platform/Component.h"

namespace sf {

class HpPanel : public Component {
    SF_COMPONENT(HpPanel)
public:
    // Full pictures of the health points, in order.
    std::vector<Ref<GameObject>> _healthOnSprites;
    // Empty pictures, in the same order; at least as many as the full ones.
    std::vector<Ref<GameObject>> _healthOffSprites;

    template <class V>
    void Visit(V& v) {
        v("_healthOnSprites", _healthOnSprites);
        v("_healthOffSprites", _healthOffSprites);
    }

    // The first `healthNum` points full, the rest empty; a negative value shows all
    // empty, one above the number of points all full.
    void HealthSpritesSetup(int healthNum);
    void Show();
    void Hide();
};

}  // namespace sf
