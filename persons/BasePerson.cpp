/*
 * Gathers a person's limb bodies and IK solvers on waking, keeps the level's controller and
 * player, and turns the person limp on demand. Derived classes can reach the two pointers through
 * accessors that throw when Init has not run. Going limp works on the lists from Awake, and
 * throwing off a weapon also needs the controller, so both calls must come first.
 */
#include "persons/BasePerson.h"

#include "core/GameConstants.h"
#include "core/GameController.h"
#include "platform/Random.h"
#include "platform/animation/TwoBoneIK.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/HideNearCamera.h"

namespace sf {

namespace {
constexpr int kLimpLayer = 0;
constexpr float kWeaponLift = 0.7f;
constexpr float kWeaponThrow = 3.f;
constexpr float kMaxSpin = 15.f;
}  // namespace

void BasePerson::Awake() {
    // Emptied first, so running Awake again does not list a solver or body twice.
    IkComponents.clear();
    for (TwoBoneIK* ik : GetComponentsInChildren<TwoBoneIK>()) IkComponents.emplace_back(ik);
    BodyParts.clear();
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>()) BodyParts.emplace_back(body);
}

void BasePerson::Init(GameController* gameController, sf::Player* thePlayer) {
    GameManager = gameController;
    player = thePlayer;
}

void BasePerson::SetIkSolverState(bool state) {
    for (Ref<TwoBoneIK>& ik : IkComponents) ik->ikActive = state;
}

GameController& BasePerson::Manager() const {
    if (!GameManager) throw MissingReferenceError("person '" + gameObject().name + "' has no game controller: no Init");
    return *GameManager;
}

sf::Player& BasePerson::Player() const {
    if (!player) throw MissingReferenceError("person '" + gameObject().name + "' has no player: no Init");
    return *player;
}

// Moving the limbs to the default layer takes the person out of the player's target
// scan, which looks at layer 10 only; bullets still reach the corpse.
void BasePerson::ActivatePhysic(Vec3 force) {
    SetIkSolverState(false);
    for (Ref<Rigidbody>& part : BodyParts) {
        Rigidbody& body = *part;
        body.isKinematic = false;
        body.gameObject().layer = kLimpLayer;
        body.interpolation = RigidbodyInterpolation::Interpolate;
        if (body.gameObject().CompareTag(Tags::Weapon)) ThrowOffWeapon(body, force);
    }
}

void BasePerson::ThrowOffWeapon(Rigidbody& weapon, Vec3 force) {
    weapon.transform().SetParent(Manager().LevelRoot(), true);
    weapon.gameObject().RequireComponent<Collider>().SetEnabled(true);
    // Loose now: it may fly at the lens, where it must not cover the view.
    HideNearCamera::Keep(weapon.gameObject());
    // A force of (0, 0, 1) becomes an impulse of (0, 2.1, 3). Without the test, the lift alone
    // would throw the weapon up even for a zero force.
    if (force != Vec3(0)) weapon.AddForce((force + math::Up * kWeaponLift) * kWeaponThrow, ForceMode::Impulse);
    // Drawn in separate statements because C++ leaves the order of calls among function arguments
    // open, which could swap the random values between axes.
    const float x = Rng().Range(0.f, kMaxSpin);
    const float y = Rng().Range(0.f, kMaxSpin);
    const float z = Rng().Range(0.f, kMaxSpin);
    weapon.AddTorque(Vec3(x, y, z), ForceMode::Impulse);
}

}  // namespace sf
