// A scene file: every object, component field, template instance, override,
// reference and game rule the loader reads.
#include "FuzzSupport.h"
#include "platform/ContentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (!sf::fuzz::ParseInput(data, size, doc)) return 0;
    sf::Scene inert;
    sf::ContentErrors errors;
    sf::ContentLoader::LoadSceneJson(doc, "assets/scenes/fuzz.json", inert, errors);
    inert.Clear(false);
    return 0;
}
