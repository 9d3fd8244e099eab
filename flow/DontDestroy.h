#pragma once
// Keeps the background music playing across scene loads. Every scene may bring its own
// music object tagged "AudioTrack"; the first one survives and the copies that later
// scenes bring remove themselves, so the music never restarts or doubles.
#include "platform/Component.h"

namespace sf {

class DontDestroy : public Component {
    SF_COMPONENT(DontDestroy)
public:
    void Start() override;
};

}  // namespace sf
