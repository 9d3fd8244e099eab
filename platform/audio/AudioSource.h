#pragma once
// The sound emitter component: an authored clip with pitch, volume and looping,
// and the play, play-once and stop operations the game calls. Game code sets the
// fields directly (audioS->pitch = Time().timeScale); the component hands changes
// to its voice before every operation and once a frame, so a sound already playing
// follows them within the frame.
//
// Play restarts the clip; PlayOneShot layers a clip over whatever plays and is not
// cut by a later Play or clip change. With playOnAwake the clip starts each time
// the component becomes active; becoming inactive stops everything it plays.
#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"

namespace sf {

SF_ENUM_NAMES(AudioBus, {0, "Effects"}, {1, "Music"})

class AudioSource : public Component {
    SF_COMPONENT(AudioSource)
public:
    Asset<AudioClip> clip;
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;                 // silent while set, the clip playing on (the music switch)
    AudioBus bus = AudioBus::Effects;  // the music's source says "Music", so it can duck

    template <class V>
    void Visit(V& v) {
        v("clip", clip);
        v("pitch", pitch);
        v("volume", volume);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
        v("mute", mute);
        v("bus", bus);
    }

    void Play();
    // Plays `oneShot` once at `volume` x `volumeScale`; nothing for an empty asset.
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    // True while the clip or a one-shot of this source sounds.
    bool isPlaying() const;
    // The gain the voice plays at now: the volume, or 0 while muted.
    float gain() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ApplyFields() const;
    static void KeepTime();

    mutable AudioVoice voice;  // brought up to the fields on every call, even a query
};

}  // namespace sf
