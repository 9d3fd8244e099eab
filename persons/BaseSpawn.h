#pragma once
// A spawn point: a place in a level where a copy of a template is made. The copy is
// made when the level is built, at the point's position and rotation, and belongs to
// the level (it is put under the level's root), so the level finds the persons it
// made like the ones placed by hand: it hands them the game controller, counts them,
// and destroys them with itself.
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Template.h"

namespace sf {

class BaseSpawn : public Component {
    SF_COMPONENT(BaseSpawn)
public:
    Asset<Template> originTemplate;  // what the point makes

    template <class V>
    void Visit(V& v) {
        v("originTemplate", originTemplate);
    }

    // Makes the copy; returns it.
    virtual GameObject* Spawn();
    GameObject* Spawned() const { return spawned.get(); }

    // The level's own creation runs this before the level hands out the game
    // controller, so what it makes is found with the rest.
    void Awake() override;

private:
    Ref<GameObject> spawned;
};

}  // namespace sf
