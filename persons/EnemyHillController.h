#pragma once
// The enemy hill: a group of enemies standing on a moving piece of scenery. The hill's
// animation carries them ("StartFly" lifts it off, "Destroyed" brings it down); the
// level wires StartFly and EndFly to trigger volumes (EnemyHillTrigger) or to the
// hill's own clips. The enemies standing on the hill when it starts are drawn exactly
// where the hill puts them, and each one that dies is dropped off the hill (moved
// under the hill's parent), so its body falls where it was hit instead of riding on.
#include <string_view>
#include <vector>

#include "persons/Enemy.h"
#include "platform/Component.h"
#include "platform/animation/Animator.h"

namespace sf {

class EnemyHillController : public Component {
    SF_COMPONENT(EnemyHillController)
public:
    template <class V>
    void Visit(V& v) {
        v("_animator", _animator);
    }

    void StartFly();
    void EndFly();

    // Enemies added to the hill after it started are neither prepared nor dropped.
    void Start() override;
    bool InvokeOperation(std::string_view op) override;

private:
    void Enemy_Died(Enemy* enemy);

    static int Fly();
    static int Destroyed();

    Ref<Animator> _animator;
};

}  // namespace sf
