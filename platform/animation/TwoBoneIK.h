#pragma once
// Bends a two-bone chain (root -> mid -> tip, e.g. shoulder, elbow, hand) so the tip
// reaches a target, or points straight at it when it is out of reach. Runs in
// LateUpdate, after the animation update has posed the chain for this frame, and
// only turns the root and mid bones, so bone lengths never change. The bend keeps the
// plane the chain is already bent in, or the one through `hint` (an elbow or knee
// target) when given; `weight` blends from the animated pose (0) to the solved one (1).
#include "platform/Component.h"
#include "platform/Transform.h"

namespace sf {

class TwoBoneIK : public Component {
    SF_COMPONENT(TwoBoneIK)
public:
    Ref<Transform> root;
    Ref<Transform> mid;
    Ref<Transform> tip;
    Ref<Transform> target;
    Ref<Transform> hint;  // optional
    float weight = 1;
    bool ikActive = true;  // game code's switch, besides the component's own

    template <class V>
    void Visit(V& v) {
        v("root", root);
        v("mid", mid);
        v("tip", tip);
        v("target", target);
        v("hint", hint);
        v("weight", weight);
        v("ikActive", ikActive);
    }

    void LateUpdate() override;
    // One solve now, whatever the switches say (LateUpdate calls it when on).
    void Solve();

private:
    void SolveLengths(Vec3 target, Vec3 bendAxis);
    void TurnTowardsHint(Vec3 target);
    Vec3 BendAxis() const;

    bool reportedMissing_ = false;
};

}  // namespace sf
