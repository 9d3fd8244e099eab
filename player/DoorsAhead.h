#pragma once
// The doors of the level the character runs through, and the rule that gets each one
// open before the character reaches it.
//
// A door is a trigger volume named "Door" whose object carries the door's opening
// animation. The volume alone comes too late: it lies about 1.5 units before the
// leaves, and a kick takes 0.38 s to land and the leaves 0.45 s more to swing, so at
// the run speed of 3 the character covered 2.5 units, went up to the closed leaves and
// saw nothing but them until they swung past the lens (for 0.3 s, or near 2 s when a
// slow motion fell on it). So the kick starts by distance instead: once the door is
// nearer than the way the character covers while the kick lands and the leaves swing,
// plus the room the view needs in front of the lens (`kClearance`). Everything counts
// game time, so the rule holds at every time scale; the distance grows with the speed.
// Should a door still be closed when the character gets within `kClearance` of it (a
// door placed right at the start, a very long frame), the run holds there until the
// leaves are open.
#include <vector>

#include "platform/Ref.h"

namespace sf {

class Animation;
class GameObject;
class Transform;

class DoorsAhead {
public:
    // From the camera to the door's plane, the view keeps this much room while the
    // door is closed: the held weapon reaches about 0.6 in front of the lens.
    static constexpr float kClearance = 0.7f;

    // The doors of `level` (null: none).
    void Collect(Transform* level);
    // The door not yet kicked whose kick is due with the eye at `eyeZ`, running at
    // `speed` along +z, when the kick takes `kickSeconds` to land (the leaves' swing
    // comes on top) and a frame `frameSeconds`; null when none is.
    GameObject* DueForKick(float eyeZ, float speed, float kickSeconds, float frameSeconds) const;
    // Marks a door kicked (a door met only by its volume joins the list here).
    void Kicked(GameObject& volume);
    // The kick has landed: the door's animation has been started.
    void Swung(const Animation* doorAnim);
    bool WasKicked(const GameObject& volume) const;
    // The farthest the eye may get along +z from `eyeZ` without coming within
    // `kClearance` of a door whose leaves are not open yet.
    float EyeLimit(float eyeZ) const;

private:
    struct Door {
        Ref<GameObject> volume;
        Ref<Animation> leaves;  // absent: a bare volume, open as soon as it is kicked
        bool kicked = false;
        bool swung = false;
    };
    static float PlaneZ(const Door& door);
    static float SwingSeconds(const Door& door);  // the leaves' animation
    static bool Open(const Door& door);
    Door* Find(const GameObject& volume);

    std::vector<Door> doors_;
};

}  // namespace sf
