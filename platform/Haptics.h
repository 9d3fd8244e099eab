#pragma once
// Short vibration pulses for the moments a player should feel: being hit, a kill, an
// explosion. Off until switched on (the pause screen's vibration switch). Once on,
// the first pulse looks for a rumble device through SDL's haptic support; with one, a
// pulse rumbles it; with none, one log line says so and pulses do nothing else. In the
// browser build a pulse is the browser's vibration call instead.
// Nothing is opened while vibration is off, so a player who never turns it on never
// touches the device.
namespace sf {

class Haptics {
public:
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // A pulse of `strength` (0 to 1) for `milliseconds`; nothing while off.
    static void Pulse(float strength, int milliseconds);

    // Pulses asked for while on, device or not: what the game asked the player to feel.
    static int PulseCount();
};

}  // namespace sf
