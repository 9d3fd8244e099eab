/*
 * Holds one voice's settings, its own device source and its running one-shots, and pushes setting
 * changes to the sources in use. The device is bound at first need and may close before the voice
 * does, so a null device is a normal state here. Play state is not ticked: Sync charges the clock
 * time since the last call, so it has to run before a change of pitch, loop or playback that would
 * count that time wrongly.
 */
#include "platform/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/audio/AudioClip.h"

namespace sf {

namespace {
// More one-shots than the device's pool cannot sound at once; older ones are gone.
constexpr size_t kMaxShots = 32;
// Sound variation has its own random numbers: the game's stay untouched by it.
std::minstd_rand& VariationRandom() {
    static std::minstd_rand random(20261225u);
    return random;
}
}  // namespace

AudioVoice::AudioVoice(AudioDevice* device_) : device(device_) {
    if (device) {
        device->Attach(this);
        syncedAt = device->Clock();
    }
}

// Neither the source nor the shots are copied, so two voices never hold the same main source.
AudioVoice::AudioVoice(const AudioVoice& other) : AudioVoice(other.device) {
    clip = other.clip;
    pitch = other.pitch;
    volume = other.volume;
    loop = other.loop;
    bus = other.bus;
}

AudioVoice& AudioVoice::operator=(const AudioVoice& other) {
    if (this == &other) return *this;
    Stop();
    clip = other.clip;
    pitch = other.pitch;
    volume = other.volume;
    loop = other.loop;
    bus = other.bus;
    return *this;
}

AudioVoice::~AudioVoice() {
    if (!device) return;
    device->DestroySource(source);
    device->Detach(this);
}

AudioDevice& AudioVoice::Device() {
    if (!device) {
        device = &AudioDevice::Current();
        device->Attach(this);
        syncedAt = device->Clock();
    }
    return *device;
}

void AudioVoice::DeviceClosing(AudioDevice* closing) {
    if (device != closing) return;
    device = nullptr;
    // The id belonged to the closing device; at zero, the next Play can create one on whichever
    // device Device() binds.
    source = 0;
    playing = false;
    shots.clear();
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> newClip) {
    if (newClip == clip) return;
    // Runs before the swap because its Sync measures the position against the old clip's length.
    StopMain();
    clip = std::move(newClip);
}

void AudioVoice::SetPitch(float newPitch) {
    Sync();
    pitch = newPitch;
    if (!device) return;
    device->SetSourcePitch(source, pitch * mainPitchFactor);
    for (const Shot& s : shots) device->SetSourcePitch(device->OneShotSource(s.handle), pitch * s.pitchFactor);
}

void AudioVoice::SetVolume(float newVolume) {
    volume = std::max(0.f, newVolume);
    ApplyGains();
}

void AudioVoice::SetBus(AudioBus newBus) {
    bus = newBus;
    ApplyGains();
}

void AudioVoice::BusGainChanged(AudioBus changed) {
    if (changed == bus) ApplyGains();
}

float AudioVoice::Gain(float volumeScale) const { return volume * volumeScale * (device ? device->BusGain(bus) : 1.f); }

void AudioVoice::ApplyGains() {
    if (!device) return;
    device->SetSourceGain(source, Gain(1));
    for (const Shot& s : shots) device->SetSourceGain(device->OneShotSource(s.handle), Gain(s.volumeScale));
}

AudioVoice::Pick AudioVoice::PickVariation(const AudioClip& of, const AudioDevice& d) {
    if (d.IsSilent() || (of.TakeCount() == 1 && of.PitchVariation() <= 0)) return {&of, 1.f};
    std::minstd_rand& random = VariationRandom();
    const AudioClip& take = of.Take(int(random() % unsigned(of.TakeCount())));
    float semitones = std::uniform_real_distribution<float>(-of.PitchVariation(), of.PitchVariation())(random);
    // Twelve semitones double the rate: +12 gives 2, -12 gives 0.5 and 0 gives 1.
    return {&take, std::exp2(semitones / 12.f)};
}

void AudioVoice::SetLoop(bool newLoop) {
    // Settles the time so far under the old setting. At pitch 1, a 2 s clip looped for 4.5 s
    // stands at 0.5; were loop cleared first, 4.5 would count as past the end.
    Sync();
    loop = newLoop;
    if (device) device->SetSourceLoop(source, loop);
}

void AudioVoice::Play() {
    if (!clip || clip->Samples().empty()) return;
    AudioDevice& d = Device();
    // Brings syncedAt to now, so time before this start is not charged to the new run from
    // position 0.
    Sync();
    if (!source && !d.IsSilent()) source = d.CreateSource();
    Pick pick = PickVariation(*clip, d);
    mainPitchFactor = pick.pitchFactor;
    d.PlaySource(source, *pick.take, pitch * mainPitchFactor, Gain(1), loop, bus);
    playing = true;
    position = 0;
}

void AudioVoice::PlayOneShot(std::shared_ptr<const AudioClip> shotClip, float volumeScale) {
    if (!shotClip || shotClip->Samples().empty()) return;
    AudioDevice& d = Device();
    Sync();
    if (shots.size() >= kMaxShots) shots.erase(shots.begin());
    Shot s;
    Pick pick = PickVariation(*shotClip, d);
    s.handle = d.StartOneShot(*pick.take, pitch * pick.pitchFactor, Gain(volumeScale), bus);
    s.volumeScale = volumeScale;
    s.pitchFactor = pick.pitchFactor;
    // Sync takes off elapsed time multiplied by the pitch, so on a silent device 3 s at pitch 1.5
    // last 2 s.
    s.remaining = shotClip->Length();
    shots.push_back(s);
}

void AudioVoice::Stop() {
    StopMain();
    if (!device) return;
    for (const Shot& s : shots) device->StopSource(device->OneShotSource(s.handle));
    shots.clear();
}

void AudioVoice::StopMain() {
    Sync();
    playing = false;
    if (device) device->StopSource(source);
}

bool AudioVoice::IsPlaying() const {
    if (!device) return false;
    Sync();
    // Without a source, which is not created on a silent device, the clock-driven flag decides.
    bool main = source && !device->IsSilent() ? device->IsSourcePlaying(source) : playing;
    return main || !shots.empty();
}

bool AudioVoice::ShotPlaying(const Shot& s) const {
    if (!s.handle) return s.remaining > 0;
    return device->IsSourcePlaying(device->OneShotSource(s.handle));
}

// Brings the kept play state up to the device's clock at the current pitch; pitch
// changes sync first, so each stretch of time counts at the pitch it had.
void AudioVoice::Sync() const {
    if (!device) return;
    const double now = device->Clock();
    // A clock that has gone back counts as no time, and a pitch of 0 or less adds none either.
    const double step = pitch > 0 ? std::max(0.0, now - syncedAt) * pitch : 0;
    syncedAt = now;
    if (playing && clip) {
        position += step;
        const double length = clip->Length();
        if (loop)
            position = std::fmod(position, length);
        else
            playing = position < length;
    }
    for (Shot& s : shots) s.remaining -= step;
    // A shot with handle 0 goes when its remaining time is used up, any other when the device
    // reports its source no longer playing.
    std::erase_if(shots, [this](const Shot& s) { return !ShotPlaying(s); });
}

}  // namespace sf
