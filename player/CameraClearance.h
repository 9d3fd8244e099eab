#pragma once
// Whether the picture looks into solid geometry: the inside of a wall, a door, a
// crate or a person. The view is the character's eye in the first person, so the rule
// is about the short stretch in front of the lens and the way to it:
//
//   a frame is blocked when a solid collider that is not the character's own (its
//   capsule, its limbs, the weapon in hand) either lies on the segment from the
//   character's eye (where its body carries the camera at rest) to the camera, or
//   comes closer to the camera than the corners of its near plane plus `kMargin`.
//
// The first catches a camera pushed through a surface by an animation or a fall; the
// second a surface that the near plane cuts, which the renderer shows from the inside
// (a flat wall of colour and the weapon gone). Trigger volumes are not geometry, and
// neither is a thing drawn with none of its meshes (a loose gun or board hidden at the
// lens): what is not drawn shows no inside.
#include "platform/Math.h"
#include "platform/render/CameraMath.h"

namespace sf {

class Transform;

class CameraClearance {
public:
    // How much room past the near plane the view keeps clear, in world units.
    static constexpr float kMargin = 0.1f;

    // `own` is the character's root: colliders under it do not count (null: all count).
    static bool Blocked(Vec3 eye, const CameraState& view, const Transform* own);
    // The distance from the camera within which geometry blocks the view.
    static float Reach(const CameraState& view);
    // How far back along its own axis the view has to go to be clear, in steps of
    // `step` up to `maxBack`: 0 when it is clear where it is, negative when no step is.
    static float PullBack(Vec3 eye, const CameraState& view, const Transform* own, float step, float maxBack);
};

}  // namespace sf
