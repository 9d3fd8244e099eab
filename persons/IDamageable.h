#pragma once
// How every blow reaches a person. A person may be struck any number of times, also
// after it has died, and must accept that.
#include "platform/Math.h"

namespace sf {

class Rigidbody;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    // `targetBody` is the struck limb's body, `damageDir` the blow's direction (its
    // length depends on the source), `isCritical` the struck hit box's flag.
    virtual void Damaged(Rigidbody* targetBody, Vec3 damageDir, bool isCritical) = 0;
};

}  // namespace sf
