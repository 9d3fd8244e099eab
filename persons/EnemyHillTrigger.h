#pragma once
// A trigger volume of the enemy hill: each time the player's character enters it, the
// actions wired to it in the level run in order (the hill's StartFly or EndFly, most
// often). Anything else entering it (a bullet, a limb, a thrown weapon) runs nothing.
// In content:
//     "_triggerEnterAction": [{"target": {"ref": "hill"}, "operation": "StartFly"}]
#include "platform/Component.h"
#include "platform/ui/UiEvent.h"

namespace sf {

class EnemyHillTrigger : public Component {
    SF_COMPONENT(EnemyHillTrigger)
public:
    template <class V>
    void Visit(V& v) {
        v("_triggerEnterAction", _triggerEnterAction.bindings);
    }

    void OnTriggerEnter(Collider& other) override;

private:
    ui::UiEvent _triggerEnterAction;
};

}  // namespace sf
