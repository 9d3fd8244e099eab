/*
 * Runs coroutines as routines that pause between frames. Start moves the coroutine handle out of
 * its Routine into a shared state, lists it and resumes it at once; each co_await then records in
 * the promise what to wait for. The two frame passes test that record with Ready and call Resume
 * on what is due. Stopping or finishing only sets done, and Compact drops such states at the end
 * of a pass.
 */
#include "platform/Routine.h"

#include <algorithm>

#include "platform/Engine.h"

namespace sf {

namespace {
// The routine being resumed, so an awaited inner routine knows its owner.
Component* resumingOwner = nullptr;
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::await_suspend(Handle outer) {
    auto& p = outer.promise();
    p.wait = WaitKind::Routine;
    RoutineHandle inner = Engine::Get().routines().Start(resumingOwner, std::move(*this));
    // An inner routine that already finished is still listed, so this holds a done state; an empty
    // one has expired and gives null. Ready accepts both as finished.
    p.awaited = inner.state_.lock();
}

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    FrameTime& t = Time();
    // Zero or negative seconds wait one frame. With 0.5 at time 2.0 in frame 120, resumption needs
    // time 2.5 and frame 121 or later.
    p.wait = seconds > 0 ? WaitKind::Seconds : WaitKind::NextFrame;
    p.resumeAt = t.time + seconds;
    p.frame = t.frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::NextFrame;
    p.frame = Time().frameCount;
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = WaitKind::EndOfFrame;
    p.frame = Time().frameCount;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    state->owner = owner;
    if (!state->handle) {
        state->done = true;
        return RoutineHandle(state);
    }
    // Listed before its first step, so StopOwnedBy called from within that step finds it.
    running_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& s) {
    if (s.done) return;
    // Resume nests when a routine awaits another, so the outer owner is put back afterwards.
    Component* previousOwner = resumingOwner;
    resumingOwner = s.owner;
    auto& p = s.handle.promise();
    p.wait = WaitKind::None;
    p.awaited.reset();
    s.handle.resume();
    resumingOwner = previousOwner;
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Engine::ReportHandlerError(s.owner, "routine", e.what());
        } catch (...) {
            Engine::ReportHandlerError(s.owner, "routine", "unknown error");
        }
        p.error = nullptr;
        s.done = true;
    }
    if (s.handle.done()) s.done = true;
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
    // Only marked, since a routine may stop itself while running and its frame must not be
    // destroyed then.
    if (auto s = handle.state_.lock()) s->done = true;
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& s : running_)
        if (s->owner == owner) s->done = true;
}

bool RoutineScheduler::Ready(const RoutineState& s, bool endOfFrame) const {
    if (s.done) return false;
    const auto& p = s.handle.promise();
    const FrameTime& t = Time();
    if (endOfFrame) return p.wait == WaitKind::EndOfFrame;
    switch (p.wait) {
        case WaitKind::NextFrame: return t.frameCount > p.frame;
        // A small tolerance keeps sums of float frame times from missing the mark.
        case WaitKind::Seconds: return t.frameCount > p.frame && t.time + 1e-7 >= p.resumeAt;
        // The inner routine is listed after the outer one, so its end is noticed in the next pass;
        // awaited keeps its state alive past Compact.
        case WaitKind::Routine: return !p.awaited || p.awaited->done;
        default: return false;
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    // Routines started during this pass are appended and not visited until the next.
    for (size_t i = 0, n = running_.size(); i < n; ++i) {
        // Refers to the state, not the list slot, so it stays valid if Resume grows the list.
        RoutineState& s = *running_[i];
        if (Ready(s, false)) Resume(s);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    for (size_t i = 0, n = running_.size(); i < n; ++i) {
        RoutineState& s = *running_[i];
        if (Ready(s, true)) Resume(s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](auto& s) { return s->done; }), running_.end());
}

}  // namespace sf
