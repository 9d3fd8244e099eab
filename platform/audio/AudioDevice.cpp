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
// The mix aims below this peak: what sounds together may add up to no more, and the
// output limiter only catches what slips past while gains glide to new values.
constexpr float kHeadroom = 0.8f;
AudioDevice* installed = nullptr;

}  // namespace

struct AudioDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<uint64_t, ALuint> buffers;  // by clip id: each clip uploads once
    std::vector<ALuint> sources;                   // every source made here, for the close
    ALuint pool[kOneShotPool] = {};
    uint64_t poolTicket[kOneShotPool] = {};  // which one-shot holds each pool source
    uint64_t nextTicket = 1;
    bool warnedNoSources = false;
    struct Mix {
        float wanted = 1;      // the gain its voice asked for
        float peak = 0;        // of the clip it plays
        bool budgeted = true;  // an effect: counted and scaled by the budget
    };
    std::unordered_map<ALuint, Mix> mix;  // every source that has played
    float mixScale = 1;                   // applied to every source's wanted gain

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
#ifdef ALC_OUTPUT_LIMITER_SOFT
    const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
#else
    // The browser's OpenAL has no output limiter; the mixer's peak budget still holds.
    const ALCint* attributes = nullptr;
#endif
    if (backend->device) backend->context = alcCreateContext(backend->device, attributes);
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
    result->ReadLimiter();
    result->ApplyListenerGain();
    return result;
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate) {
    auto result = OpenSilent();
    auto backend = std::make_unique<Backend>();
    backend->device = alcLoopbackOpenDeviceSOFT(nullptr);
    // Float output is not limited unless asked: a test must hear what a card would.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY, sampleRate,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_TRUE,      0};
    if (backend->device) backend->context = alcCreateContext(backend->device, attributes);
    if (!backend->context) {
        Log::Write("audio: the loopback device could not be opened; running silent");
        return result;
    }
    result->loopback = true;
    result->sampleRate = sampleRate;
    result->al = std::move(backend);
    result->ReadLimiter();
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
    if (loopback && MakeCurrent())
        alcRenderSamplesSOFT(al->device, out.data(), ALCsizei(out.size()));
    else
        std::fill(out.begin(), out.end(), 0.f);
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

void AudioDevice::ReadLimiter() {
    ALCint on = ALC_FALSE;
#ifdef ALC_OUTPUT_LIMITER_SOFT
    if (alcIsExtensionPresent(al->device, "ALC_SOFT_output_limiter"))
        alcGetIntegerv(al->device, ALC_OUTPUT_LIMITER_SOFT, 1, &on);
#endif
    limiter = on == ALC_TRUE;
    if (!limiter) Log::Write("audio: this OpenAL has no output limiter; loud bursts may clip");
}

void AudioDevice::DuckBus(AudioBus bus, float level, float seconds) {
    Bus& b = buses[int(bus)];
    b.target = std::clamp(level, 0.f, 1.f);
    b.rate = seconds > 0 ? std::abs(b.target - b.gain) / seconds : 0;
    if (seconds <= 0) {
        b.gain = b.target;
        for (AudioVoice* v : voices) v->BusGainChanged(bus);
    }
}

// The loudest the playing effects could add up to is the sum of each one's gain
// times its clip's peak. When that passes the headroom, every effect is turned down
// by the same factor, so a burst keeps its balance and gets no louder. The music is
// left out: it would dip at every shot.
void AudioDevice::Rebalance() {
    if (!MakeCurrent()) return;
    float loudest = 0;
    for (auto& [source, m] : al->mix)
        if (m.budgeted && IsSourcePlaying(source)) loudest += m.wanted * m.peak;
    loudest *= muted ? 0.f : masterVolume;
    float scale = loudest > kHeadroom ? kHeadroom / loudest : 1.f;
    if (scale == al->mixScale) return;
    al->mixScale = scale;
    for (auto& [source, m] : al->mix)
        if (m.budgeted) alSourcef(source, AL_GAIN, m.wanted * scale);
}

float AudioDevice::MixScale() const { return al ? al->mixScale : 1.f; }

void AudioDevice::StepMixer(double seconds) {
    Rebalance();  // sounds that ended leave room for the rest
    for (int i = 0; i < 2; ++i) {
        Bus& b = buses[i];
        if (b.gain == b.target) continue;
        float step = float(seconds) * b.rate;
        b.gain = b.gain < b.target ? std::min(b.gain + step, b.target) : std::max(b.gain - step, b.target);
        for (AudioVoice* v : voices) v->BusGainChanged(AudioBus(i));
    }
}

void AudioDevice::ApplyListenerGain() {
    if (!MakeCurrent()) return;
    alListenerf(AL_GAIN, muted ? 0.f : masterVolume);
    Rebalance();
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
    al->mix.erase(source);
    std::erase(al->sources, source);
}

void AudioDevice::PlaySource(unsigned source, const AudioClip& clip, float pitch, float gain, bool loop, AudioBus bus) {
    if (!source || !MakeCurrent()) return;
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(BufferFor(clip)));
    const bool budgeted = bus == AudioBus::Effects;
    al->mix[source] = {gain, clip.Peak(), budgeted};
    alSourcef(source, AL_GAIN, budgeted ? gain * al->mixScale : gain);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, pitch > 0 ? pitch : 1.f);
    alSourcePlay(source);
    if (pitch <= 0) alSourcePause(source);
    Rebalance();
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
    if (!source || !MakeCurrent()) return;
    Backend::Mix& m = al->mix[source];
    m.wanted = gain;
    // At the mix's current scale: a fade calls this for every voice, every frame, and
    // the next StepMixer rebalances once for all of them.
    alSourcef(source, AL_GAIN, m.budgeted ? gain * al->mixScale : gain);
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

AudioDevice::OneShot AudioDevice::StartOneShot(const AudioClip& clip, float pitch, float gain, AudioBus bus) {
    if (!MakeCurrent()) return 0;
    int chosen = -1;
    for (int i = 0; i < kOneShotPool && chosen < 0; ++i)
        if (!al->pool[i] || !IsSourcePlaying(al->pool[i])) chosen = i;
    if (chosen < 0)  // all busy: the one started longest ago gives way
        chosen = int(std::min_element(al->poolTicket, al->poolTicket + kOneShotPool) - al->poolTicket);
    if (!al->pool[chosen]) al->pool[chosen] = CreateSource();
    if (!al->pool[chosen]) return 0;
    PlaySource(al->pool[chosen], clip, pitch, gain, false, bus);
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
