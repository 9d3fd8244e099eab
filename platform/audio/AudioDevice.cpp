#include "platform/audio/AudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <algorithm>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioVoice.h"

namespace sf {

namespace {

constexpr int kOneShotPool = 16;
AudioDevice* installed = nullptr;

}  // namespace

struct AudioDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<uint64_t, ALuint> buffers;  // by clip id: each clip uploads once
    std::vector<ALuint> sources;                   // every source made here, for the close
    ALuint pool[kOneShotPool] = {};
    uint64_t poolTicket[kOneShotPool] = {};        // which one-shot holds each pool source
    uint64_t nextTicket = 1;
    bool warnedNoSources = false;

    ~Backend() {
        if (context) {
            alcMakeContextCurrent(context);
            if (!sources.empty()) alDeleteSources(ALsizei(sources.size()), sources.data());
            for (auto& [id, buffer] : buffers) alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() {
    for (AudioVoice* v : std::vector<AudioVoice*>(voices.begin(), voices.end())) v->DeviceClosing(this);
    if (installed == this) installed = nullptr;
}

std::unique_ptr<AudioDevice> AudioDevice::OpenSilent() { return std::unique_ptr<AudioDevice>(new AudioDevice()); }

std::unique_ptr<AudioDevice> AudioDevice::Open(const char* deviceName) {
    auto result = OpenSilent();
    auto backend = std::make_unique<Backend>();
    backend->device = alcOpenDevice(deviceName);
    if (backend->device) backend->context = alcCreateContext(backend->device, nullptr);
    if (!backend->context) {
        Log::Write(std::string("audio: no sound device") +
                   (deviceName ? std::string(" \"") + deviceName + "\"" : std::string()) +
                   " could be opened; running silent");
        return result;
    }
    ALCint frequency = 44100;
    alcGetIntegerv(backend->device, ALC_FREQUENCY, 1, &frequency);
    result->sampleRate = frequency;
    result->al = std::move(backend);
    result->ApplyListenerGain();
    return result;
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate) {
    auto result = OpenSilent();
    auto backend = std::make_unique<Backend>();
    backend->device = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    if (backend->device) backend->context = alcCreateContext(backend->device, attributes);
    if (!backend->context) {
        Log::Write("audio: the loopback device could not be opened; running silent");
        return result;
    }
    result->loopback = true;
    result->sampleRate = sampleRate;
    result->al = std::move(backend);
    result->ApplyListenerGain();
    return result;
}
#endif

AudioDevice& AudioDevice::Current() {
    if (installed) return *installed;
    static std::unique_ptr<AudioDevice> fallback = OpenSilent();
    return *fallback;
}

void AudioDevice::SetCurrent(AudioDevice* device) { installed = device; }

bool AudioDevice::HasCurrent() { return installed != nullptr; }

bool AudioDevice::IsSilent() const { return !al; }

// A loopback device's time is what it has rendered, nothing else.
void AudioDevice::Advance(double seconds) {
    if (!loopback) clock += std::max(0.0, seconds);
}

void AudioDevice::Follow(double outsideTime) {
    Advance(outsideTime >= followed ? outsideTime - followed : outsideTime);
    followed = outsideTime;
}

#ifndef __EMSCRIPTEN__
void AudioDevice::Render(std::span<float> out) {
    if (loopback && MakeCurrent()) alcRenderSamplesSOFT(al->device, out.data(), ALCsizei(out.size()));
    else std::fill(out.begin(), out.end(), 0.f);
    clock += double(out.size()) / sampleRate;
}
#endif

void AudioDevice::SetMasterVolume(float volume) {
    masterVolume = std::max(0.f, volume);
    ApplyListenerGain();
}

void AudioDevice::SetMuted(bool mute) {
    muted = mute;
    ApplyListenerGain();
}

void AudioDevice::ApplyListenerGain() {
    if (MakeCurrent()) alListenerf(AL_GAIN, muted ? 0.f : masterVolume);
}

// Several devices can be open at once (a test's loopback beside the game's), and AL
// calls go to whichever context is current.
bool AudioDevice::MakeCurrent() const {
    if (!al) return false;
    if (alcGetCurrentContext() != al->context) alcMakeContextCurrent(al->context);
    return true;
}

unsigned AudioDevice::BufferFor(const AudioClip& clip) {
    auto it = al->buffers.find(clip.Id());
    if (it != al->buffers.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip.Samples();
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * sizeof(int16_t)),
                 clip.SampleRate());
    al->buffers.emplace(clip.Id(), buffer);
    return buffer;
}

unsigned AudioDevice::CreateSource() {
    if (!MakeCurrent()) return 0;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        if (!al->warnedNoSources) Log::Write("audio: out of sound sources; some sounds will not play");
        al->warnedNoSources = true;
        return 0;
    }
    // The game's sound is flat: every source sits on the listener, unattenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    al->sources.push_back(source);
    return source;
}

void AudioDevice::DestroySource(unsigned source) {
    if (!source || !MakeCurrent()) return;
    alDeleteSources(1, &source);
    std::erase(al->sources, source);
}

void AudioDevice::PlaySource(unsigned source, const AudioClip& clip, float pitch, float gain, bool loop) {
    if (!source || !MakeCurrent()) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(BufferFor(clip)));
    alSourcef(source, AL_GAIN, gain);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, pitch > 0 ? pitch : 1.f);
    alSourcePlay(source);
    if (pitch <= 0) alSourcePause(source);
}

void AudioDevice::StopSource(unsigned source) {
    if (source && MakeCurrent()) alSourceStop(source);
}

void AudioDevice::SetSourcePitch(unsigned source, float pitch) {
    if (!source || !MakeCurrent()) return;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (pitch <= 0) {
        if (state == AL_PLAYING) alSourcePause(source);
        return;
    }
    alSourcef(source, AL_PITCH, pitch);
    if (state == AL_PAUSED) alSourcePlay(source);  // only a zero pitch ever pauses
}

void AudioDevice::SetSourceGain(unsigned source, float gain) {
    if (source && MakeCurrent()) alSourcef(source, AL_GAIN, gain);
}

void AudioDevice::SetSourceLoop(unsigned source, bool loop) {
    if (source && MakeCurrent()) alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool AudioDevice::IsSourcePlaying(unsigned source) const {
    if (!source || !MakeCurrent()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

AudioDevice::OneShot AudioDevice::StartOneShot(const AudioClip& clip, float pitch, float gain) {
    if (!MakeCurrent()) return 0;
    int chosen = -1;
    for (int i = 0; i < kOneShotPool && chosen < 0; ++i)
        if (!al->pool[i] || !IsSourcePlaying(al->pool[i])) chosen = i;
    if (chosen < 0)  // all busy: the one started longest ago gives way
        chosen = int(std::min_element(al->poolTicket, al->poolTicket + kOneShotPool) - al->poolTicket);
    if (!al->pool[chosen]) al->pool[chosen] = CreateSource();
    if (!al->pool[chosen]) return 0;
    PlaySource(al->pool[chosen], clip, pitch, gain, false);
    al->poolTicket[chosen] = al->nextTicket++;
    return (al->poolTicket[chosen] << 8) | OneShot(chosen);
}

unsigned AudioDevice::OneShotSource(OneShot shot) const {
    if (!al || !shot) return 0;
    const auto index = size_t(shot & 0xff);
    if (index >= size_t(kOneShotPool) || al->poolTicket[index] != (shot >> 8)) return 0;
    return al->pool[index];
}

size_t AudioDevice::UploadedClipCount() const { return al ? al->buffers.size() : 0; }

void AudioDevice::Attach(AudioVoice* voice) { voices.insert(voice); }

void AudioDevice::Detach(AudioVoice* voice) { voices.erase(voice); }

}  // namespace sf
