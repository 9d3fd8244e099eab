#include "platform/animation/AnimationEventSender.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sf {

bool AnimationEventSender::Send(GameObject& target, const AnimationClip& clip, const ClipEvent& event) {
    bool received = false;
    // Indexed, and only over the components there when the event began: a receiver
    // may add components, which would move the list under an iterator.
    const size_t count = target.components().size();
    for (size_t i = 0; i < count && i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        bool offered = false, finished = false;
        Engine::Guard(c, "AnimationEvent", [&] {
            offered = c->InvokeOperationWithNumber(event.function, event.intParameter);
            finished = true;
        });
        // A receiver that threw did take the event; the guard has logged it.
        received = received || offered || !finished;
    }
    if (!received && std::find(reported_.begin(), reported_.end(), event.function) == reported_.end()) {
        reported_.push_back(event.function);
        Log::Write("Animation event '" + event.function + "' of clip '" + clip.name() + "' on object '" + target.name +
                   "' has no receiver");
    }
    return received;
}

}  // namespace sf
