/*
 * Counts the tagged tracks at start to decide whether its own object goes.
 */
#include "flow/DontDestroy.h"

#include "platform/Engine.h"

namespace sf {

SF_REGISTER_COMPONENT(DontDestroy)

namespace {
constexpr const char* kAudioTrackTag = "AudioTrack";
}

void DontDestroy::Start() {
    // A lone tagged track counts itself, so 1 means no duplicate.
    if (FindGameObjectsWithTag(kAudioTrackTag).size() > 1) Destroy(&gameObject());
    DontDestroyOnLoad(&gameObject());
}

}  // namespace sf
