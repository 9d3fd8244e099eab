#pragma once
// A bullet of the busy level: a plain object with no body that flies at 100 m/s and
// looks 1.2 m ahead with a ray every frame. It goes on its first hit or after a
// second of flight, and tells the level which kind of thing it hit.
#include "platform/Component.h"

namespace sf::busy {

class BusyLevelController;

class BusyShot : public Component {
    SF_COMPONENT(BusyShot)
public:
    template <class V>
    void Visit(V& v) {
        (void)v;
    }

    // Set by the spawner right after instantiating.
    void Launch(BusyLevelController& level, Vec3 direction);
    void Update() override;

private:
    BusyLevelController* level_ = nullptr;
    Vec3 direction_{0, 0, 1};
    int updates_ = 0;
};

}  // namespace sf::busy
