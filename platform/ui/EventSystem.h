#pragma once
// The interface's side of pointers: which widget a screen point is over, whether a
// finger or the mouse is over the interface (so a tap on a button does not also fire
// the weapon), and which button a press and its release belong to. Every finger is
// its own pointer; the mouse is pointer -1. Owned by the UiSystem.
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"

namespace sf {
class GameObject;
class Input;
}  // namespace sf

namespace sf::ui {

class UiSystem;

class EventSystem {
public:
    static constexpr int kMousePointer = -1;

    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    // The current engine's event system (never null while an engine exists).
    static EventSystem* current();

    // True when the finger `fingerId` is down over a widget that catches taps on an
    // enabled canvas; false for a finger that is not down. -1 asks for the mouse.
    bool IsPointerOverGameObject(int fingerId);
    // The same for the mouse, or the primary pointer's position on a touch screen.
    bool IsPointerOverGameObject() { return IsPointerOverGameObject(kMousePointer); }
    // The object of the topmost widget that catches taps at `screenPoint`, or null.
    GameObject* RaycastObject(Vec2 screenPoint);

    // Hands this frame's presses and releases to buttons (UiSystem::BeginFrame).
    void Dispatch(const Input& input);
    void Clear() { presses_.clear(); }

private:
    struct Press {
        int pointer;
        Ref<Button> button;
    };
    Button* ButtonAt(Vec2 screenPoint);
    void OnPress(int pointer, Vec2 at);
    void OnRelease(int pointer, Vec2 at);
    void RefreshPressedLooks(const Input& input);
    static bool PointerPosition(const Input& input, int pointer, bool device, Vec2& out);

    UiSystem& ui_;
    std::vector<Press> presses_;
};

}  // namespace sf::ui
