/*
 * Gathers the enemies found under the hill at start, prepares their bodies and listens for their
 * deaths, then turns the two hill operations, callable by name, into animator triggers. A death
 * notice moves that enemy from the hill to the hill's own parent.
 */
#include "persons/EnemyHillController.h"

#include "platform/physics/Rigidbody.h"

namespace sf {

SF_REGISTER_COMPONENT(EnemyHillController)

int EnemyHillController::Fly() {
    // Hashed on the first call and kept, so later triggers skip the string work.
    static const int id = Animator::StringToHash("StartFly");
    return id;
}

int EnemyHillController::Destroyed() {
    static const int id = Animator::StringToHash("Destroyed");
    return id;
}

// Interpolated bodies would be drawn a physics step behind the moving hill; a death
// turns interpolation on again.
void EnemyHillController::Start() {
    for (Enemy* enemy : GetComponentsInChildren<Enemy>()) {
        for (Ref<Rigidbody>& body : enemy->BodyParts)
            if (body) body->interpolation = RigidbodyInterpolation::None;
        // The notification passes the enemy that died, so one handler serves the whole group.
        enemy->Died.Subscribe(this, [this](Enemy* dead) { Enemy_Died(dead); });
    }
}

void EnemyHillController::Enemy_Died(Enemy* enemy) { enemy->transform().SetParent(transform().parent(), true); }

void EnemyHillController::StartFly() { _animator->SetTrigger(Fly()); }

void EnemyHillController::EndFly() { _animator->SetTrigger(Destroyed()); }

bool EnemyHillController::InvokeOperation(std::string_view op) {
    return CallOperation<EnemyHillController>(
        op, {{"StartFly", &EnemyHillController::StartFly}, {"EndFly", &EnemyHillController::EndFly}});
}

}  // namespace sf
