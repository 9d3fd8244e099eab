/*
 * Owns the sound output, makes it the current device on construction, and each frame advances its
 * clock, then its mixer, by unscaled time.
 */
#include "platform/audio/AudioSystem.h"

namespace sf {

AudioSystem::AudioSystem(bool headless) : AudioSystem(headless ? AudioDevice::OpenSilent() : AudioDevice::Open()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : output(std::move(device)) {
    AudioDevice::SetCurrent(output.get());
}

void AudioSystem::BeginFrame() {
    output->Advance(Time().unscaledDeltaTime);
    output->StepMixer(Time().unscaledDeltaTime);
}

}  // namespace sf
