#include "ui/ResultsBackdrop.h"

#include <algorithm>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sf {

SF_REGISTER_COMPONENT(ResultsBackdrop)

namespace {
constexpr float kWallGap = 0.3f;   // world units kept in front of a wall behind the character
constexpr float kLookDown = 0.6f;  // the camera looks at the character's chest, under the eye

const Transform& RootOf(const Transform& t) {
    const Transform* root = &t;
    while (root->parent()) root = root->parent();
    return *root;
}

bool Under(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}

// How far the way is clear of everything but the character itself (its own body and
// hit boxes stand right behind the eye).
float FreeDistance(Vec3 from, Vec3 direction, float length, const Transform& character) {
    float nearest = length;
    for (const RaycastHit& hit : Physics().RaycastAll(from, direction, length))
        if (hit.collider && !Under(hit.collider->transform(), character)) nearest = std::min(nearest, hit.distance);
    return nearest;
}

// Renderers under the eye (the arms and the held weapon) that are drawn now.
std::vector<Ref<MeshRenderer>> DrawnUnder(GameObject& eye) {
    std::vector<Ref<MeshRenderer>> out;
    for (MeshRenderer* r : eye.GetComponentsInChildren<MeshRenderer>(false))
        if (r->enabled()) out.emplace_back(r);
    return out;
}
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
    const float free = FreeDistance(target, way / length, length + kWallGap, RootOf(at));
    if (free < length + kWallGap) way = way / length * std::max(free - kWallGap, 0.5f);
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
    // The first-person arms would float by the character's head: hidden meanwhile.
    hidden_ = DrawnUnder(eye->gameObject());
    for (Ref<MeshRenderer>& r : hidden_) r->SetEnabled(false);
}

void ResultsBackdrop::OnDisable() {
    if (backdrop_) {
        backdrop_->SetEnabled(false);  // not the main camera for the rest of this frame
        Destroy(&backdrop_->gameObject());
    }
    backdrop_ = nullptr;
    if (eye_) eye_->SetEnabled(true);
    eye_ = nullptr;
    for (Ref<MeshRenderer>& r : hidden_)
        if (r) r->SetEnabled(true);
    hidden_.clear();
}

}  // namespace sf
