#pragma once
// The base of every joint: a link between the rigid body on this object and
// `connectedBody`. The joint's frame sits at `anchor` with its main axis along `axis`
// and its secondary axis along `secondaryAxis`, all in this object's own frame; the
// connected body's side of the frame is where that frame lay, seen from the connected
// body, when the joint first switched on. So content authors the rest pose once, and
// the limits of a hinge or a cone-twist joint count from it.
//
// A velocity solver lets a hard blow on a light limb (a head shot) swing it far round
// its joint within one step; after each step a body pulled further than
// `projectionDistance` from its joint is put back at it, so a ragdoll never comes
// apart.
//
// Linked bodies never collide with each other. The link holds while either body
// switches between kinematic and dynamic (the physics world makes the Bullet link
// again for the new bodies) and is gone with either body's object. Two kinematic
// bodies need no link: both follow their transforms.
#include <memory>

#include "platform/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RuntimeSlot.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace sf {

struct JointState;

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0, 0, 0};              // in this object's frame (its scale applies)
    Vec3 axis{1, 0, 0};                // the main axis, in this object's frame
    Vec3 secondaryAxis{0, 1, 0};       // made square to `axis`
    float projectionDistance = 0.02f;  // 0 or less: never put back

    template <class V>
    void Visit(V& v) {
        v("connectedBody", connectedBody);
        v("anchor", anchor);
        v("axis", axis);
        v("secondaryAxis", secondaryAxis);
        v("projectionDistance", projectionDistance);
    }

    Joint();
    Joint(const Joint& other);  // authored fields only
    ~Joint() override;

    // The body on this object (null when there is none).
    Rigidbody* body() const;
    // True while the Bullet link is in the world (some body of the two is dynamic).
    bool IsLinked() const;
    // The joint's anchor in the world as each body carries it; apart only while the
    // link is stretched. On the connected body it is where the rest pose put it.
    Vec3 WorldAnchor() const;
    Vec3 ConnectedWorldAnchor() const;
    // The joint frame in the world as this body, and as the connected body, carries it.
    Quat WorldFrame() const;
    Quat ConnectedWorldFrame() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The Bullet link between `a` (this body) and `b` (the connected body); the frames
    // are about each body's centre of mass, with x along `axis` and y along
    // `secondaryAxis`.
    virtual std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                              const btTransform& frameB) const = 0;
    btTypedConstraint* constraint() const;

private:
    friend class PhysicsWorld;
    // Takes the rest frame from the two objects' poses, once.
    void TakeFrames();

    RuntimeSlot<JointState> state_;
};

}  // namespace sf
