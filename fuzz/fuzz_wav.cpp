// A WAV sound file's bytes.
#include "FuzzSupport.h"
#include "platform/ContentError.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::fuzz::Setup();
    try {
        sf::AudioClip::FromWav("assets/sounds/fuzz.wav", std::span(data, size));
    } catch (const sf::ContentFault&) {
        // refused, as it should be
    }
    return 0;
}
