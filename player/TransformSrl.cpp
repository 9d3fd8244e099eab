/*
 * Copies a transform's local pose into plain floats and puts it back onto another transform.
 */
#include "player/TransformSrl.h"

#include "platform/GameObject.h"

namespace sf {

TransformSrl::TransformSrl(const Transform& tfm, std::string path)
        : Name(tfm.gameObject().name), Path(std::move(path)) {
    const Vec3 p = tfm.localPosition();
    const Quat q = tfm.localRotation();
    XPosition = p.x;
    YPosition = p.y;
    ZPosition = p.z;
    XRotation = q.x;
    YRotation = q.y;
    ZRotation = q.z;
    WRotation = q.w;
}

void TransformSrl::ApplyToOtherTransform(Transform* other) const {
    if (!other) return;
    other->SetLocalPosition({XPosition, YPosition, ZPosition});
    // Quat takes w first, while the fields are declared x, y, z, w, so the order differs here.
    other->SetLocalRotation(Quat(WRotation, XRotation, YRotation, ZRotation));
}

}  // namespace sf
