// A tap script (--taps), then a few frames' worth of its taps collected.
#include "FuzzSupport.h"
#include "platform/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (!sf::fuzz::ParseInput(data, size, doc)) return 0;
    sf::ScriptedInput script;
    std::string error;
    if (!script.LoadJson(doc, "taps.json", error)) return 0;
    std::vector<sf::ScriptedInput::Event> events;
    for (unsigned long long frame = 1; frame <= 64; ++frame) script.Collect(frame, events);
    return 0;
}
