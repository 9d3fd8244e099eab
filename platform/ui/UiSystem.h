#pragma once
// Keeps the enabled canvases (each joins in OnEnable and leaves in OnDisable, so
// nothing searches the scene), lays their widgets out, and hands pointer presses to
// buttons through its EventSystem. Runs headless: layout and hit tests need no GL;
// drawing is UiRenderer's job.
//
// In a frame: in BeginFrame, right after input has been applied (it asks the input
// system to apply the frame first, whatever the order the systems were added in),
// the widgets are laid out and presses and releases are handed to buttons, so click
// listeners run before the frame's per-frame steps, in the frame of the release. In
// AfterLateUpdate everything is laid out again for drawing, with what the steps
// changed. Queries in between (IsPointerOverGameObject) see the first layout, redone
// at once when a canvas, graphic or button was enabled or disabled, or a button
// clicked, since; widgets only moved by the steps are hit where they were.
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiElement.h"

namespace sf::ui {

class Canvas;
class RectTransform;

// Pixels of the screen the phone keeps for itself (notch, rounded corners, home
// bar); canvases are laid out inside what is left.
struct SafeAreaInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class UiSystem : public EngineSystem {
public:
    UiSystem();

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    void SetSafeAreaInsets(const SafeAreaInsets& insets);
    const SafeAreaInsets& safeAreaInsets() const { return insets_; }
    // The screen (sf::Screen()) less the insets, in pixels.
    UiRect SafeArea() const;

    EventSystem& eventSystem() { return events_; }

    // Lays out every enabled canvas and rebuilds the draw and hit list.
    void Layout();
    // Lays out again if something changed since the last layout of this frame.
    void EnsureLayout();
    void MarkDirty() { dirty_ = true; }
    static void MarkDirtyIfPresent();
    // Lays out one widget now (its canvas and the chain down to it, then everything
    // below it). False when no enabled canvas is above it.
    bool LayoutBranch(RectTransform& rt);

    // The draw and hit list of the last layout, in draw order.
    const std::vector<UiElement>& elements() const { return elements_; }
    const std::vector<Button*>& buttons() const { return buttons_; }
    // The topmost entry at `screenPoint` that catches taps, or null.
    const UiElement* Raycast(Vec2 screenPoint);

    void BeginFrame() override;
    void AfterLateUpdate() override;
    void BeforeSceneUnload() override;

private:
    struct Branch {
        UiRect rect;
        Vec2 units{1, 1};
        float alpha = 1;
        bool blocksRaycasts = true;
    };
    void SortCanvases();
    Canvas* RootCanvasOf(GameObject& obj) const;
    Branch PlaceCanvas(Canvas& canvas);
    Branch PlaceChild(GameObject& child, const Branch& parent);
    void Walk(GameObject& obj, const Branch& branch, bool gather);
    void Gather(GameObject& obj, const Branch& branch);
    void ApplyButtonTints();

    std::vector<Canvas*> canvases_;  // in the order they were enabled
    std::vector<Canvas*> drawOrder_;
    std::vector<UiElement> elements_;
    std::vector<Button*> buttons_;
    SafeAreaInsets insets_;
    EventSystem events_{*this};
    unsigned long long laidOutFrame_ = 0;
    bool dirty_ = true;
};

// The current engine's interface system, created on first use (with the input
// system, if there is none yet).
UiSystem& GetUi();

}  // namespace sf::ui
