// The background music outlives scene loads, and the copies later scenes bring go.
#include "flow/DontDestroy.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace sf {
namespace {

GameObject* Music(Engine& engine) {
    GameObject* music = engine.scene().CreateObject("Music");
    music->tag = "AudioTrack";
    music->AddComponent<DontDestroy>();
    return music;
}

TEST(DontDestroy, TheFirstMusicPlaysOnAndLaterCopiesRemoveThemselves) {
    Engine engine;
    Ref<GameObject> first = Music(engine);
    engine.Step();
    EXPECT_TRUE(first->keepOnSceneLoad);

    engine.UnloadScene(true);  // the next scene brings its own music
    Ref<GameObject> copy = Music(engine);
    engine.Step();
    EXPECT_FALSE(copy);
    ASSERT_TRUE(first);
    EXPECT_EQ(engine.scene().FindGameObjectsWithTag("AudioTrack").size(), 1u);
}

}  // namespace
}  // namespace sf
