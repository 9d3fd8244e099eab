#include "platform/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

namespace sf {

SF_REGISTER_COMPONENT(CharacterJoint)

// Bullet's cone twists about the frame's x axis; its first swing span is about z and
// its second about y.
std::unique_ptr<btTypedConstraint> CharacterJoint::MakeConstraint(btRigidBody& a, btRigidBody& b,
                                                                  const btTransform& frameA,
                                                                  const btTransform& frameB) const {
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
    joint->setLimit(glm::radians(swing2Limit), glm::radians(swing1Limit), glm::radians(twistLimit));
    return joint;
}

}  // namespace sf
