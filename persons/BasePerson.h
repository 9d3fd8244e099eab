#pragma once
// What every person of a level shares (enemies, the boss, hostages): the game
// controller's face and the player, handed in when the level starts, the person's limb bodies and IK
// solvers, and the one-way switch to a limp ragdoll that also throws off the weapon
// the person carries. While a person lives its limb bodies are kinematic and follow
// the animation.
#include <vector>

#include "persons/IDamageable.h"
#include "platform/Component.h"
#include "platform/animation/TwoBoneIK.h"
#include "platform/physics/Rigidbody.h"

namespace sf {

class GameController;
class Player;

class BasePerson : public Component, public IDamageable {
public:
    static const char* StaticTypeName() { return "BasePerson"; }

    std::vector<Ref<Rigidbody>> BodyParts;  // on this object and its active descendants

    // Keeps the game controller's face and the player; the level controller calls it
    // once per person.
    virtual void Init(GameController* gameController, sf::Player* player);
    void SetIkSolverState(bool state);

    void Awake() override;

protected:
    sf::Player& Player() const;
    GameController& Manager() const;
    // Limbs limp and out of the target layer; the carried weapon is thrown with
    // `force` (none for the zero vector) and set spinning either way.
    void ActivatePhysic(Vec3 force);

    std::vector<Ref<TwoBoneIK>> IkComponents;
    GameController* GameManager = nullptr;  // set by Init; lives as long as the level
    sf::Player* player = nullptr;           // set by Init; lives as long as the scene

private:
    void ThrowOffWeapon(Rigidbody& weapon, Vec3 force);
};

}  // namespace sf
