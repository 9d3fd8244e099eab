#pragma once
// One sound emitter: a clip with pitch, volume and looping, played and stopped as a
// whole, plus one-shot sounds layered on top. Play restarts the voice's own clip;
// a one-shot borrows a source from the device's pool, so neither a later Play nor a
// clip change cuts it (only Stop does). A one-shot outlives its voice.
//
// Whether the voice is playing is answered by the sound card where there is one;
// on a silent device the voice keeps time itself from the device's clock, so a
// clip "plays" for its length divided by the pitch and game logic sees the same
// answers with or without sound. A pitch of 0 or less holds the sound in place.
//
// Where a sound is heard, each start picks one of the clip's takes and strays its
// pitch as the clip allows; a silent device draws nothing, so headless runs and the
// game logic see exactly the authored clip.
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace sf {

class AudioClip;

class AudioVoice {
public:
    // Without a device the voice takes AudioDevice::Current() when it first needs one.
    explicit AudioVoice(AudioDevice* device = nullptr);
    // A copy has the same settings and device, and plays nothing yet.
    AudioVoice(const AudioVoice& other);
    AudioVoice& operator=(const AudioVoice& other);
    ~AudioVoice();

    // Changing to a different clip stops what Play started; one-shots go on.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    // Changes speed and pitch together, of the clip and of the one-shots still playing.
    void SetPitch(float pitch);
    float Pitch() const { return pitch; }
    void SetVolume(float volume);
    float Volume() const { return volume; }
    void SetLoop(bool loop);
    bool Loop() const { return loop; }
    // The bus it plays on (effects unless told): its gain scales the voice's volume.
    void SetBus(AudioBus bus);
    AudioBus Bus() const { return bus; }

    // Starts the clip from the beginning (nothing without a clip).
    void Play();
    // Plays `clip` once over whatever sounds, at the voice's volume times `volumeScale`.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // Stops the clip and every one-shot of this voice.
    void Stop();
    // True while the clip or any of the voice's one-shots sounds.
    bool IsPlaying() const;

    // [For AudioDevice] The device is closing: the voice forgets it and goes quiet.
    void DeviceClosing(AudioDevice* closing);
    // [For AudioDevice] A bus fade moved: sources on `changed` take the new gain.
    void BusGainChanged(AudioBus changed);

private:
    struct Shot {
        AudioDevice::OneShot handle = 0;  // 0 on a silent device
        float volumeScale = 1;
        float pitchFactor = 1;  // its stray from the voice's pitch
        double remaining = 0;   // clip seconds left, kept for a silent device
    };
    struct Pick {
        const AudioClip* take;
        float pitchFactor;
    };
    // The take and pitch stray for one start of `of` on the device `d`.
    static Pick PickVariation(const AudioClip& of, const AudioDevice& d);
    float Gain(float volumeScale) const;
    void ApplyGains();
    AudioDevice& Device();
    void Sync() const;
    bool ShotPlaying(const Shot& shot) const;
    void StopMain();

    AudioDevice* device = nullptr;  // bound at first need
    std::shared_ptr<const AudioClip> clip;
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    AudioBus bus = AudioBus::Effects;
    float mainPitchFactor = 1;  // the stray of what Play started
    unsigned source = 0;        // made at the first Play on a device with sound

    // Play state as game logic sees it, brought up to the device's clock on every call.
    mutable bool playing = false;
    mutable double position = 0;  // seconds into the clip
    mutable std::vector<Shot> shots;
    mutable double syncedAt = 0;
};

}  // namespace sf
