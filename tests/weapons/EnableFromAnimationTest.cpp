// Animation events sound and show an animation's own effects by name; the sound's
// index rides in the event's name.
#include "weapons/EnableFromAnimation.h"

#include <gtest/gtest.h>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"

namespace sf {
namespace {

TEST(EnableFromAnimation, EventsPlayTheSoundOfTheirIndexOrTheEffect) {
    // The clip below is loaded by a path relative to this root, so the root is set before the
    // first case.
    AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    struct Case {
        const char* event;
        // False where the name must be refused: "PlaySound(x)" has no numeric index, "PlaySound2"
        // lacks the parentheses, and "Jump" is unknown.
        bool taken;
        int sound;  // the source that plays, -1 for none
        bool effect;
        int number = -1;  // the event's own number, if it carries one
    } cases[] = {{"PlaySound", true, 0, false},      {"PlaySound(2)", true, 2, false}, {"PlayEffect", true, -1, true},
                 {"PlaySound(x)", false, -1, false}, {"PlaySound2", false, -1, false}, {"Jump", false, -1, false},
                 {"PlaySound", true, 1, false, 1},   {"PlayEffect", true, -1, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // A new engine for each case, so a sound or effect started by one case cannot count in the
        // next.
        Engine engine;
        GameObject* rig = engine.scene().CreateObject("Rig");
        auto* relay = rig->AddComponent<EnableFromAnimation>();
        std::vector<AudioSource*> sources;
        for (int i = 0; i < 3; ++i) {
            auto* source = engine.scene().CreateObject("Voice", &rig->transform())->AddComponent<AudioSource>();
            source->clip =
                Asset<AudioClip>(AssetDatabase::LoadOrThrow<AudioClip>("sounds/punch.json"), "sounds/punch.json");
            sources.push_back(source);
            // Filled in creation order, so index i here and in `sources` is the same voice.
            relay->audioSources.emplace_back(source);
        }
        auto* effect = engine.scene().CreateObject("Dust", &rig->transform())->AddComponent<ParticleSystem>();
        relay->effectSource = effect;

        // A negative number selects the plain call. "PlaySound" alone must play source 0, but with
        // number 1 source 1; "PlayEffect" with 2 still plays only the effect.
        EXPECT_EQ(c.number < 0 ? relay->InvokeOperation(c.event) : relay->InvokeOperationWithNumber(c.event, c.number),
                  c.taken);
        // With -1 no i matches, so all three must stay silent.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sources[i]->isPlaying(), i == c.sound) << "source " << i;
        EXPECT_EQ(effect->isPlaying(), c.effect);
    }
}

}  // namespace
}  // namespace sf
