#pragma once
// One transform's local pose as plain data: its object's name, its path in the
// hierarchy (given by whoever records it), its local position and its local rotation
// as a quaternion. Applied to another transform it puts that one into the recorded
// local pose; the target's parent decides where that lands in the world.
#include <string>

#include "platform/Transform.h"

namespace sf {

struct TransformSrl {
    std::string Name;
    std::string Path;
    float XPosition = 0, YPosition = 0, ZPosition = 0;
    float XRotation = 0, YRotation = 0, ZRotation = 0, WRotation = 1;

    template <class V>
    void Visit(V& v) {
        v("Name", Name);
        v("Path", Path);
        v("XPosition", XPosition);
        v("YPosition", YPosition);
        v("ZPosition", ZPosition);
        v("XRotation", XRotation);
        v("YRotation", YRotation);
        v("ZRotation", ZRotation);
        v("WRotation", WRotation);
    }

    TransformSrl() = default;
    TransformSrl(const Transform& tfm, std::string path);

    // Sets `other`'s local position, then its local rotation; nothing for null.
    // Name and Path are not consulted.
    void ApplyToOtherTransform(Transform* other) const;
};

}  // namespace sf
