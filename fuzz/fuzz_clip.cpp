// An animation clip file.
#include "FuzzSupport.h"
#include "platform/animation/AnimationClip.h"

// Gives the raw input to the clip reader as text; without ParseInput, Setup must be called here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::fuzz::Setup();
    sf::ContentErrors errors;
    sf::AnimationClip::FromText(std::string(sf::fuzz::Text(data, size)), "assets/animations/fuzz.clip.json", errors);
    return 0;
}
