#pragma once
// Whether the game has the user's attention. A phone takes it away when a call comes
// in or the user switches apps; on the desktop the window loses focus or is
// minimised. The window loop raises the change from the system's window events;
// game components subscribe to react (the game pauses itself), and headless runs and
// tests raise it by hand. Only a change is passed on: losing focus twice in a row
// (focus lost, then minimised) tells the listeners once.
#include <functional>

namespace sf {

class AppFocus {
public:
    using Listener = std::function<void(bool hasFocus)>;

    // Listeners are keyed by their subscriber; subscribing again under the same key
    // replaces the callback. A listener may unsubscribe while being called.
    static void Subscribe(const void* key, Listener listener);
    static void Unsubscribe(const void* key);

    // The application gained (true) or lost (false) focus.
    static void Raise(bool hasFocus);
    static bool HasFocus();
};

}  // namespace sf
