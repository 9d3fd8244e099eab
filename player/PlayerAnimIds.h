#pragma once
// The player animator's parameter identifiers, hashed once from their names when the
// player is first used.
#include "platform/animation/Animator.h"
#include "player/Player.h"

namespace sf {

struct Player::AnimIds {
    int FootHitDoor = Animator::StringToHash("FootHitDoor");
    int NoWeapon = Animator::StringToHash("NoWeapon");
    int GiveUpWeapon = Animator::StringToHash("GiveUpWeapon");
    int Hit = Animator::StringToHash("HandHit");
    int Death = Animator::StringToHash("Death");
    int GunUp = Animator::StringToHash("GunUp");
    int Destroyed = Animator::StringToHash("BossDestroyed");
    int WeaponAnimationNum = Animator::StringToHash("WeaponAnimationNum");
    int PortalMove = Animator::StringToHash("PortalMove");
    int BossEnter = Animator::StringToHash("BossEnter");
    int Run = Animator::StringToHash("Run");
    int Jump1 = Animator::StringToHash("Jump");
    int Final = Animator::StringToHash("Final");
};

}  // namespace sf
