#include "persons/HitTarget.h"

#include "core/GameConstants.h"
#include "persons/Enemy.h"
#include "platform/ContentRules.h"

namespace sf {

SF_REGISTER_COMPONENT(HitTarget)

namespace {

// Bullets, blasts and death volumes tell a hit box by its tag: a box tagged otherwise
// is never struck.
void HitBoxIsTagged(const HitTarget& box, RuleReport& r) {
    const std::string& tag = box.gameObject().tag;
    if (tag != Tags::HitBox)
        r.Fail("", "its object is tagged \"" + tag + "\", not \"" + Tags::HitBox + "\": no blow would reach it");
}

const bool registered = [] {
    ContentRules::Add<HitTarget>("a hit box is tagged HitBox", HitBoxIsTagged);
    return true;
}();

}  // namespace

void HitTarget::BulletImpact(Rigidbody* body, Vec3 bulletDir) {
    controlScr->Damaged(body, bulletDir, isCritical);
    if (!_isHead) return;
    if (auto* enemy = dynamic_cast<Enemy*>(controlScr.get())) enemy->SendHeadShotStatistic();
}

void HitTarget::ShotPrepare(float warningTime) {
    if (auto* enemy = dynamic_cast<Enemy*>(controlScr.get())) enemy->ShotPrepare(warningTime);
}

}  // namespace sf
