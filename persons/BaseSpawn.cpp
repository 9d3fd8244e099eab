#include "persons/BaseSpawn.h"

#include "platform/Engine.h"

namespace sf {

SF_REGISTER_COMPONENT(BaseSpawn)

void BaseSpawn::Awake() { spawned = Spawn(); }

// The level is the root of the point's hierarchy; a point placed on its own makes
// its copy at the top of the scene.
GameObject* BaseSpawn::Spawn() {
    Transform& level = *transform().root();
    Transform* parent = &level == &transform() ? nullptr : &level;
    GameObject* copy = Instantiate(*originTemplate, transform().position(), transform().rotation(), parent);
    return copy;
}

}  // namespace sf
