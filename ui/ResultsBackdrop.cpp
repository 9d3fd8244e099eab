#include "ui/ResultsBackdrop.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace sf {

SF_REGISTER_COMPONENT(ResultsBackdrop)

namespace {
constexpr float kWallGap = 0.3f;   // world units kept in front of a wall behind the character
constexpr float kLookDown = 0.6f;  // the camera looks at the character's chest, under the eye
}  // namespace

// Pulled back along the way the character faced, stopped short of a wall behind it.
void ResultsBackdrop::OnEnable() {
    Camera* eye = Camera::main();
    if (!eye || backdrop_) return;
    const Transform& at = eye->transform();
    Vec3 flat = at.forward();
    flat.y = 0;
    flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : Vec3(0, 0, 1);
    const Vec3 target = at.position() - kLookDown * math::Up;
    Vec3 way = -back * flat + up * math::Up;
    const float length = glm::length(way);
    RaycastHit hit;
    if (Physics().Raycast(target, way / length, hit, length + kWallGap))
        way = way / length * std::max(hit.distance - kWallGap, 0.5f);
    GameObject* o = CurrentScene().CreateObject("ResultsCamera");
    o->tag = "MainCamera";
    o->transform().SetPosition(target + way);
    o->transform().SetRotation(math::LookRotation(glm::normalize(-way)));
    auto* camera = o->AddComponent<Camera>();
    camera->fieldOfView = fieldOfView;
    camera->backgroundColor = eye->backgroundColor;
    eye_ = eye;
    backdrop_ = camera;
    eye->SetEnabled(false);
}

void ResultsBackdrop::OnDisable() {
    if (backdrop_) {
        backdrop_->SetEnabled(false);  // not the main camera for the rest of this frame
        Destroy(&backdrop_->gameObject());
    }
    backdrop_ = nullptr;
    if (eye_) eye_->SetEnabled(true);
    eye_ = nullptr;
}

}  // namespace sf
