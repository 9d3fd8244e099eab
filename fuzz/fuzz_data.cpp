// A data asset file (the game's configuration), with the game's rules on it.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (!sf::fuzz::ParseInput(data, size, doc)) return 0;
    sf::ContentErrors errors;
    sf::DataAssetRegistry::Read(doc, "assets/config/fuzz.json", errors);
    return 0;
}
