/*
 * Keeps the current focus state and a list of keyed listeners, both shared by the whole program
 * and without a lock. Raise drops a repeated value, stores a new one and then calls the listeners
 * in the order they subscribed.
 */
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
    // Null marks an entry for removal, so a subscriber's key must not be null.
    for (Entry& e : State().listeners)
        if (e.key == key) e.key = nullptr;
    std::erase_if(State().listeners, [](const Entry& e) { return e.key == nullptr; });
}

void AppFocus::Raise(bool hasFocus) {
    FocusState& s = State();
    if (s.hasFocus == hasFocus) return;
    // Stored before the calls, so a listener that asks HasFocus gets the new value.
    s.hasFocus = hasFocus;
    // By key, from a copy: a listener may subscribe or unsubscribe others while it runs,
    // and one that has left is not called.
    std::vector<const void*> keys;
    for (const Entry& e : s.listeners) keys.push_back(e.key);
    for (const void* key : keys)
        for (const Entry& e : s.listeners)
            if (e.key == key) {
                // The copy keeps the callback alive if it unsubscribes itself or makes the vector
                // reallocate; the break then leaves the loop before the changed vector is touched
                // again.
                Listener listener = e.listener;
                listener(hasFocus);
                break;
            }
}

bool AppFocus::HasFocus() { return State().hasFocus; }

}  // namespace sf
