#pragma once
// The engine's sound service: opens the sound output (none in a headless run),
// makes it the device every AudioSource plays on, and each frame moves the clock
// that voices on a silent device keep time by. The clock runs on unscaled time: a
// sound card plays in real time whatever the game's time scale, so slow motion
// changes sounds only through their pitch, with or without a card.
#include <memory>

#include "platform/Engine.h"
#include "platform/audio/AudioDevice.h"

namespace sf {

class AudioSystem : public EngineSystem {
public:
    // Headless: silent, and nothing is logged (there was nothing to open).
    explicit AudioSystem(bool headless);
    // Takes `device` (a loopback one in tests) and makes it current.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);

    AudioDevice& device() { return *output; }
    void BeginFrame() override;

private:
    std::unique_ptr<AudioDevice> output;
};

}  // namespace sf
