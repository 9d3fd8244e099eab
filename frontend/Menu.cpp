#include "frontend/Menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/GameConstants.h"
#include "core/SceneNames.h"
#include "flow/PlayerPrefsHelper.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/EventSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(Menu)

namespace {
constexpr float kRayLength = 100;
constexpr float kGlideRate = 3;
constexpr float kLeaveDelay = 1.5f;
constexpr const char* kBackTrigger = "Back";
// Menu numbers by model name; a number is also the weapon's animation number and the
// index of the player's weapon template.
constexpr std::array<std::string_view, 4> kModelNames = {"Gun", "ShotGun", "Assault", "Sniper"};
}  // namespace

int Menu::WeaponNumber(std::string_view objectName) {
    for (size_t i = 0; i < kModelNames.size(); ++i)
        if (kModelNames[i] == objectName) return int(i);
    return -1;
}

// A count out of range (a save edited by hand, a newer version's) shows the weapons
// there are.
void Menu::Start() {
    Time().targetFrameRate = 60;
    Time().timeScale = 1;
    unlocked = PlayerPrefsHelper::ReadInt(GamePrefsKeys::Player_Weapon_unlocked);
    Log::Write("Unlocked " + std::to_string(unlocked));
    for (int k = 0; k <= unlocked; ++k) {
        if (size_t(k) < weapons.size() && weapons[size_t(k)]) weapons[size_t(k)]->SetActive(true);
        if (size_t(k) < weapon_ghosts.size() && weapon_ghosts[size_t(k)]) weapon_ghosts[size_t(k)]->SetActive(false);
    }
}

void Menu::Update() {
    if (GetInput().GetMouseButtonDown(0) && !inAction) CheckTap();
    if (lerpedMoveTr) Glide();
}

// The ray goes from the camera through the pixel under the finger, as the game's
// aiming does. A tap on a button of the screen is the button's, not a choice.
void Menu::CheckTap() {
    ui::EventSystem* events = ui::EventSystem::current();
    if (events) {
        for (const Touch& touch : GetInput().touches())
            if (events->IsPointerOverGameObject(touch.fingerId)) return;
        if (events->IsPointerOverGameObject()) return;
    }
    Camera* camera = Camera::main();
    if (!camera) return;
    const CameraRay ray = camera->ScreenPointToRay(GetInput().mousePosition());
    RaycastHit hit;
    if (!Physics().Raycast(camera->transform().position(), ray.direction, hit, kRayLength)) return;
    GameObject& met = hit.collider->gameObject();
    const int number = WeaponNumber(met.name);
    if (number < 0) return;
    SetWeaponType(number);
    lerpedMoveTr = &met.transform();
}

void Menu::SetWeaponType(int weaponNum) {
    inAction = true;
    // Never a weapon above the unlocked count, whatever model was met.
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Weapon, std::clamp(weaponNum, 0, unlocked));
    StartRoutine(GoPlay());
}

Routine Menu::GoPlay() {
    if (Camera* camera = Camera::main())
        if (auto* animator = camera->GetComponent<Animator>()) animator->SetTrigger(kBackTrigger);
    co_await WaitForSeconds(kLeaveDelay);
    Scenes().LoadScene(SceneNames::SampleScene);
}

// The model comes up to just below the camera's eye and turns to face along its view.
void Menu::Glide() {
    Camera* camera = Camera::main();
    if (!camera) return;
    const Transform& eye = camera->transform();
    const float t = std::min(kGlideRate * Time().deltaTime, 1.f);
    lerpedMoveTr->SetPosition(math::Lerp(lerpedMoveTr->position(), eye.position() - 0.5f * math::Up, t));
    lerpedMoveTr->SetRotation(math::Lerp(lerpedMoveTr->rotation(), math::LookRotation(eye.forward()), t));
}

}  // namespace sf
