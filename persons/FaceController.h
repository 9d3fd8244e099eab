#pragma once
// Switches an enemy's face masks. Each mask is an object of the enemy's template;
// exactly the one asked for is shown, or none.
#include "persons/EnemyMask.h"
#include "platform/Component.h"

namespace sf {

class FaceController : public Component {
    SF_COMPONENT(FaceController)
public:
    Ref<GameObject> _aggressiveMask;
    Ref<GameObject> _confusionMask;
    Ref<GameObject> _deadMask;

    template <class V>
    void Visit(V& v) {
        v("_aggressiveMask", _aggressiveMask);
        v("_confusionMask", _confusionMask);
        v("_deadMask", _deadMask);
    }

    // Shows the mask's object and hides the other two; None hides all three.
    void SetMask(EnemyMask mask);
};

}  // namespace sf
