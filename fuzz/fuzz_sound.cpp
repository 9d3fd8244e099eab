// A sound recipe: read, checked, and rendered to samples.
#include "FuzzSupport.h"
#include "platform/ContentError.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::fuzz::Setup();
    try {
        sf::AudioClip::FromRecipeText("assets/sounds/fuzz.json", sf::fuzz::Text(data, size));
    } catch (const sf::ContentFault&) {
        // refused, as it should be
    }
    return 0;
}
