#include "frontend/Menu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/GameConstants.h"
#include "core/PlayerPrefsHelper.h"
#include "core/SceneNames.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextFormat.h"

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
constexpr std::array<std::string_view, 4> kWeaponNames = {"Pistol", "Shotgun", "Assault rifle", "Sniper rifle"};
constexpr std::array<std::string_view, 4> kWeaponLines = {
    "Pistol: one sure shot a tap",
    "Shotgun: four pellets, deadly up close",
    "Assault rifle: a burst of three a tap",
    "Sniper rifle: one shot through a whole line",
};
constexpr float kNameAbove = 0.42f;   // world units over a model's middle
constexpr float kShakeWidth = 0.06f;  // world units to each side
constexpr float kShakeTurns = 4;      // side-to-side swings over the answer
const Color kWordsColor{1, 1, 1, 1};
const Color kWordsLit{1.f, 0.44f, 0.26f, 1.f};  // the warning colour of docs/ART.md
constexpr float kWordsLitScale = 1.15f;

// Puts a widget of a full-screen canvas (anchored at the bottom left) over `world`.
void PlaceAt(GameObject& widget, const Camera& camera, Vec3 world) {
    auto* rect = widget.GetComponent<ui::RectTransform>();
    Transform* parent = widget.transform().parent();
    auto* canvas = parent ? parent->gameObject().GetComponent<ui::RectTransform>() : nullptr;
    if (!rect || !canvas || canvas->unitScale().x <= 0 || canvas->unitScale().y <= 0) return;
    const Vec3 p = camera.WorldToScreenPoint(world);
    // Centred across the screen, at the model's height: the models stand in a column.
    Vec2 local = (Vec2(p.x, p.y) - canvas->screenRect().min()) / canvas->unitScale();
    local.x = canvas->rectSize().x * 0.5f;
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = local;
}
}  // namespace

std::string_view Menu::WeaponName(int weaponNum) {
    return weaponNum >= 0 && size_t(weaponNum) < kWeaponNames.size() ? kWeaponNames[size_t(weaponNum)] : "";
}

std::string_view Menu::WeaponLine(int weaponNum) {
    return weaponNum >= 0 && size_t(weaponNum) < kWeaponLines.size() ? kWeaponLines[size_t(weaponNum)] : "";
}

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
    for (size_t k = 0; k < names.size(); ++k)
        if (names[k]) names[k]->text = std::string(WeaponName(int(k)));
    for (size_t k = 0; k < locks.size(); ++k)
        if (locks[k]) locks[k]->SetActive(int(k) > unlocked);
    for (size_t k = 0; k < lockWords.size(); ++k)
        if (lockWords[k] && int(k) > unlocked) lockWords[k]->text = UnlockWords(int(k) - unlocked);
}

// Each boss unlocks the next weapon, so the weapon two places past the last unlocked
// one takes two more bosses.
std::string Menu::UnlockWords(int bossesToGo) {
    return bossesToGo <= 1 ? std::string("Beat the next boss") : Format("Beat {0} more bosses", bossesToGo);
}

void Menu::Update() {
    if (GetInput().GetMouseButtonDown(0) && !inAction) CheckTap();
    if (lerpedMoveTr) Glide();
    if (denied_ >= 0) Answer(Time().unscaledDeltaTime);
}

void Menu::LateUpdate() { PlaceLabels(); }

// The names and locks follow their models on screen, whatever the screen's shape.
void Menu::PlaceLabels() {
    Camera* camera = Camera::main();
    if (!camera) return;
    for (size_t k = 0; k < weapons.size() && k < weapon_ghosts.size(); ++k) {
        const GameObject* model = weapons[k] && weapons[k]->activeSelf() ? weapons[k].get() : weapon_ghosts[k].get();
        if (!model) continue;
        const Vec3 at = model->transform().position();
        if (k < names.size() && names[k]) PlaceAt(names[k]->gameObject(), *camera, at + kNameAbove * math::Up);
        if (k < locks.size() && locks[k]) PlaceAt(*locks[k], *camera, at);
    }
}

// A locked placeholder that is tapped, by its object or a part of it; -1 for anything else.
int Menu::LockedNumber(const GameObject& met) const {
    for (size_t k = 0; k < weapon_ghosts.size(); ++k) {
        if (int(k) <= unlocked || !weapon_ghosts[k]) continue;
        for (const Transform* t = &met.transform(); t; t = t->parent())
            if (&t->gameObject() == weapon_ghosts[k].get()) return int(k);
    }
    return -1;
}

void Menu::LockedTap(int weaponNum) {
    if (weaponNum < 0 || size_t(weaponNum) >= weapon_ghosts.size() || !weapon_ghosts[size_t(weaponNum)]) return;
    if (denied_ >= 0) Answer(kDeniedSeconds);  // the answer before ends where it began
    denied_ = weaponNum;
    deniedAge_ = 0;
    deniedHome_ = weapon_ghosts[size_t(weaponNum)]->transform().position();
    if (deniedSound) deniedSound->Play();
    Answer(0);
}

// A side-to-side shake that dies away, the words lit and a little larger until it ends.
void Menu::Answer(float dt) {
    deniedAge_ += dt;
    const float u = std::clamp(deniedAge_ / kDeniedSeconds, 0.f, 1.f);
    Transform& model = weapon_ghosts[size_t(denied_)]->transform();
    const float swing = std::sin(u * kShakeTurns * 2 * 3.14159265f) * kShakeWidth * (1 - u);
    model.SetPosition(deniedHome_ + Vec3(swing, 0, 0));
    ui::Text* words = size_t(denied_) < lockWords.size() ? lockWords[size_t(denied_)].get() : nullptr;
    if (words) {
        words->color = u < 1 ? kWordsLit : kWordsColor;
        const float scale = u < 1 ? kWordsLitScale : 1.f;
        words->transform().SetLocalScale({scale, scale, 1});
    }
    if (u >= 1) denied_ = -1;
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
    if (const int locked = LockedNumber(met); locked >= 0) {
        LockedTap(locked);
        return;
    }
    const int number = WeaponNumber(met.name);
    if (number < 0) return;
    SetWeaponType(number);
    lerpedMoveTr = &met.transform();
}

void Menu::SetWeaponType(int weaponNum) {
    inAction = true;
    // The choice is made: the labels leave the models to themselves, the line at the
    // bottom says what the chosen weapon does.
    if (hint) hint->text = std::string(WeaponLine(weaponNum));
    for (auto& name : names)
        if (name) name->gameObject().SetActive(false);
    for (auto& lock : locks)
        if (lock) lock->SetActive(false);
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
