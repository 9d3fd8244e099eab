#pragma once
// The scenes the game's code loads, by the names the build list (assets/build.json)
// gives them. Content check: every name in LoadedScenes, and the number the consent
// screen moves on to, must be in the build list (slowfire --validate).
#include <array>

namespace sf::SceneNames {

inline constexpr const char* Consent = "Consent";
inline constexpr const char* StartScreen = "StartScreen";        // the pause screen's home button
inline constexpr const char* GameScene = "GameScene";            // from the start screen
inline constexpr const char* SampleScene = "SampleScene";        // the game scene, from the weapon menu
inline constexpr const char* WeaponSelector = "WeaponSelector";  // the game controller's GoToMenu
// Not loaded: the analytics hook compares the active scene's name with it.
inline constexpr const char* BossScene = "BossScene";

// The build number the consent screen loads once the user accepts.
inline constexpr int AfterConsent = 1;

inline constexpr std::array<const char*, 4> LoadedScenes = {StartScreen, GameScene, SampleScene, WeaponSelector};

}  // namespace sf::SceneNames
