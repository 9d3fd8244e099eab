/*
 * Plays sounds and a particle effect when asked by operation name, turning the text or number that
 * comes with the name into an index into audioSources.
 */
#include "weapons/EnableFromAnimation.h"

#include <charconv>

#include "platform/Errors.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(EnableFromAnimation)

namespace {
constexpr std::string_view kPlaySound = "PlaySound";

// The index in "PlaySound(N)"; -1 when the text is not of that form.
int SoundIndexIn(std::string_view args) {
    // The shortest valid form holds one digit: "(2)" gives 2, "()" gives -1.
    if (args.size() < 3 || args.front() != '(' || args.back() != ')') return -1;
    int index = -1;
    const char* first = args.data() + 1;
    const char* last = args.data() + args.size() - 1;
    auto [end, error] = std::from_chars(first, last, index);
    // Stopping short of the bracket, as in "(1x)", or overflowing int counts as malformed.
    return (error == std::errc() && end == last) ? index : -1;
}
}  // namespace

void EnableFromAnimation::PlaySound(int soundNum) { At(audioSources, soundNum)->Play(); }

void EnableFromAnimation::PlayEffect() { effectSource->Play(); }

bool EnableFromAnimation::InvokeOperation(std::string_view op) {
    if (op == "PlayEffect") {
        PlayEffect();
        return true;
    }
    if (!op.starts_with(kPlaySound)) return false;
    const std::string_view args = op.substr(kPlaySound.size());
    const int index = args.empty() ? 0 : SoundIndexIn(args);
    // Also turns away "(-1)", which parses but is no index.
    if (index < 0) return false;
    PlaySound(index);
    return true;
}

bool EnableFromAnimation::InvokeOperationWithNumber(std::string_view op, int number) {
    // An event's own number: {"function": "PlaySound", "intParameter": 1}.
    if (op == kPlaySound) {
        PlaySound(number);
        return true;
    }
    // The number is dropped here, so "PlaySound(2)" plays source 2 whatever number accompanies it.
    return InvokeOperation(op);
}

}  // namespace sf
