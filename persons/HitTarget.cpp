#include "persons/HitTarget.h"

#include "persons/Enemy.h"

namespace sf {

SF_REGISTER_COMPONENT(HitTarget)

void HitTarget::BulletImpact(Rigidbody* body, Vec3 bulletDir) {
    controlScr->Damaged(body, bulletDir, isCritical);
    if (!_isHead) return;
    if (auto* enemy = dynamic_cast<Enemy*>(controlScr.get())) enemy->SendHeadShotStatistic();
}

void HitTarget::ShotPrepare(float warningTime) {
    if (auto* enemy = dynamic_cast<Enemy*>(controlScr.get())) enemy->ShotPrepare(warningTime);
}

}  // namespace sf
