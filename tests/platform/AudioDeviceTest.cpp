// The sound device and voices: rendered through OpenAL's loopback device, which
// needs no sound card, and on the silent device a machine without one falls back to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioVoice.h"

namespace sf {
namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 64;

std::shared_ptr<const AudioClip> Tone(float seconds, int rate = kRate) {
    std::vector<float> s(size_t(seconds * float(rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(float(i) * 0.07f);
    return std::make_shared<AudioClip>(AudioClip::FromFloat("tone", rate, s));
}

class Loopback : public ::testing::Test {
protected:
    // Renders block by block while the voice plays; returns the samples rendered.
    long RenderUntilQuiet(const AudioVoice& voice, long limit = 10 * kRate) {
        long frames = 0;
        while (voice.IsPlaying() && frames < limit) frames += Render(kBlock);
        return frames;
    }
    long Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        device->Render(out);
        for (float v : out) peak = std::max(peak, std::abs(v));
        return frames;
    }
    std::unique_ptr<AudioDevice> device = AudioDevice::OpenLoopback(kRate);
    float peak = 0;
};

TEST_F(Loopback, PitchTwoPlaysInHalfTheTime) {
    ASSERT_TRUE(device->IsLoopback());
    auto clip = Tone(0.5f);
    AudioVoice voice(device.get());
    voice.SetClip(clip);
    voice.Play();
    const long atOne = RenderUntilQuiet(voice);
    EXPECT_GT(peak, 0.4f) << "the clip reached the output";
    voice.SetPitch(2);
    voice.Play();
    const long atTwo = RenderUntilQuiet(voice);
    const long n = long(clip->Samples().size());
    EXPECT_GE(atOne, n);
    EXPECT_LE(atOne, n + 2 * kBlock);
    EXPECT_GE(atTwo, n / 2);
    EXPECT_LE(atTwo, n / 2 + 2 * kBlock);
}

TEST_F(Loopback, OneShotOutlivesPlayAndClipChangeButNotStop) {
    auto shortClip = Tone(0.05f), otherClip = Tone(0.05f), longClip = Tone(0.4f);
    AudioVoice voice(device.get());
    voice.SetClip(shortClip);
    voice.Play();
    voice.PlayOneShot(longClip, 0.5f);
    voice.SetClip(otherClip);
    voice.Play();
    Render(kRate / 5);  // 0.2 s: both short clips are over
    EXPECT_TRUE(voice.IsPlaying());
    peak = 0;
    Render(kBlock);
    EXPECT_NEAR(peak, 0.25f, 0.03f) << "the one-shot plays at volume x scale";
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    Render(kRate / 100);  // the output limiter looks a few milliseconds ahead
    peak = 0;
    Render(kRate / 10);
    EXPECT_LT(peak, 0.01f);
}

TEST_F(Loopback, EachClipUploadsOnceAndMuteSilencesEverything) {
    auto clip = Tone(0.3f);
    AudioVoice a(device.get()), b(device.get());
    a.SetClip(clip);
    b.SetClip(clip);
    a.SetLoop(true);
    a.Play();
    b.Play();
    b.PlayOneShot(clip);
    EXPECT_EQ(device->UploadedClipCount(), 1u);
    b.PlayOneShot(Tone(0.1f));
    EXPECT_EQ(device->UploadedClipCount(), 2u);

    device->SetMuted(true);
    Render(kRate / 2);
    EXPECT_EQ(peak, 0.f);
    EXPECT_TRUE(a.IsPlaying()) << "muting silences, it does not stop";
    device->SetMuted(false);
    device->SetMasterVolume(0.5f);
    Render(kRate / 20);  // the mixer eases into a new gain
    peak = 0;
    Render(kBlock * 4);
    EXPECT_NEAR(peak, 0.25f, 0.03f);
}

TEST_F(Loopback, ZeroPitchHoldsTheSoundInPlace) {
    auto clip = Tone(0.2f);
    AudioVoice voice(device.get());
    voice.SetClip(clip);
    voice.Play();
    Render(kRate / 10);
    voice.SetPitch(0);
    Render(kRate);  // a whole second, far past the clip's end
    EXPECT_TRUE(voice.IsPlaying());
    voice.SetPitch(1);
    const long rest = RenderUntilQuiet(voice);
    EXPECT_NEAR(double(rest), kRate / 10.0, 2 * kBlock);
}

TEST(SilentAudio, NoDeviceLogsOnceAndVoicesKeepTime) {
    Log::Clear();
    auto device = AudioDevice::Open("no such sound card");
    ASSERT_TRUE(device->IsSilent());
    auto clip = Tone(0.5f);
    AudioVoice voice(device.get());
    voice.SetClip(clip);
    voice.SetPitch(2);
    voice.Play();
    device->Advance(0.2);
    EXPECT_TRUE(voice.IsPlaying());
    device->Advance(0.06);  // 0.26 s at pitch 2 covers the 0.5 s clip
    EXPECT_FALSE(voice.IsPlaying());

    // Time counts at the pitch it passed at; a zero pitch holds the clip in place.
    voice.SetPitch(1);
    voice.Play();
    device->Advance(0.3);
    voice.SetPitch(0);
    device->Advance(10);
    EXPECT_TRUE(voice.IsPlaying());
    voice.SetPitch(0.5f);
    device->Advance(0.35);
    EXPECT_TRUE(voice.IsPlaying());
    device->Advance(0.06);
    EXPECT_FALSE(voice.IsPlaying());

    voice.SetLoop(true);
    voice.Play();
    voice.PlayOneShot(Tone(1));
    device->Advance(100);
    EXPECT_TRUE(voice.IsPlaying());
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());

    voice.SetLoop(false);
    voice.SetPitch(1);
    voice.SetClip(Tone(0.1f));
    voice.PlayOneShot(Tone(0.3f));
    voice.Play();  // does not cut the one-shot, and ends before it
    device->Advance(0.29);
    EXPECT_TRUE(voice.IsPlaying());
    device->Advance(0.02);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(Log::Count("running silent"), 1);
    EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST(SilentAudio, VoiceOutlivesItsDeviceAndCopiesPlayNothing) {
    auto device = AudioDevice::OpenLoopback(kRate);
    auto voice = std::make_unique<AudioVoice>(device.get());
    voice->SetClip(Tone(1));
    voice->SetVolume(0.7f);
    voice->Play();
    AudioVoice copy(*voice);
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_EQ(copy.Clip(), voice->Clip());
    EXPECT_EQ(copy.Volume(), 0.7f);
    device.reset();
    EXPECT_FALSE(voice->IsPlaying());
    voice->Play();  // now on the current device, which is silent here
    EXPECT_TRUE(voice->IsPlaying());
    copy.Stop();
}

}  // namespace
}  // namespace sf
