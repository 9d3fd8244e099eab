#pragma once
// The sound output: an OpenAL device and context, the clips uploaded to it, the
// pool of sources that one-shot sounds borrow, and the global mute and master volume.
//
// Every source feeds one of two buses, effects or music, each with its own gain the
// game can duck and restore over a short fade. The output runs through a limiter, so
// a burst of overlapping shots gets quieter instead of clipping.
//
// A machine without a sound card still runs the game: the device then runs silent,
// says so in exactly one log line, and every call only keeps track of state, so
// voices still report playing for as long as their clips would sound. A loopback
// device renders on request instead of to a card, which makes sound testable.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>

namespace sf {

class AudioClip;
class AudioVoice;
enum class AudioBus : int { Effects, Music };

class AudioDevice {
public:
    // The system's default output, or the named one; silent when it cannot open.
    static std::unique_ptr<AudioDevice> Open(const char* deviceName = nullptr);
#ifndef __EMSCRIPTEN__
    // Mixes only when asked (Render): mono float samples at `sampleRate`. Needs OpenAL
    // Soft's loopback extension, which the browser's OpenAL (on WebAudio) lacks.
    static std::unique_ptr<AudioDevice> OpenLoopback(int sampleRate = 44100);
#endif
    // Opens nothing and logs nothing: headless runs, and tests of game logic.
    static std::unique_ptr<AudioDevice> OpenSilent();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device that voices without one of their own use: the installed one, else a
    // silent device. SetCurrent does not take ownership; pass null to uninstall.
    static AudioDevice& Current();
    static void SetCurrent(AudioDevice* device);
    static bool HasCurrent();

    bool IsSilent() const;
    bool IsLoopback() const { return loopback; }

    // The time voices keep by when nothing audible tells them: the frame loop advances
    // it by the unscaled frame time, since a sound card plays in real time whatever
    // the game's time scale. A loopback device's clock moves only as it renders.
    void Advance(double seconds);
    double Clock() const { return clock; }
    // Advances by how far `outsideTime` moved since the last call; a clock that
    // starts again from 0 (a new engine) counts from there.
    void Follow(double outsideTime);

#ifndef __EMSCRIPTEN__
    // Loopback only (elsewhere it fills silence): mixes the next `out.size()` samples.
    void Render(std::span<float> out);
#endif
    int SampleRate() const { return sampleRate; }

    // The pause screen's music switch and the settings' volume act here, on everything.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return masterVolume; }
    void SetMuted(bool muted);
    bool IsMuted() const { return muted; }
    // Moves `bus`'s gain to `level` (1: as authored, 0: silent) over `seconds` of real
    // time; 0 seconds changes it at once. The results screen ducks the music this way.
    void DuckBus(AudioBus bus, float level, float seconds);
    float BusGain(AudioBus bus) const { return buses[int(bus)].gain; }
    // Moves the bus fades on by `seconds` of real time (the frame loop calls it).
    void StepMixer(double seconds);
    // Whether the output limiter runs (false on a silent device, or an OpenAL without it).
    bool HasLimiter() const { return limiter; }
    // What every effect source's gain is multiplied by right now to keep their sum in
    // headroom.
    float MixScale() const;

    // [For AudioVoice] Sources are numbers on this device; 0 means "none", which every
    // call accepts and ignores (a silent device only ever hands out 0).
    unsigned CreateSource();
    void DestroySource(unsigned source);
    // `bus` says whether the mixer's budget counts the source: effects are turned down
    // together when they pile up; the music keeps its level (the limiter has it).
    void PlaySource(unsigned source, const AudioClip& clip, float pitch, float gain, bool loop,
                    AudioBus bus = AudioBus::Effects);
    void StopSource(unsigned source);
    // A pitch of 0 or less holds the sound where it is until the pitch rises again.
    void SetSourcePitch(unsigned source, float pitch);
    void SetSourceGain(unsigned source, float gain);
    void SetSourceLoop(unsigned source, bool loop);
    bool IsSourcePlaying(unsigned source) const;

    // One-shots borrow a pool source: the handle stays valid until the pool gives that
    // source to a later one-shot (the oldest is taken when all are busy).
    using OneShot = uint64_t;
    OneShot StartOneShot(const AudioClip& clip, float pitch, float gain, AudioBus bus = AudioBus::Effects);
    // The pool source behind a handle, or 0 once it has been given away.
    unsigned OneShotSource(OneShot shot) const;

    // How many clips have been uploaded to the device (each once, however often played).
    size_t UploadedClipCount() const;

    void Attach(AudioVoice* voice);
    void Detach(AudioVoice* voice);

private:
    struct Backend;
    AudioDevice();
    bool MakeCurrent() const;
    unsigned BufferFor(const AudioClip& clip);
    void ApplyListenerGain();
    void ReadLimiter();
    void Rebalance();

    struct Bus {
        float gain = 1, target = 1;
        float rate = 0;  // gain per second towards the target
    };
    std::unique_ptr<Backend> al;  // null when silent
    Bus buses[2];
    bool limiter = false;
    bool loopback = false;
    int sampleRate = 44100;
    double clock = 0;
    double followed = 0;  // the outside time Follow saw last
    float masterVolume = 1;
    bool muted = false;
    std::unordered_set<AudioVoice*> voices;  // told when the device closes before them
};

}  // namespace sf
