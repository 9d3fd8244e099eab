#include "platform/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

namespace sf {

SF_REGISTER_COMPONENT(HingeJoint)

namespace {
// Bullet hinges about the frame's z axis; this turn takes z onto the joint's x axis.
const btQuaternion kZOntoX(btVector3(0, 1, 0), SIMD_HALF_PI);
}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                              const btTransform& frameB) const {
    const btTransform turn(kZOntoX);
    auto joint = std::make_unique<btHingeConstraint>(a, b, frameA * turn, frameB * turn);
    joint->setLimit(glm::radians(minAngle), glm::radians(maxAngle));
    return joint;
}

float HingeJoint::angle() const {
    // Measured from the frames the two bodies carry, so it reads the same whether or
    // not a Bullet link exists (two kinematic bodies have none).
    const Quat relative = glm::inverse(ConnectedWorldFrame()) * WorldFrame();
    // The twist about the frame's x axis.
    const Quat twist = glm::normalize(Quat(relative.w, relative.x, 0, 0));
    float degrees = glm::degrees(2 * std::atan2(twist.x, twist.w));
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

}  // namespace sf
