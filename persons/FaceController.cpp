/*
 * Sets all three mask objects on every call, so the mask worn before never needs to be remembered.
 */
#include "persons/FaceController.h"

#include "platform/GameObject.h"

namespace sf {

SF_REGISTER_COMPONENT(FaceController)

void FaceController::SetMask(EnemyMask mask) {
    _aggressiveMask->SetActive(mask == EnemyMask::Aggressive);
    _confusionMask->SetActive(mask == EnemyMask::Confusion);
    _deadMask->SetActive(mask == EnemyMask::Dead);
}

}  // namespace sf
