#include "platform/AppFocus.h"

#include <utility>
#include <vector>

namespace sf {

namespace {

struct Entry {
    const void* key;
    AppFocus::Listener listener;
};

struct FocusState {
    bool hasFocus = true;
    std::vector<Entry> listeners;
};

FocusState& State() {
    static FocusState state;
    return state;
}

}  // namespace

void AppFocus::Subscribe(const void* key, Listener listener) {
    for (Entry& e : State().listeners)
        if (e.key == key) {
            e.listener = std::move(listener);
            return;
        }
    State().listeners.push_back({key, std::move(listener)});
}

void AppFocus::Unsubscribe(const void* key) {
    for (Entry& e : State().listeners)
        if (e.key == key) e.key = nullptr;
    std::erase_if(State().listeners, [](const Entry& e) { return e.key == nullptr; });
}

void AppFocus::Raise(bool hasFocus) {
    FocusState& s = State();
    if (s.hasFocus == hasFocus) return;
    s.hasFocus = hasFocus;
    // A copy: a listener may subscribe or unsubscribe while it runs.
    std::vector<Entry> listeners = s.listeners;
    for (Entry& e : listeners) {
        bool stillThere = false;
        for (const Entry& live : s.listeners) stillThere = stillThere || live.key == e.key;
        if (stillThere && e.key) e.listener(hasFocus);
    }
}

bool AppFocus::HasFocus() { return State().hasFocus; }

}  // namespace sf
