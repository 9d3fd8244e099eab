#include "persons/NeutralPerson.h"

#include "core/GameController.h"
#include "core/StatisticSink.h"
#include "platform/physics/Rigidbody.h"

namespace sf {

SF_REGISTER_COMPONENT(NeutralPerson)

namespace {
constexpr float kPushLift = 0.3f;
constexpr float kPushStrength = 200;
constexpr Vec3 kFallDown{0, -1, 0};
}  // namespace

// Limbs switched on since creation (a carried prop shown later, say) belong to the
// ragdoll too.
void NeutralPerson::Start() {
    BodyParts.clear();
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>()) BodyParts.emplace_back(body);
}

// The push comes first: on the first blow the struck limb is still kinematic and the
// hostage just collapses; later blows move the limp limbs.
void NeutralPerson::Damaged(Rigidbody* targetBody, Vec3 damageDir, bool) {
    if (targetBody) targetBody->AddForce((damageDir + math::Up * kPushLift) * kPushStrength, ForceMode::Impulse);
    if (dead) return;
    Dead();
    Manager().LoseOnLevel();
}

void NeutralPerson::Dead() {
    dead = true;
    ActivatePhysic(kFallDown);
    Manager().Statistic().CountHostageLost();
}

}  // namespace sf
