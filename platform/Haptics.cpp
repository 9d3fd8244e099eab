#include "platform/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace sf {

namespace {

#ifdef __EMSCRIPTEN__
// A phone's browser vibrates through navigator.vibrate, which has a length and no
// strength; browsers without it (iOS Safari) give false.
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, BrowserVibrate, (int milliseconds), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    navigator.vibrate(milliseconds);
    return 1;
});
// clang-format on

struct HapticState {
    bool enabled = false;
    bool looked = false;     // the first pulse has tried the browser
    bool available = false;  // the browser has a vibration call
    int pulses = 0;
};

HapticState& State() {
    static HapticState state;
    return state;
}
#else
struct HapticState {
    bool enabled = false;
    bool looked = false;           // the device search has run
    SDL_Haptic* device = nullptr;  // null: none found
    int pulses = 0;
    ~HapticState() {
        if (device) SDL_HapticClose(device);
    }
};

HapticState& State() {
    static HapticState state;
    return state;
}

// On success the caller owns the device and the haptic subsystem stays up, since the open handle
// depends on it; when no device will do, the subsystem is shut down again.
SDL_Haptic* OpenFirstRumble() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) return h;
        SDL_HapticClose(h);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}
#endif

}  // namespace

void Haptics::SetEnabled(bool enabled) { State().enabled = enabled; }

bool Haptics::Enabled() { return State().enabled; }

void Haptics::Pulse(float strength, int milliseconds) {
    HapticState& s = State();
    if (!s.enabled) return;
    ++s.pulses;
#ifdef __EMSCRIPTEN__
    (void)strength;
    if (s.looked && !s.available) return;
    // The first pulse is also the probe: its return value becomes `available`.
    bool vibrated = BrowserVibrate(std::max(milliseconds, 0)) != 0;
    if (!s.looked) {
        s.looked = true;
        s.available = vibrated;
        if (!vibrated) Log::Write("Vibration: this browser cannot vibrate, pulses do nothing");
    }
#else
    if (!s.looked) {
        s.looked = true;
        s.device = OpenFirstRumble();
        if (!s.device) Log::Write("Vibration: no rumble device, pulses do nothing");
    }
    // The length is clamped before the cast because -1 as a Uint32 is 4294967295, SDL's value for
    // an endless rumble.
    if (s.device) SDL_HapticRumblePlay(s.device, std::clamp(strength, 0.f, 1.f), Uint32(std::max(milliseconds, 0)));
#endif
}

int Haptics::PulseCount() { return State().pulses; }

}  // namespace sf
