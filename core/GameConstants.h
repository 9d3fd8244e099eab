#pragma once
// The numbers and texts the game's code, its authored content, the bot and the
// validator must agree on: the weapons a boss can unlock, the physics layers the aim
// and the sight line read, and the tags objects are found and told apart by. Each is
// written here once; content that disagrees is caught by `slowfire --validate`.

namespace sf {

namespace Weapons {
// Weapons are numbered 0 (the pistol every run starts with) to LastWeapon; each beaten
// boss unlocks the next one.
inline constexpr int FirstWeapon = 0;
inline constexpr int LastWeapon = 3;
}  // namespace Weapons

namespace Layers {
// Live hit boxes: what the scan picks, a tap aims at and the bot shoots at. A limp
// body's boxes leave it.
inline constexpr int Target = 10;
inline constexpr int TargetMask = 1 << Target;
// Glass panes (15) and tall cover crates (16): the sight line passes through them,
// so what stands behind is still in sight.
inline constexpr int SeeThroughGlass = 15;
inline constexpr int SeeThroughCover = 16;
inline constexpr int SightMask = ~((1 << SeeThroughGlass) | (1 << SeeThroughCover));
}  // namespace Layers

namespace Tags {
inline constexpr const char* Player = "Player";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* NeutralPerson = "NeutralPerson";  // a hostage
inline constexpr const char* Boss = "Boss";
inline constexpr const char* HitBox = "HitBox";                        // a person's hit box (HitTarget)
inline constexpr const char* Item = "Item";                            // a prop that breaks (Destructable)
inline constexpr const char* Rocket = "Rocket";                        // the boss's rocket
inline constexpr const char* Weapon = "Weapon";                        // a person's weapon
inline constexpr const char* InteractiveWeapon = "InteractiveWeapon";  // a weapon lying in the level
inline constexpr const char* JumpTrigger = "JumpTrigger";
inline constexpr const char* Portal = "Portal";
inline constexpr const char* GameController = "GameController";  // the object with the GameManager
inline constexpr const char* AudioTrack = "AudioTrack";          // the music player kept across scenes
}  // namespace Tags

}  // namespace sf
