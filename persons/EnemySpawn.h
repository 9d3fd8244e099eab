#pragma once
// A spawn point for an enemy with armour: the copy is made as by any spawn point, then
// the armour pieces chosen on the point (a shield, a helmet, a bullet-proof vest; any
// of them may be left empty) are put on it at the enemy's own places for them. Armour
// only stops bullets with its own colliders; one blow on a bare hit box still kills.
#include "persons/BaseSpawn.h"

namespace sf {

class EnemySpawn : public BaseSpawn {
    SF_COMPONENT(EnemySpawn)
public:
    Asset<Template> shield;
    Asset<Template> helmet;
    Asset<Template> bulletproofVest;

    template <class V>
    void Visit(V& v) {
        BaseSpawn::Visit(v);
        v("shield", shield);
        v("helmet", helmet);
        v("bulletproofVest", bulletproofVest);
    }

    // The template must carry an Enemy on its root.
    GameObject* Spawn() override;
};

}  // namespace sf
