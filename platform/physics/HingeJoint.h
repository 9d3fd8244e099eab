#pragma once
// A hinge, for elbows and knees: the two bodies turn about the joint's `axis` only,
// between `minAngle` and `maxAngle` (degrees from the rest pose; positive turns this
// body about `axis` the way a positive rotation does, relative to the connected body).
#include "platform/physics/Joint.h"

namespace sf {

class HingeJoint : public Joint {
    SF_COMPONENT(HingeJoint)
public:
    float minAngle = -90;
    float maxAngle = 0;

    template <class V>
    void Visit(V& v) {
        Joint::Visit(v);
        v("minAngle", minAngle);
        v("maxAngle", maxAngle);
    }

    // The hinge's angle now, in degrees, signed as the limits are.
    float angle() const;

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace sf
