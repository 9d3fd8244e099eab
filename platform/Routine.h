#pragma once
// Routines: timed sequences written as C++20 coroutines owned by a component.
//
//     Routine Jump() { in_animation = true; co_await WaitForSeconds(0.95f); in_animation = false; }
//     StartRoutine(Jump());
//
// Starting one runs it up to its first wait inside the start call, so whatever it
// sets before that wait is visible to the caller at once. Waits count game time
// (scaled), so slow motion stretches them and time scale 0 holds them. A routine ends
// when its object is destroyed or switched off; an error inside it ends it alone.
#include <exception>
#include <memory>

#include "platform/StdCompat.h"

namespace sf {

class Component;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Routine };

struct RoutineState;

class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(stdcompat::coroutine_handle<promise_type>::from_promise(*this)); }
        stdcompat::suspend_always initial_suspend() noexcept { return {}; }
        stdcompat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        WaitKind wait = WaitKind::None;
        double resumeAt = 0;                    // game time, for Seconds
        unsigned long long frame = 0;           // frame in which the wait began
        std::shared_ptr<RoutineState> awaited;  // for Routine
        std::exception_ptr error;
    };
    using Handle = stdcompat::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine inside another starts it (on the same owner) and resumes the
    // outer one once it has finished.
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle outer);
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// A running routine, as the scheduler keeps it.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    bool done = false;
    ~RoutineState();
};

// What StartRoutine returns; stopping through it means the routine never resumes.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    friend class Routine;
    std::weak_ptr<RoutineState> state_;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next frame's per-frame steps.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after this frame has been drawn.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace sf
