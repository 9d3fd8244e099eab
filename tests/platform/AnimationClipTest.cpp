// Clips: loading (strict, with errors that name the file and path), sampling, event
// spans, and the legacy clip player that plays them on objects.
#include <gtest/gtest.h>

#include "AnimationFixtures.h"
#include "platform/Log.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace sf {
namespace {

using test::AnimationProbe;
using test::MakeClip;

// Samples come back as four numbers whatever the property: a position uses the first three, a
// rotation is a packed quaternion, and activity is 1 or 0 in x.
TEST(AnimationClip, SamplesPositionsLinearlyRotationsAsQuaternionsAndActivityInSteps) {
    auto clip = MakeClip(R"({ "length": 1, "curves": [
        { "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [2, 4, 0] } ] },
        { "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 90, 0] } ] },
        { "path": "A/B", "property": "active", "keys": [ { "time": 0, "value": true }, { "time": 0.5, "value": false } ] } ] })");
    ASSERT_TRUE(clip);
    const auto& c = clip->curves();
    ASSERT_EQ(c.size(), 3u);
    // A quarter of the way from (0, 0, 0) to (2, 4, 0) is (0.5, 1, 0).
    EXPECT_NEAR(glm::distance(Vec3(c[0].Sample(0.25f)), Vec3(0.5f, 1, 0)), 0, 1e-5);
    EXPECT_NEAR(math::Angle(UnpackQuat(c[1].Sample(0.5f)), math::Euler({0, 45, 0})), 0, 0.05);
    EXPECT_EQ(c[2].path, "A/B");
    // Activity is not blended: the first key holds right up to 0.5, and the second applies from
    // exactly that time.
    EXPECT_EQ(c[2].Sample(0.49f).x, 1);
    EXPECT_EQ(c[2].Sample(0.5f).x, 0);
    EXPECT_EQ(clip->name(), "test") << "without a name, the file's";
}

// From 350 to 10 degrees the short way is 20 degrees through 0, so the middle is no rotation at
// all. Blending the plain numbers would give 180.
TEST(AnimationClip, RotationKeysTakeTheShorterArc) {
    auto clip = MakeClip(R"({ "length": 1, "curves": [ { "property": "rotation",
        "keys": [ { "time": 0, "value": [0, 350, 0] }, { "time": 1, "value": [0, 10, 0] } ] } ] })");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(math::Angle(UnpackQuat(clip->curves()[0].Sample(0.5f)), math::Identity()), 0, 0.05);
}

// An event exactly at the end of a span is left to the next one, so spans laid end to end do not
// report it twice: 0.1 to 0.6 gives nothing although B is at 0.6. The end of a clip that stops is
// the exception, as no later span would report it.
TEST(AnimationClip, EventSpansCountEachLapAndTheEndOnce) {
    auto clip = MakeClip(R"({ "length": 1, "events": [ { "time": 0, "function": "A" }, { "time": 0.6, "function": "B" },
                                                      { "time": 1, "function": "C" } ] })");
    ASSERT_TRUE(clip);
    auto collect = [&](double from, double to, bool loop) {
        std::string seen;
        clip->ForEachEventBetween(from, to, loop, [&](const ClipEvent& e) {
            seen += e.function;
            // True lets the walk go on to the next event.
            return true;
        });
        return seen;
    };
    struct Case {
        double from, to;
        bool loop;
        const char* expected;
    };
    // The looping row, lap by lap: from 0.5 come B and C, the second lap gives A, B, C, and the
    // third gives A and B before 2.7. Where laps meet, the C that ends one comes before the A that
    // starts the next.
    const Case cases[] = {
        {0, 0, false, ""},  // no time passed: nothing, not even time 0
        {0, 0.1, false, "A"},    {0.1, 0.6, false, ""},
        {0.55, 0.7, false, "B"}, {0.7, 1.3, false, "C"},       // the end of a clip that stops counts once
        {1.0, 1.5, false, ""},   {0.5, 2.7, true, "BCABCAB"},  // looping: every lap
    };
    for (const Case& c : cases)
        EXPECT_EQ(collect(c.from, c.to, c.loop), c.expected) << c.from << " to " << c.to << " loop " << c.loop;
}

TEST(AnimationClip, MalformedClipsNameFileAndPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The misspelt members are deliberate. The two huge numbers fail at different stages: 1e400 is
    // too large for a double, so parsing itself fails, while 1e39 parses as a double but exceeds
    // the float range of about 3.4e38 and is refused as a value.
    const Case cases[] = {
        {R"({ "length": 0 })", "/length: must be more than 0"},
        {R"({ "lenght": 1 })", "/lenght: unknown member"},
        {R"({ "length": 1, "curves": [ { "property": "posiiton", "keys": [] } ] })",
         "/curves/0/property: unknown property"},
        {R"({ "length": 1, "curves": [ { "property": "scale", "keys": [ { "time": 0, "value": [1, 1] } ] } ] })",
         "/curves/0/keys/0/value: expected 3 numbers"},
        {R"({ "length": 1, "curves": [ { "property": "active", "keys": [ { "time": 2, "value": true } ] } ] })",
         "/curves/0/keys/0/time: must lie within the clip"},
        {R"({ "length": 1, "curves": [ { "property": "material._Color", "keys": [ { "time": 0, "value": "red" } ] } ] })",
         "/curves/0/keys/0/value: expected a colour"},
        {R"({ "length": 1, "events": [ { "time": 0.5 } ] })", "/events/0/function: missing"},
        {R"({ "length": 1, "curves": [ { "property": "alpha", "keys": [ { "time": 0, "value": 1 } ] },
                                       { "property": "alpha", "keys": [ { "time": 0, "value": 0 } ] } ] })",
         "/curves/1: a second curve"},
        {R"({ "length": 1, )", "invalid JSON"},
        {R"({ "length": 1e400 })", "/length: invalid JSON: number overflow"},
        {R"({ "length": 1, "curves": [ { "property": "alpha", "keys": [ { "time": 0, "value": 1e39 } ] } ] })",
         "/curves/0/keys/0/value: expected a number"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so an error left by one row cannot satisfy the next.
        ContentErrors errors;
        EXPECT_FALSE(AnimationClip::FromText(c.json, "assets/animations/bad.clip.json", errors)) << c.json;
        const std::string error = ToLines(errors);
        // The file and the message are looked for separately and as parts of the text, so a row
        // needs to give only the beginning of a message.
        EXPECT_NE(error.find(std::string("assets/animations/bad.clip.json: ")), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "wanted \"" << c.error << "\" in: " << error;
    }
}

TEST(AnimationClip, LoadsFromTheAssetsFolderAndReportsTheFile) {
    // Must stand before the first load: it points the asset root at the fixtures, and its
    // destructor restores the old root even when an assertion leaves the test early.
    test::FixtureAssets assets;
    ContentErrors errors;
    auto clip = AssetDatabase::Load<AnimationClip>("wave.clip.json", errors);
    ASSERT_TRUE(clip) << ToLines(errors);
    EXPECT_EQ(clip->name(), "wave");
    EXPECT_TRUE(clip->loop());
    EXPECT_FALSE(AssetDatabase::Load<AnimationClip>("broken.clip.json", errors));
    const std::string error = ToLines(errors);
    // The message says "assets/" although the root is the fixture folder: files are reported by
    // their place in the assets, not on the disk.
    EXPECT_NE(error.find("assets/broken.clip.json: /curves/0/keys/1/time: keys must come in increasing time"),
              std::string::npos)
        << error;
}

// --- The legacy clip player.

class LegacyPlayer : public ::testing::Test {
protected:
    // The log is shared by the whole process, so lines from earlier tests would upset the checks
    // for messages below.
    void SetUp() override { Log::Clear(); }
    // An object with a player whose clips are given; the player starts inactive so
    // the test sets its fields first.
    Animation* MakePlayer(bool playAutomatically) {
        GameObject* o = scene.CreateObject("Screen");
        o->SetActive(false);
        // The panel hangs under the player's object because clip paths such as "Panel" are looked
        // up from there.
        panel = scene.CreateObject("Panel", &o->transform());
        probe = panel->AddComponent<AnimationProbe>();
        auto* player = o->AddComponent<Animation>();
        player->playAutomatically = playAutomatically;
        return player;
    }
    // Has to stay above scene: members are initialised in the order of declaration, and the
    // reference is taken from this engine.
    Engine engine;
    Scene& scene = engine.scene();
    GameObject* panel = nullptr;
    AnimationProbe* probe = nullptr;
};

// Half a second long, so 15 frames reach the middle of every curve: y at -5, green at 0.25, alpha
// at 0.5.
const char* kClose = R"({ "name": "ScreenClose", "length": 0.5, "curves": [
    { "path": "Panel", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, -10, 0] } ] },
    { "path": "Panel", "property": "material._EmissionColor", "keys": [ { "time": 0, "value": [0, 0, 0, 1] }, { "time": 0.5, "value": [1, 0.5, 0, 1] } ] },
    { "path": "Panel", "property": "alpha", "keys": [ { "time": 0, "value": 1 }, { "time": 0.5, "value": 0 } ] } ] })";
// Starts at y = 5, away from the panel's resting 0, so even its first pose would show if it played
// when it should not.
const char* kOpen = R"({ "name": "ScreenOpen", "length": 1, "curves": [
    { "path": "Panel", "property": "position", "keys": [ { "time": 0, "value": [0, 5, 0] }, { "time": 1, "value": [0, 0, 0] } ] } ] })";

TEST_F(LegacyPlayer, PlaysItsDefaultClipWhenActivatedAndStopsAtTheEnd) {
    Animation* player = MakePlayer(true);
    player->clip = Asset<AnimationClip>(MakeClip(kClose));
    player->gameObject().SetActive(true);
    // Playing is reported from the activation on, before any frame has run.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->IsPlaying("ScreenClose"));
    engine.Step(15);  // a quarter second of half a second
    EXPECT_NEAR(panel->transform().localPosition().y, -5, 1e-3);
    EXPECT_NEAR(probe->colors["_EmissionColor"].g, 0.25, 1e-3);
    EXPECT_NEAR(probe->alpha, 0.5, 1e-3);
    // 31 frames in all, about 0.517 s: just past the end of the clip.
    engine.Step(16);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(panel->transform().localPosition().y, -10, 1e-4) << "a finished clip holds its last pose";
    EXPECT_NEAR(probe->alpha, 0, 1e-6);
    EXPECT_NE(engine.FindSystem<AnimationSystem>(), nullptr) << "the first player adds the system";
}

// The panel carries three takers of an alpha: the group, the image and the probe. With a group
// present the curve goes to it alone; in the test above, without a group, the probe gets it.
TEST_F(LegacyPlayer, AnAlphaCurveFadesTheCanvasGroupAndLeavesTheBackdropsOwnAlpha) {
    Animation* player = MakePlayer(true);
    auto* group = panel->AddComponent<ui::CanvasGroup>();
    auto* backdrop = panel->AddComponent<ui::Image>();
    backdrop->color = {0.05f, 0.05f, 0.08f, 0.42f};
    player->clip = Asset<AnimationClip>(MakeClip(kClose));
    player->gameObject().SetActive(true);
    engine.Step(15);
    EXPECT_NEAR(group->alpha, 0.5, 1e-3);
    engine.Step(16);
    EXPECT_NEAR(group->alpha, 0, 1e-6);
    EXPECT_FLOAT_EQ(backdrop->color.a, 0.42f) << "the group fades; the see-through backdrop stays see-through";
    // -1 is the probe's starting value, so it was never given an alpha.
    EXPECT_EQ(probe->alpha, -1) << "nor does any other alpha beside the group take the curve";
}

TEST_F(LegacyPlayer, PlaysNamedClipsFromTheBeginning) {
    Animation* player = MakePlayer(false);
    player->clip = Asset<AnimationClip>(MakeClip(kOpen));
    // Play with a name finds a clip in this list, while Play without one starts the default clip
    // set above.
    player->clips = {Asset<AnimationClip>(MakeClip(kClose))};
    player->gameObject().SetActive(true);
    engine.Step(3);
    EXPECT_FALSE(player->IsPlaying()) << "playAutomatically is off";
    // The default clip would have moved the panel to about y = 5, so 0 shows that it did not touch
    // the pose.
    EXPECT_EQ(panel->transform().localPosition().y, 0);

    ASSERT_TRUE(player->Play("ScreenClose"));
    engine.Step(15);
    EXPECT_NEAR(panel->transform().localPosition().y, -5, 1e-3);
    ASSERT_TRUE(player->Play("ScreenClose"));
    engine.Step(6);
    // 6 frames are 0.1 s, a fifth of the way to -10. Had the second Play gone on from the first,
    // 21 frames would have brought the panel to -7.
    EXPECT_NEAR(panel->transform().localPosition().y, -2, 1e-3) << "playing again starts over";

    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(player->IsPlaying("ScreenOpen"));
    engine.Step(30);
    EXPECT_NEAR(panel->transform().localPosition().y, 2.5, 1e-3);
    player->Stop();
    // Had the clip kept running, these 10 frames would have taken y from 2.5 down to about 1.67.
    engine.Step(10);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(panel->transform().localPosition().y, 2.5, 1e-3) << "a stopped clip leaves the pose alone";

    // An unknown name is no exception: Play returns false and leaves a line in the log.
    EXPECT_FALSE(player->Play("ScreenShut"));
    EXPECT_TRUE(Log::Contains("has no clip 'ScreenShut'"));
}

// The curve's path names no child, which must not stop the clip: its events still go out.
TEST_F(LegacyPlayer, SendsClipEventsAndLogsAMissingPathOnce) {
    Animation* player = MakePlayer(true);
    player->clip = Asset<AnimationClip>(MakeClip(R"({ "length": 0.5, "curves": [
        { "path": "Gone", "property": "scale", "keys": [ { "time": 0, "value": [1, 1, 1] } ] } ],
        "events": [ { "time": 0.25, "function": "Hide" }, { "time": 0.5, "function": "End" } ] })"));
    // A second probe, on the player's own object; the one from MakePlayer sits on the child panel
    // and shows that events do not travel down.
    player->gameObject().AddComponent<AnimationProbe>();
    player->gameObject().SetActive(true);
    auto* own = player->gameObject().GetComponent<AnimationProbe>();
    engine.Step(60);
    EXPECT_EQ(own->Heard("Hide"), 1);
    EXPECT_EQ(own->Heard("End"), 1) << "an event at the very end of a clip that stops";
    EXPECT_EQ(probe->Heard("Hide"), 0) << "events go to the animated object only";
    // The clip runs for about 30 frames with the path missing in each, yet the log gets a single
    // line.
    EXPECT_EQ(Log::Count("animates 'Gone', which is not there"), 1);
}

TEST_F(LegacyPlayer, EventsHandTheirNumberToOperationsThatTakeOne) {
    Animation* player = MakePlayer(true);
    player->clip = Asset<AnimationClip>(MakeClip(R"({ "length": 0.5, "events": [
        { "time": 0.1, "function": "PlaySound", "intParameter": 2 }, { "time": 0.2, "function": "PlaySound" },
        { "time": 0.3, "function": "Hide", "intParameter": 7 } ] })"));
    auto* own = player->gameObject().AddComponent<AnimationProbe>();
    player->gameObject().SetActive(true);
    engine.Step(40);
    // The second event gives no intParameter and hands over 0.
    EXPECT_EQ(own->sounds, (std::vector<int>{2, 0}));
    // The probe takes a number only for "PlaySound"; for other names it falls back to the plain
    // call, and the 7 is dropped.
    EXPECT_EQ(own->Heard("Hide"), 1) << "an operation without a number ignores it";
}

}  // namespace
}  // namespace sf
