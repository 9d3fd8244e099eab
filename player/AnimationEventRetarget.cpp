/*
 * Relays each of its named operations to the Player in pScript, which must be set before the first
 * clip event arrives.
 */
#include "player/AnimationEventRetarget.h"

#include "player/Player.h"

namespace sf {

SF_REGISTER_COMPONENT(AnimationEventRetarget)

void AnimationEventRetarget::MakeStep() { pScript->MakeStepSound(); }
void AnimationEventRetarget::HideWeapon() { pScript->HideWeapon(); }
void AnimationEventRetarget::ShowWeapon() { pScript->ShowWeapon(); }

bool AnimationEventRetarget::InvokeOperation(std::string_view op) {
    // Callers pass these names as text, so a renamed entry no longer answers to the old one.
    return CallOperation<AnimationEventRetarget>(op, {{"MakeStep", &AnimationEventRetarget::MakeStep},
                                                      {"HideWeapon", &AnimationEventRetarget::HideWeapon},
                                                      {"ShowWeapon", &AnimationEventRetarget::ShowWeapon}});
}

}  // namespace sf
