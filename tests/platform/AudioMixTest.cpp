// The mix as a player hears it, rendered through OpenAL's loopback device: the limiter
// that keeps bursts of shots below full scale, the music bus ducking under the results,
// and the variation that keeps a repeated shot from sounding the same each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Assets.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"

namespace sf {
namespace {

constexpr int kRate = 44100;

std::shared_ptr<const AudioClip> GameSound(const char* name) {
    return std::make_shared<AudioClip>(AudioClip::Load(AssetDatabase::FullPath(std::string("sounds/") + name)));
}

std::shared_ptr<const AudioClip> Tone(float seconds, float level) {
    std::vector<float> s(size_t(seconds * float(kRate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = level * std::sin(float(i) * 0.07f);
    return std::make_shared<AudioClip>(AudioClip::FromFloat("tone", kRate, s));
}

class AudioMix : public ::testing::Test {
protected:
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        device->Render(out);
        return out;
    }
    static float Peak(const std::vector<float>& s) {
        float p = 0;
        for (float v : s) p = std::max(p, std::abs(v));
        return p;
    }
    static float Rms(const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += double(v) * v;
        return float(std::sqrt(sum / double(s.size())));
    }
    std::unique_ptr<AudioDevice> device = AudioDevice::OpenLoopback(kRate);
};

TEST_F(AudioMix, TwentyOverlappingShotsStayBelowFullScale) {
    ASSERT_TRUE(device->IsLoopback());
    ASSERT_TRUE(device->HasLimiter());
    // The loudest shot at full volume, twenty times, each 10 ms after the last: the
    // sum would reach many times full scale.
    auto shot = GameSound("shot_shotgun.json");
    std::vector<std::unique_ptr<AudioVoice>> guns;
    float burstPeak = 0, firstPeak = 0;
    for (int i = 0; i < 20; ++i) {
        guns.push_back(std::make_unique<AudioVoice>(device.get()));
        guns.back()->SetClip(shot);
        guns.back()->Play();
        float p = Peak(Render(kRate / 100));
        if (i == 0) firstPeak = p;
        burstPeak = std::max(burstPeak, p);
    }
    burstPeak = std::max(burstPeak, Peak(Render(kRate / 2)));
    EXPECT_LT(burstPeak, 1.f) << "the burst clips";
    EXPECT_GT(burstPeak, firstPeak * 0.9f) << "the limiter tames the burst, it does not bury it";
    EXPECT_GT(firstPeak, 0.3f) << "one shot plays loud";
}

TEST_F(AudioMix, EffectsKeepWithinHeadroomAndTheMusicKeepsItsLevel) {
    struct Case {
        AudioBus bus;
        float expectedPeak;
    };
    // A tone peaking at 0.95: as an effect the budget brings it to the mix's headroom
    // (0.8); as music it is left alone, so it never dips when shots start.
    for (Case c : {Case{AudioBus::Effects, 0.8f}, Case{AudioBus::Music, 0.95f}}) {
        SCOPED_TRACE(int(c.bus));
        AudioVoice voice(device.get());
        voice.SetBus(c.bus);
        voice.SetClip(Tone(0.5f, 0.95f));
        voice.Play();
        Render(kRate / 20);
        EXPECT_NEAR(Peak(Render(kRate / 10)), c.expectedPeak, 0.02f);
        voice.Stop();
        Render(kRate / 10);
        device->StepMixer(0);  // the stopped effect leaves the budget
    }
}

TEST_F(AudioMix, MusicDucksUnderTheResultsAndComesBack) {
    AudioVoice music(device.get()), effect(device.get());
    music.SetBus(AudioBus::Music);
    music.SetClip(Tone(1.f, 0.2f));
    music.SetLoop(true);
    music.Play();
    Render(kRate / 20);  // OpenAL eases into the first gain
    const float full = Rms(Render(kRate / 10));

    device->DuckBus(AudioBus::Music, 0.25f, 0.4f);
    device->StepMixer(0.2);
    EXPECT_NEAR(device->BusGain(AudioBus::Music), 0.625f, 1e-4f) << "half-way through the fade";
    device->StepMixer(0.3);
    EXPECT_FLOAT_EQ(device->BusGain(AudioBus::Music), 0.25f);
    EXPECT_FLOAT_EQ(device->BusGain(AudioBus::Effects), 1.f);
    Render(kRate / 20);
    EXPECT_NEAR(Rms(Render(kRate / 10)) / full, 0.25f, 0.03f);

    // An effect started while the music is down plays at its own full volume.
    effect.SetClip(Tone(0.5f, 0.2f));
    effect.Play();
    music.Stop();
    Render(kRate / 20);
    EXPECT_NEAR(Rms(Render(kRate / 10)) / full, 1.f, 0.05f);

    device->DuckBus(AudioBus::Music, 1.f, 0.f);
    EXPECT_FLOAT_EQ(device->BusGain(AudioBus::Music), 1.f) << "no fade: at once";
}

TEST_F(AudioMix, RepeatedShotsVaryButThePlainClipRepeatsExactly) {
    // Plays the clip alone on a fresh voice and keeps what it sounded like.
    auto take = [&](const std::shared_ptr<const AudioClip>& clip) {
        AudioVoice voice(device.get());
        voice.PlayOneShot(clip);
        std::vector<float> out = Render(int(clip->Length() * kRate) + 2048);
        Render(kRate / 10);  // silence between, so nothing carries over
        return out;
    };
    auto distance = [](const std::vector<float>& a, const std::vector<float>& b) {
        double d = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) d += std::abs(a[i] - b[i]);
        return d;
    };
    auto shot = GameSound("shot_gun.json");
    ASSERT_GT(shot->TakeCount(), 1);
    ASSERT_GT(shot->PitchVariation(), 0.f);
    std::vector<std::vector<float>> shots;
    for (int i = 0; i < 4; ++i) shots.push_back(take(shot));
    for (int i = 1; i < 4; ++i) EXPECT_GT(distance(shots[0], shots[i]), 1.0) << "shot " << i << " repeats shot 0";

    AudioClip plainClip = shot->Take(0);
    plainClip.SetVariation({}, 0);
    auto plain = std::make_shared<const AudioClip>(std::move(plainClip));
    std::vector<float> a = take(plain), b = take(plain);
    EXPECT_LT(distance(a, b), 1e-3) << "a clip without variation sounds the same every time";
}

}  // namespace
}  // namespace sf
