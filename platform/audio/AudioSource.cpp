#include "platform/audio/AudioSource.h"

#include "platform/Engine.h"

namespace sf {

SF_REGISTER_COMPONENT(AudioSource)

void AudioSource::Play() {
    ApplyFields();
    voice.Play();
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    ApplyFields();
    voice.PlayOneShot(oneShot.shared(), volumeScale);
}

void AudioSource::Stop() { voice.Stop(); }

bool AudioSource::isPlaying() const {
    ApplyFields();
    return voice.IsPlaying();
}

float AudioSource::gain() const {
    ApplyFields();
    return voice.Volume();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { voice.Stop(); }

void AudioSource::LateUpdate() { ApplyFields(); }

// An engine without an AudioSystem (tests, tools) leaves voices on the silent
// fallback device; its clock then follows the engine's unscaled time, so sounds
// still end when they should.
void AudioSource::KeepTime() {
    if (!AudioDevice::HasCurrent() && Engine::Exists())
        AudioDevice::Current().Follow(Engine::Get().time().unscaledTime);
}

void AudioSource::ApplyFields() const {
    KeepTime();
    if (voice.Clip() != clip.shared()) voice.SetClip(clip.shared());
    if (voice.Pitch() != pitch) voice.SetPitch(pitch);
    const float target = mute ? 0.f : volume;
    if (voice.Volume() != target) voice.SetVolume(target);
    if (voice.Loop() != loop) voice.SetLoop(loop);
    if (voice.Bus() != bus) voice.SetBus(bus);
}

}  // namespace sf
