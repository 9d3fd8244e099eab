// The game's authored sounds: every recipe under assets/sounds loads, sounds, does
// not clip, and the music loops without a click at the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioClip.h"

namespace sf {
namespace {

// Loads the sound files of the real asset folder through AssetDatabase and measures their samples,
// so a new recipe or WAV is covered without being listed. The list of names guards the other
// direction: a sound that was deleted or renamed would go unnoticed by the folder scan.
TEST(AudioAssets, EverySoundLoadsAudiblyWithoutClipping) {
    for (const auto& entry : std::filesystem::directory_iterator(AssetDatabase::FullPath("sounds"))) {
        if (entry.path().extension() != ".json" && entry.path().extension() != ".wav") continue;
        // Load takes a path relative to the asset root, while the directory entry holds the full
        // one.
        const std::string path = "sounds/" + entry.path().filename().string();
        ContentErrors errors;
        auto clip = AssetDatabase::Load<AudioClip>(path, errors);
        ASSERT_TRUE(clip) << ToLines(errors);
        EXPECT_GT(clip->Peak(), 0.1f) << path;
        EXPECT_LT(clip->Peak(), 0.99f) << path << " reaches full scale";
        EXPECT_LT(clip->Length(), 20.f) << path;
    }
    // The sounds the game's content refers to by name.
    for (const char* name : {"shot_gun",  "shot_shotgun", "shot_assault",   "shot_sniper", "enemy_shot",  "punch",
                             "hit_body",  "scream_1",     "scream_2",       "scream_3",    "glass_break", "wood_break",
                             "explosion", "door_kick",    "jump",           "pickup",      "throw",       "step",
                             "ui_click",  "coin",         "level_complete", "lose",        "rocket",      "music_loop"})
        EXPECT_TRUE(std::filesystem::exists(AssetDatabase::FullPath(std::string("sounds/") + name + ".json"))) << name;
}

TEST(AudioAssets, MusicLoopsWithoutAClick) {
    auto music = AssetDatabase::LoadOrThrow<AudioClip>("sounds/music_loop.json");
    EXPECT_GE(music->Length(), 8.f);
    EXPECT_LE(music->Length(), 16.f);
    const auto& s = music->Samples();
    int largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // When the loop restarts, the last sample is followed by the first. That jump may be at most a
    // quarter of the largest one between neighbours: with a largest step of 2000, up to 500.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep / 4) << "the seam jumps like a click";
}

}  // namespace
}  // namespace sf
