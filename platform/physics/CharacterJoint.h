#pragma once
// A ball joint with limits (a cone-twist joint), for shoulders, hips and necks: the
// two bodies may swing inside a cone around the joint's `axis` and twist about it.
// `swing1Limit` bounds turning about `secondaryAxis`, `swing2Limit` turning about the
// axis square to both, `twistLimit` turning about `axis` itself; all in degrees
// either way from the rest pose.
#include "platform/physics/Joint.h"

namespace sf {

class CharacterJoint : public Joint {
    SF_COMPONENT(CharacterJoint)
public:
    float swing1Limit = 45;
    float swing2Limit = 45;
    float twistLimit = 20;

    template <class V>
    void Visit(V& v) {
        Joint::Visit(v);
        v("swing1Limit", swing1Limit);
        v("swing2Limit", swing2Limit);
        v("twistLimit", twistLimit);
    }

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace sf
