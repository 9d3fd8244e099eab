#include "platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace sf {

namespace {

struct HapticState {
    bool enabled = false;
    bool looked = false;            // the device search has run
    SDL_Haptic* device = nullptr;   // null: none found
    int pulses = 0;
    ~HapticState() {
        if (device) SDL_HapticClose(device);
    }
};

HapticState& State() {
    static HapticState state;
    return state;
}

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

}  // namespace

void Haptics::SetEnabled(bool enabled) { State().enabled = enabled; }

bool Haptics::Enabled() { return State().enabled; }

void Haptics::Pulse(float strength, int milliseconds) {
    HapticState& s = State();
    if (!s.enabled) return;
    ++s.pulses;
    if (!s.looked) {
        s.looked = true;
        s.device = OpenFirstRumble();
        if (!s.device) Log::Write("Vibration: no rumble device, pulses do nothing");
    }
    if (s.device) SDL_HapticRumblePlay(s.device, std::clamp(strength, 0.f, 1.f), Uint32(std::max(milliseconds, 0)));
}

int Haptics::PulseCount() { return State().pulses; }

}  // namespace sf
