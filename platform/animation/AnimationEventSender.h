#pragma once
// Delivers clip events. An event calls its operation, by name, on every component of
// the animated object that offers one (Component::InvokeOperation), each call under
// Engine::Guard so a failing receiver ends only itself. An event that no component
// takes is an authoring slip: it is logged, once per operation name and player, so a
// looping clip does not fill the log.
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace sf {

class GameObject;

class AnimationEventSender {
public:
    // Returns false when no component of `target` offered the operation.
    bool Send(GameObject& target, const AnimationClip& clip, const ClipEvent& event);

private:
    std::vector<std::string> reported_;  // operations already logged as unreceived
};

}  // namespace sf
