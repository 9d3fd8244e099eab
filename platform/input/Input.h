#pragma once
// Touches and the primary pointer, frame by frame. Events arrive between frames (the
// app forwards every SDL_Event to HandleEvent; headless runs use a ScriptedInput and
// the bot's QueueTap) and are applied at the start of the next frame, so everything
// the game reads during a frame stays put until the next one.
//
// Positions are pixels of the drawable with the origin at the bottom left; the size
// comes from sf::Screen() (window drawable size, or 540x960 headless). SDL reports
// fingers normalised 0..1 from the top left and the mouse in window points from the
// top left; both are converted here.
//
// The primary pointer is the first touch, or the left mouse button: it is what
// GetMouseButtonDown(0), GetMouseButton(0), GetMouseButtonUp(0) and mousePosition()
// describe. Our choice: a press and its release never fall in the same frame. When a
// release (or a new press) of the same finger or button arrives in the frame its
// press was applied, it and every later event wait for the next frame, so each press
// is seen pressed for at least one frame and released in a later one.
#include <functional>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/Touch.h"

union SDL_Event;

namespace sf {

class Input : public EngineSystem {
public:
    // --- Feeding.
    // Queues one SDL event for the next frame. Mouse events SDL synthesises from
    // touches (and touches synthesised from the mouse) are dropped: each is seen once.
    // Losing the window's focus releases whatever is held.
    void HandleEvent(const SDL_Event& e);
    // Taps scripted by frame number; read at the start of each frame.
    ScriptedInput& script() { return script_; }
    // For the bot: a finger goes down at `screenPoint` in the next frame and lifts
    // `holdFrames` frames later.
    void QueueTap(Vec2 screenPoint, int holdFrames = 1);

    // Applies what arrived since the last frame. Runs once per frame, however many
    // times it is called (systems that need input first may call it themselves).
    void BeginFrame() override;

    // --- Reading (the state of the current frame).
    int touchCount() const { return int(touches_.size()); }
    // Throws std::out_of_range past touchCount().
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // Button 0 is the primary pointer; 1 and 2 are the right and middle mouse buttons.
    // Down: only in the frame the press began. Up: only in the frame it ended.
    bool GetMouseButtonDown(int button) const { return State(button).down; }
    bool GetMouseButton(int button) const { return State(button).held; }
    bool GetMouseButtonUp(int button) const { return State(button).up; }
    // The primary pointer's position (z is 0). Keeps the last position when nothing
    // touches.
    Vec3 mousePosition() const { return {pointerPosition_, 0.f}; }

    // The physical mouse alone, without touches standing in for it: the interface
    // treats it as its own pointer beside the fingers.
    bool MouseDeviceButtonDown() const { return mouse_[0].down; }
    bool MouseDeviceButtonUp() const { return mouse_[0].up; }
    Vec2 mouseDevicePosition() const { return mousePosition_; }

    // The frame that was on the screen when the latest press applied in this frame (or
    // before) arrived: the last frame finished by then. A press that had to wait (a
    // second tap behind the first) keeps the frame it arrived in, so the game can aim
    // it through the picture the player saw.
    unsigned long long pressShownFrame() const { return pressShownFrame_; }

    // Events waiting for a later frame (deferred or not yet applied).
    size_t queuedCount() const { return queue_.size(); }

private:
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    // A finger of a touch device or of the script, or a mouse button (finger -1 is
    // the mouse's motion).
    struct PointerKey {
        enum class Source { Mouse, Finger, Script } source = Source::Mouse;
        long long device = 0;
        long long finger = 0;
        bool operator==(const PointerKey&) const = default;
    };
    struct KeyHash {
        size_t operator()(const PointerKey& k) const {
            return std::hash<long long>()(k.device * 1000003LL + k.finger) ^ (size_t(k.source) << 1);
        }
    };
    struct RawEvent {
        enum class Kind { Press, Release, Move } kind;
        PointerKey key;
        Vec2 position;
        unsigned long long shownFrame = 0;  // the last frame finished when it arrived
    };
    struct ActiveTouch {
        PointerKey key;
        Touch touch;
    };

    const ButtonState& State(int button) const;
    void StartFrame();
    void ApplyQueue();
    bool Apply(const RawEvent& e);  // false: wait for the next frame
    bool ApplyMouse(const RawEvent& e);
    bool ApplyTouch(const RawEvent& e);
    bool ChangedThisFrame(const PointerKey& key) const;
    void RefreshTouches();
    void UpdatePrimary();
    int TakeFingerId();
    void ReleaseEverything();
    void QueueMouse(RawEvent::Kind kind, int button, int x, int y);
    void QueueFinger(RawEvent::Kind kind, long long device, long long finger, float x, float y);
    static Vec2 FromWindowPoint(int x, int y);
    static unsigned long long ShownFrame();

    // Thousands of fingers at once (a tap script) must cost the same per finger as one:
    // every per-event lookup below is a hash or a heap, never a walk of the list.
    std::vector<RawEvent> queue_;
    std::unordered_set<PointerKey, KeyHash> changed_;       // pressed or released in this frame
    std::vector<ActiveTouch> active_;                       // in the order the fingers went down
    std::unordered_map<PointerKey, size_t, KeyHash> down_;  // index in active_ of each finger held down
    std::priority_queue<int, std::vector<int>, std::greater<int>> freeFingerIds_;  // below nextFingerId_
    int nextFingerId_ = 0;        // no touch has this id or a higher one
    std::vector<Touch> touches_;  // what GetTouch reads, same order
    std::vector<ScriptedInput::Event> scripted_;
    ScriptedInput script_;
    ButtonState mouse_[3];
    ButtonState primary_;
    Vec2 mousePosition_{0, 0};
    Vec2 pointerPosition_{0, 0};
    bool mouseMoved_ = false;
    unsigned long long appliedFrame_ = 0;
    unsigned long long pressShownFrame_ = 0;
};

// The current engine's input, created on first use.
Input& GetInput();

}  // namespace sf
