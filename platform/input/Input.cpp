/*
 * Turns SDL and scripted events into touch and button state that changes once per frame. Handlers
 * only convert positions and append to a queue; BeginFrame then retires last frame's ended
 * touches, adds the scripted events due, applies the queue until an event has to wait, and derives
 * the touch list and primary pointer from the result. The set of fingers and buttons changed this
 * frame decides what waits, and the map from key to list index must match the active touches
 * throughout.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Errors.h"
#include "platform/Screen.h"

namespace sf {
namespace {

bool IsDown(TouchPhase p) { return p != TouchPhase::Ended && p != TouchPhase::Canceled; }

}  // namespace

Input& GetInput() {
    Engine& e = Engine::Get();
    if (auto* input = e.FindSystem<Input>()) return *input;
    return e.AddSystem<Input>();
}

// --- Feeding.

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) QueueMouse(RawEvent::Kind::Move, -1, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The conventional numbering: 0 left, 1 right, 2 middle.
            int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                         : e.button.button == SDL_BUTTON_RIGHT  ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0) break;
            QueueMouse(e.type == SDL_MOUSEBUTTONDOWN ? RawEvent::Kind::Press : RawEvent::Kind::Release, button,
                       e.button.x, e.button.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            RawEvent::Kind kind = e.type == SDL_FINGERDOWN ? RawEvent::Kind::Press
                                  : e.type == SDL_FINGERUP ? RawEvent::Kind::Release
                                                           : RawEvent::Kind::Move;
            QueueFinger(kind, e.tfinger.touchId, e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
            break;
        default: break;
    }
}

// A window that loses focus may never hear the matching releases: nothing stays held.
void Input::ReleaseEverything() {
    // Releases are queued like real ones, so the game sees an ordinary up in a later frame.
    // Scripted touches are left alone. The shown frame stays at its default because only presses
    // use it.
    for (int button = 0; button < 3; ++button)
        if (mouse_[button].held)
            queue_.push_back({RawEvent::Kind::Release, {PointerKey::Source::Mouse, 0, button}, mousePosition_});
    for (auto& t : active_)
        if (t.key.source == PointerKey::Source::Finger && IsDown(t.touch.phase))
            queue_.push_back({RawEvent::Kind::Release, t.key, t.touch.position});
}

void Input::QueueTap(Vec2 screenPoint, int holdFrames) {
    // Between frames the count is still the last frame's, so the earliest frame that can take the
    // tap is the one after.
    script_.AddTap(Time().frameCount + 1, screenPoint, holdFrames);
}

Vec2 Input::FromWindowPoint(int x, int y) {
    const ScreenInfo& s = Screen();
    // With a scale of 2 and a drawable 1600 pixels high, window point (100, 50) becomes (200,
    // 1500).
    return {float(x) * s.dpiScale, float(s.height) - float(y) * s.dpiScale};
}

// Between frames the engine's frame count is the last frame's; the bot queues its taps
// after its frame's steps, from that frame's picture, so both are the frame shown.
unsigned long long Input::ShownFrame() { return Engine::Exists() ? Time().frameCount : 0; }

void Input::QueueMouse(RawEvent::Kind kind, int button, int x, int y) {
    queue_.push_back({kind, {PointerKey::Source::Mouse, 0, button}, FromWindowPoint(x, y), ShownFrame()});
}

void Input::QueueFinger(RawEvent::Kind kind, long long device, long long finger, float x, float y) {
    const ScreenInfo& s = Screen();
    Vec2 p{x * float(s.width), (1.f - y) * float(s.height)};
    queue_.push_back({kind, {PointerKey::Source::Finger, device, finger}, p, ShownFrame()});
}

// --- The frame.

void Input::BeginFrame() {
    unsigned long long frame = Time().frameCount;
    // A second pass in the same frame would wipe the down and up flags and the Began phases before
    // the game had read them.
    if (frame == appliedFrame_) return;
    appliedFrame_ = frame;
    StartFrame();
    scripted_.clear();
    // Scripted events join the back of the queue, so those deferred from earlier frames still go
    // first.
    script_.Collect(frame, scripted_);
    // A scripted event is due in this frame: it arrived while the last one showed.
    for (auto& ev : scripted_)
        queue_.push_back({ev.press ? RawEvent::Kind::Press : RawEvent::Kind::Release,
                          {PointerKey::Source::Script, 0, ev.slot},
                          ev.position,
                          frame - 1});
    ApplyQueue();
    RefreshTouches();
    UpdatePrimary();
}

void Input::StartFrame() {
    // An ended touch stays listed for the frame in which it ended, so the game can read it; only
    // now does it go and its id become free.
    std::erase_if(active_, [&](const ActiveTouch& t) {
        if (IsDown(t.touch.phase)) return false;
        freeFingerIds_.push(t.touch.fingerId);
        return true;
    });
    // Erasing shifts the touches behind the gap, so every stored index is rebuilt from the list.
    if (!down_.empty()) down_.clear();
    for (size_t i = 0; i < active_.size(); ++i) {
        ActiveTouch& t = active_[i];
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {0, 0};
        down_[t.key] = i;
    }
    for (auto& b : mouse_) b.down = b.up = false;
    // A set that once held thousands of fingers keeps its buckets; clearing it empty
    // would still walk them every frame.
    if (!changed_.empty()) changed_.clear();
    mouseMoved_ = false;
}

void Input::ApplyQueue() {
    // The first event that must wait also holds back everything behind it, which keeps arrival
    // order across all fingers and buttons.
    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + long(applied));
}

bool Input::Apply(const RawEvent& e) {
    const bool applied = e.key.source == PointerKey::Source::Mouse ? ApplyMouse(e) : ApplyTouch(e);
    // A deferred press doesn't count until the frame that applies it.
    if (applied && e.kind == RawEvent::Kind::Press) pressShownFrame_ = e.shownFrame;
    return applied;
}

bool Input::ChangedThisFrame(const PointerKey& key) const { return changed_.count(key) > 0; }

bool Input::ApplyMouse(const RawEvent& e) {
    // A quick click queued as press and release is split: if frame 10 applies the press, the
    // release returns false here and is applied in frame 11.
    if (e.kind != RawEvent::Kind::Move && ChangedThisFrame(e.key)) return false;
    mousePosition_ = e.position;
    mouseMoved_ = true;
    // Motion carries finger -1, so this also guards the index into the three buttons.
    if (e.kind == RawEvent::Kind::Move || e.key.finger < 0 || e.key.finger > 2) return true;
    ButtonState& b = mouse_[e.key.finger];
    bool press = e.kind == RawEvent::Kind::Press;
    // No change of state, so no down or up flag is raised and the event is used up.
    if (b.held == press) return true;
    b.held = press;
    (press ? b.down : b.up) = true;
    changed_.insert(e.key);
    return true;
}

bool Input::ApplyTouch(const RawEvent& e) {
    auto it = down_.find(e.key);
    if (e.kind == RawEvent::Kind::Press) {
        // This test precedes the duplicate test, so a finger that lifted this frame can't go down
        // again until the next one.
        if (ChangedThisFrame(e.key)) return false;
        if (it != down_.end()) return true;  // already down: a duplicate
        // The index is taken before push_back, when the size is still the new entry's position.
        down_[e.key] = active_.size();
        active_.push_back({e.key, Touch{TakeFingerId(), e.position, {0, 0}, TouchPhase::Began}});
        changed_.insert(e.key);
        return true;
    }
    if (it == down_.end()) return true;  // a finger we never saw go down
    // Only releases wait; a move in the frame of the press is applied at once.
    if (e.kind == RawEvent::Kind::Release && ChangedThisFrame(e.key)) return false;
    Touch& t = active_[it->second].touch;
    // Several moves in one frame add up: x going 100, 110, 125 gives a delta of 25.
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
    if (e.kind == RawEvent::Kind::Release) {
        t.phase = TouchPhase::Ended;
        // Only the lookup entry goes; the touch stays in active_ as Ended until the next
        // StartFrame.
        down_.erase(it);
        changed_.insert(e.key);
    } else if (t.phase == TouchPhase::Stationary) {
        // A touch that began this frame keeps Began even when it also moves, so its start isn't
        // hidden.
        t.phase = TouchPhase::Moved;
    }
    return true;
}

// The lowest id no listed touch has: every id below nextFingerId_ is either listed or
// waiting in freeFingerIds_.
int Input::TakeFingerId() {
    if (freeFingerIds_.empty()) return nextFingerId_++;
    // If ids 0, 1 and 2 were handed out and 0 and 1 are back, the next finger gets 0.
    int id = freeFingerIds_.top();
    freeFingerIds_.pop();
    return id;
}

void Input::RefreshTouches() {
    touches_.clear();
    for (auto& t : active_) touches_.push_back(t.touch);
}

void Input::UpdatePrimary() {
    // active_ is in press order, so this finds the finger held longest.
    auto down =
        std::find_if(active_.begin(), active_.end(), [](const ActiveTouch& t) { return IsDown(t.touch.phase); });
    bool held = mouse_[0].held || down != active_.end();
    // Down and up compare with last frame's held. If the first finger lifts while a second stays
    // down, held remains true: the position passes to the second finger with no up or down.
    primary_.down = held && !primary_.held;
    primary_.up = !held && primary_.held;
    primary_.held = held;
    // Touches outrank the mouse, which places the pointer only in a frame with no listed touch.
    if (down != active_.end())
        pointerPosition_ = down->touch.position;
    else if (!active_.empty())
        pointerPosition_ = active_.front().touch.position;  // lifted this frame
    else if (mouseMoved_)
        pointerPosition_ = mousePosition_;
}

// --- Reading.

const Touch& Input::GetTouch(int index) const { return At(touches_, index); }

const Input::ButtonState& Input::State(int button) const {
    // Static, because a reference to it is returned; other button numbers read as not pressed.
    static const ButtonState none;
    if (button == 0) return primary_;
    if (button == 1 || button == 2) return mouse_[button];
    return none;
}

}  // namespace sf
