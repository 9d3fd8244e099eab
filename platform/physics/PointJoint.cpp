/*
 * Pins two bodies with Bullet's point-to-point constraint, which takes just the origins of the two
 * frames, so their rotations have no effect on the joint.
 */
#include "platform/physics/PointJoint.h"

#include <btBulletDynamicsCommon.h>

namespace sf {

SF_REGISTER_COMPONENT(PointJoint)

std::unique_ptr<btTypedConstraint> PointJoint::MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                              const btTransform& frameB) const {
    return std::make_unique<btPoint2PointConstraint>(a, b, frameA.getOrigin(), frameB.getOrigin());
}

}  // namespace sf
