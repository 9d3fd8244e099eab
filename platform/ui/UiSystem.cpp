/*
 * Flattens the registered canvases into one list of entries that serves both drawing and hit
 * tests. Layout sorts the canvases and walks down from each enabled root canvas, giving each
 * placed child a Branch built from its parent's rectangle, unit scale, alpha and raycast blocking.
 * It runs in BeginFrame before presses are dispatched and again in AfterLateUpdate; in between,
 * EnsureLayout repeats it when dirty_ is set. LayoutBranch places a single widget early without
 * touching the list.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace sf::ui {
namespace {

void ArrangeIfGroup(GameObject& obj) {
    auto* group = obj.GetComponent<HorizontalLayoutGroup>();
    if (!group || !group->enabled()) return;
    if (auto* rt = obj.GetComponent<RectTransform>()) group->Arrange(*rt);
}

}  // namespace

UiSystem& GetUi() {
    Engine& e = Engine::Get();
    if (auto* ui = e.FindSystem<UiSystem>()) return *ui;
    return e.AddSystem<UiSystem>();
}

// Input is made here, not on first use in a frame: systems must not be added while
// the frame loop walks them.
UiSystem::UiSystem() { GetInput(); }

// Unlike GetUi, creates nothing: with no system there is no layout to go stale.
void UiSystem::MarkDirtyIfPresent() {
    if (!Engine::Exists()) return;
    if (auto* ui = Engine::Get().FindSystem<UiSystem>()) ui->MarkDirty();
}

// --- Canvases and the screen.

void UiSystem::Register(Canvas* canvas) {
    // A canvas registered twice keeps its first place, which decides ties in SortCanvases.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    dirty_ = true;
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
    // drawOrder_ is a copy from the last sort, so the pointer has to leave both lists.
    std::erase(drawOrder_, canvas);
    dirty_ = true;
}

void UiSystem::SetSafeAreaInsets(const SafeAreaInsets& insets) {
    insets_ = insets;
    dirty_ = true;
}

UiRect UiSystem::SafeArea() const {
    const ScreenInfo& s = Screen();
    // On a 1080 pixel wide screen, insets of 40 left and right give x 40 and width 1000. Insets
    // larger than the screen give size 0, not a negative one.
    return {insets_.left, insets_.bottom, std::max(float(s.width) - insets_.left - insets_.right, 0.f),
            std::max(float(s.height) - insets_.top - insets_.bottom, 0.f)};
}

// --- The frame.

void UiSystem::BeginFrame() {
    Input& input = GetInput();
    input.BeginFrame();
    Layout();
    events_.Dispatch(input);
}

void UiSystem::AfterLateUpdate() { Layout(); }

void UiSystem::BeforeSceneUnload() {
    // These lists point into the scene about to go. canvases_ is left alone, since each canvas
    // takes itself out through Unregister.
    elements_.clear();
    buttons_.clear();
    events_.Clear();
    dirty_ = true;
}

// --- Layout.

void UiSystem::EnsureLayout() {
    if (dirty_ || laidOutFrame_ != Time().frameCount) Layout();
}

void UiSystem::Layout() {
    elements_.clear();
    buttons_.clear();
    SortCanvases();
    for (Canvas* canvas : drawOrder_) {
        // A nested canvas is reached by Walk through its root; starting from it as well would list
        // its widgets twice.
        if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        Walk(canvas->gameObject(), PlaceCanvas(*canvas), true);
    }
    ApplyButtonTints();
    laidOutFrame_ = Time().frameCount;
    dirty_ = false;
}

// By sorting order, keeping the order of enabling among equals. An insertion sort:
// there are a handful of canvases, and std::stable_sort would allocate every frame.
void UiSystem::SortCanvases() {
    drawOrder_.assign(canvases_.begin(), canvases_.end());
    // Orders 2, 0, 2 become 0, 2, 2 with the earlier 2 still first, because the strict comparison
    // leaves equals in place.
    for (size_t i = 1; i < drawOrder_.size(); ++i)
        for (size_t j = i; j > 0 && drawOrder_[j - 1]->sortingOrder > drawOrder_[j]->sortingOrder; --j)
            std::swap(drawOrder_[j - 1], drawOrder_[j]);
}

bool UiSystem::LayoutBranch(RectTransform& rt) {
    GameObject& target = rt.gameObject();
    Canvas* root = RootCanvasOf(target);
    if (!root) return false;
    thread_local std::vector<GameObject*> chain;  // target up to the canvas
    chain.clear();
    for (Transform* t = &target.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        if (&t->gameObject() == &root->gameObject()) break;
    }
    Branch branch = PlaceCanvas(*root);
    // The chain runs from the target up, so it is read backwards. For a button in a panel on a
    // canvas, i = 2 arranges the canvas and places the panel, then i = 1 arranges the panel and
    // places the button. A target that is the canvas itself skips the loop.
    for (size_t i = chain.size() - 1; i > 0; --i) {
        ArrangeIfGroup(*chain[i]);
        branch = PlaceChild(*chain[i - 1], branch);
    }
    // Nothing is gathered, as entries appended here would repeat those of the last layout and
    // break the draw order.
    Walk(target, branch, false);
    dirty_ = true;  // the draw list follows at its next use
    return true;
}

Canvas* UiSystem::RootCanvasOf(GameObject& obj) const {
    Canvas* root = nullptr;
    for (Transform* t = &obj.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

UiSystem::Branch UiSystem::PlaceCanvas(Canvas& canvas) {
    canvas.Place(SafeArea());
    Branch b{canvas.screenRect(), {canvas.scaleFactor(), canvas.scaleFactor()}, 1.f, true};
    if (auto* group = canvas.GetComponent<CanvasGroup>(); group && group->enabled()) {
        b.alpha = math::Clamp01(group->alpha);
        b.blocksRaycasts = group->blocksRaycasts;
    }
    return b;
}

// Without a RectTransform the child hands on its parent's rectangle and units. Group alphas
// multiply, so 0.5 inside 0.5 gives 0.25, and blocking switched off by a parent cannot be switched
// on again below it.
UiSystem::Branch UiSystem::PlaceChild(GameObject& child, const Branch& parent) {
    Branch b = parent;
    if (auto* rt = child.GetComponent<RectTransform>()) {
        rt->Place(parent.rect, parent.units);
        b.rect = rt->screenRect();
        b.units = rt->unitScale();
    }
    if (auto* group = child.GetComponent<CanvasGroup>(); group && group->enabled()) {
        b.alpha *= math::Clamp01(group->alpha);
        b.blocksRaycasts = b.blocksRaycasts && group->blocksRaycasts;
    }
    return b;
}

// `obj` is laid out already; its layout group arranges the children, which are laid
// out in hierarchy order, which is also the draw order.
void UiSystem::Walk(GameObject& obj, const Branch& branch, bool gather) {
    if (gather) Gather(obj, branch);
    ArrangeIfGroup(obj);
    const auto& children = obj.transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        if (!child.activeSelf()) continue;
        if (auto* nested = child.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        Walk(child, PlaceChild(child, branch), gather);
    }
}

void UiSystem::Gather(GameObject& obj, const Branch& b) {
    size_t first = elements_.size();
    Button* button = nullptr;
    for (auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            // Clears the tint of the previous layout, so a graphic that no button tints any more
            // returns to white.
            g->SetTint(Color::White());
            elements_.push_back({&obj, g, nullptr, b.rect, b.units, b.alpha, b.blocksRaycasts});
        } else if (auto* btn = dynamic_cast<Button*>(c.get()); btn && !button) {
            button = btn;
        }
    }
    if (!button) return;
    buttons_.push_back(button);
    // A button without a graphic still needs an entry to be found by a hit test.
    if (elements_.size() == first)
        elements_.push_back({&obj, nullptr, button, b.rect, b.units, b.alpha, b.blocksRaycasts});
    // Filled in afterwards because the button may come later among the components than the
    // graphics it belongs to.
    for (size_t i = first; i < elements_.size(); ++i) elements_[i].button = button;
}

// After the whole list: a button may tint a graphic laid out before or after it.
void UiSystem::ApplyButtonTints() {
    for (Button* b : buttons_)
        if (Graphic* g = b->tintTarget()) g->SetTint(b->CurrentTint());
}

// Searches from the end, where the entries drawn last, and so on top, are. The result points into
// elements_ and is valid only until the next layout.
const UiElement* UiSystem::Raycast(Vec2 screenPoint) {
    EnsureLayout();
    for (size_t i = elements_.size(); i-- > 0;)
        if (elements_[i].catchesTaps() && elements_[i].rect.Contains(screenPoint)) return &elements_[i];
    return nullptr;
}

}  // namespace sf::ui
