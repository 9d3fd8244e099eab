#pragma once
// One animated property of one object in a clip: keys in time order, sampled with
// linear interpolation. Rotations are keyed in Euler degrees but stored and blended
// as quaternions (normalised interpolation along the shorter arc), so a turn never
// takes the long way round; activity steps from key to key.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace sf {

enum class CurveProperty { Position, Rotation, Scale, Active, Color, Alpha };

class AnimationCurve {
public:
    // Reads a curve's "property" text: "position", "rotation", "scale", "active",
    // "alpha" or "material.<colour name>" (the name lands in `colorName`).
    static bool ParseProperty(std::string_view text, CurveProperty& property, std::string& colorName);
    static const char* PropertyLabel(CurveProperty property);

    // Keys must come in increasing time. Vectors use xyz, rotations a quaternion as
    // xyzw, colours rgba, activity and alpha x.
    void AddKey(float time, Vec4 value);
    Vec4 Sample(float time) const;
    bool empty() const { return times.empty(); }

    // Local values are animated: positions, rotations and scales under the parent.
    std::string path;  // child names from the animated object: "Arm/Hand"; "" = itself
    CurveProperty property = CurveProperty::Position;
    std::string colorName;  // for colours: "_EmissionColor", "_Color"
    std::vector<float> times;
    std::vector<Vec4> values;
};

// The quaternion <-> Vec4 packing the curves use.
inline Vec4 PackQuat(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat UnpackQuat(Vec4 v) { return Quat(v.w, v.x, v.y, v.z); }

}  // namespace sf
