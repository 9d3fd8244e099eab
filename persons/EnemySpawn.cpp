/*
 * Lets the base spawn point make the copy first, then passes each armour template that is set to
 * the copy's Enemy.
 */
#include "persons/EnemySpawn.h"

#include "persons/Enemy.h"

namespace sf {

SF_REGISTER_COMPONENT(EnemySpawn)

GameObject* EnemySpawn::Spawn() {
    GameObject* copy = BaseSpawn::Spawn();
    Enemy& enemy = copy->RequireComponent<Enemy>();
    if (shield) enemy.SpawnShield(*shield);
    if (helmet) enemy.SpawnHelmet(*helmet);
    if (bulletproofVest) enemy.SpawnBulletproofVest(*bulletproofVest);
    return copy;
}

}  // namespace sf
