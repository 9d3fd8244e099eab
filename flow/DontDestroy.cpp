/*
 * On start, takes a second object tagged AudioTrack as the sign of a late copy.
 */
#include "flow/DontDestroy.h"

#include "core/GameConstants.h"
#include "platform/Engine.h"

namespace sf {

SF_REGISTER_COMPONENT(DontDestroy)

void DontDestroy::Start() {
    if (FindGameObjectsWithTag(Tags::AudioTrack).size() > 1) Destroy(&gameObject());
    DontDestroyOnLoad(&gameObject());
}

}  // namespace sf
