// The AudioSource component in a running headless engine: content, fields written
// while playing, one-shots, activation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace sf {
namespace {

// Zero samples at 8000 per second: playback time is all these tests look at, and the length
// follows from the sample count, 0.5 s being 4000 samples.
Asset<AudioClip> Silence(float seconds) {
    std::vector<float> s(size_t(seconds * 8000));
    return Asset<AudioClip>(std::make_shared<AudioClip>(AudioClip::FromFloat("quiet", 8000, s)));
}

class AudioSourceScene : public ::testing::Test {
protected:
    // Loads into a scene of its own first, so content with mistakes returns null before anything
    // reaches the engine's scene. Only after Adopt has moved the roots over are they awakened,
    // which is what starts sources that play on awake. Returns the first root.
    GameObject* Load(const nlohmann::json& objects, std::vector<ContentError>& errors) {
        Scene inert;
        if (!ContentLoader::LoadSceneJson({{"objects", objects}}, "test.json", inert, errors)) return nullptr;
        auto roots = engine.scene().Adopt(inert);
        for (GameObject* r : roots) engine.scene().Awaken(r);
        return roots.empty() ? nullptr : roots.front();
    }
    // The engine must be declared before audio, whose initialiser calls it.
    Engine engine;
    AudioSystem& audio = engine.AddSystem<AudioSystem>(true);
};

TEST_F(AudioSourceScene, PlaysOnAwakeFromContentForLengthOverPitch) {
    std::vector<ContentError> errors;
    GameObject* obj = Load(R"([{"name": "Coin", "components": [
        {"type": "AudioSource", "clip": "sounds/coin.json", "pitch": 2, "volume": 0.5}]}])"_json,
                           errors);
    ASSERT_TRUE(obj) << ContentLoader::JoinErrors(errors);
    auto* src = obj->GetComponent<AudioSource>();
    EXPECT_TRUE(src->isPlaying());
    // The engine steps 60 frames a second and pitch 2 halves the playing time: a clip of 0.5 s
    // would take 15 frames. The checks sit one frame before and one frame after the computed end,
    // to allow for rounding.
    const int frames = int(std::ceil(src->clip->Length() / 2 * 60));
    engine.Step(frames - 1);
    EXPECT_TRUE(src->isPlaying());
    engine.Step(2);
    EXPECT_FALSE(src->isPlaying());

    // Looping keeps the sound from ending by itself, so only the deactivation can explain the
    // silence.
    src->loop = true;
    src->Play();
    obj->SetActive(false);
    EXPECT_FALSE(src->isPlaying()) << "an inactive source is quiet";
    obj->SetActive(true);
    EXPECT_TRUE(src->isPlaying()) << "play on awake plays on each activation";
}

TEST_F(AudioSourceScene, BrokenSoundIsAContentError) {
    std::vector<ContentError> errors;
    EXPECT_FALSE(
        Load(R"([{"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/nope.json"}]}])"_json, errors));
    ASSERT_EQ(errors.size(), 2u) << "the field, then the sound's own mistake";
    EXPECT_EQ(errors[0].path, "/objects/0/components/0/clip");
    EXPECT_THAT(errors[0].message, ::testing::HasSubstr("cannot load sound \"sounds/nope.json\""));
    EXPECT_EQ(errors[1].file, "assets/sounds/nope.json");
}

TEST_F(AudioSourceScene, FieldsWrittenWhilePlayingTakeEffectThatFrame) {
    auto* src = engine.scene().CreateObject("S")->AddComponent<AudioSource>();
    src->clip = Silence(1);
    src->Play();
    engine.Step(30);
    src->pitch = 0;  // the pause screen's time scale of 0
    // Ten seconds at pitch 0, far longer than the clip, must not use up any of it. Half a second,
    // 30 frames, is still left afterwards: 20 more frames stay inside it and the next 15 pass its
    // end.
    engine.Step(600);
    EXPECT_TRUE(src->isPlaying());
    src->pitch = 1;
    engine.Step(20);
    EXPECT_TRUE(src->isPlaying());
    engine.Step(15);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceScene, OneShotSurvivesClipChangeAndCopiesStartQuiet) {
    auto* src = engine.scene().CreateObject("S")->AddComponent<AudioSource>();
    src->clip = Silence(0.1f);
    // The one-shot lasts 30 frames and the new clip 12, so at frame 20 isPlaying can only be true
    // because of the one-shot. By frame 32 both are over.
    src->PlayOneShot(Silence(0.5f));
    src->clip = Silence(0.2f);
    src->Play();
    engine.Step(20);
    EXPECT_TRUE(src->isPlaying());
    auto copy = src->Clone();
    EXPECT_FALSE(static_cast<AudioSource&>(*copy).isPlaying());
    engine.Step(12);
    EXPECT_FALSE(src->isPlaying());
}

TEST(AudioSourceWithoutSystem, SoundsEndByTheEngineClock) {
    // No AudioSystem is added here, so the source has to time its clip without one: 30 frames for
    // 0.5 s, checked at 25 and 35.
    Engine engine;
    auto* src = engine.scene().CreateObject("S")->AddComponent<AudioSource>();
    src->clip = Silence(0.5f);
    src->Play();
    engine.Step(25);
    EXPECT_TRUE(src->isPlaying());
    engine.Step(10);
    EXPECT_FALSE(src->isPlaying());
}

}  // namespace
}  // namespace sf
