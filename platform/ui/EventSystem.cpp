#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace sf::ui {

EventSystem* EventSystem::current() {
    if (!Engine::Exists()) return nullptr;
    return &GetUi().eventSystem();
}

// A finger answers by its position in this frame, also in the frame it lifts. The
// mouse answers by the primary pointer (the first touch on a touch screen) when
// asked about, and by the device itself for its own presses.
bool EventSystem::PointerPosition(const Input& input, int pointer, bool device, Vec2& out) {
    if (pointer == kMousePointer) {
        out = device ? input.mouseDevicePosition() : Vec2(input.mousePosition());
        return true;
    }
    for (const Touch& t : input.touches())
        if (t.fingerId == pointer) {
            out = t.position;
            return true;
        }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    Vec2 at;
    if (!PointerPosition(GetInput(), fingerId, false, at)) return false;
    return ui_.Raycast(at) != nullptr;
}

GameObject* EventSystem::RaycastObject(Vec2 screenPoint) {
    const UiElement* e = ui_.Raycast(screenPoint);
    return e ? e->object : nullptr;
}

// The press goes to the nearest enabled button at or above the widget hit, as a tap
// on a button's label presses the button.
Button* EventSystem::ButtonAt(Vec2 screenPoint) {
    const UiElement* e = ui_.Raycast(screenPoint);
    if (!e) return nullptr;
    for (Transform* t = &e->object->transform(); t; t = t->parent())
        if (auto* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

void EventSystem::Dispatch(const Input& input) {
    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began)
            OnPress(t.fingerId, t.position);
        else if (t.phase == TouchPhase::Ended)
            OnRelease(t.fingerId, t.position);
        else if (t.phase == TouchPhase::Canceled)
            std::erase_if(presses_, [&](const Press& p) { return p.pointer == t.fingerId; });
    }
    if (input.MouseDeviceButtonDown()) OnPress(kMousePointer, input.mouseDevicePosition());
    if (input.MouseDeviceButtonUp()) OnRelease(kMousePointer, input.mouseDevicePosition());
    RefreshPressedLooks(input);
}

void EventSystem::OnPress(int pointer, Vec2 at) {
    std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
    if (Button* b = ButtonAt(at)) presses_.push_back({pointer, Ref<Button>(b)});
}

void EventSystem::OnRelease(int pointer, Vec2 at) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == pointer; });
    if (it == presses_.end()) return;
    Button* b = it->button.get();
    presses_.erase(it);
    if (!b) return;  // destroyed while held
    b->SetPressed(false);
    if (ButtonAt(at) != b || !b->IsInteractable()) return;
    b->Click();
    ui_.MarkDirty();  // listeners may have shown, hidden or moved widgets
}

void EventSystem::RefreshPressedLooks(const Input& input) {
    for (Button* b : ui_.buttons()) b->SetPressed(false);
    for (size_t i = 0; i < presses_.size(); ++i) {
        Button* b = presses_[i].button.get();
        Vec2 at;
        if (b && PointerPosition(input, presses_[i].pointer, true, at) && ButtonAt(at) == b) b->SetPressed(true);
    }
}

}  // namespace sf::ui
