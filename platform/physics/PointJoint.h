#pragma once
// A pin: the two bodies keep the joint's anchor in common and turn freely about it.
#include "platform/physics/Joint.h"

namespace sf {

class PointJoint : public Joint {
    SF_COMPONENT(PointJoint)
public:
    template <class V>
    void Visit(V& v) {
        Joint::Visit(v);
    }

protected:
    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) const override;
};

}  // namespace sf
