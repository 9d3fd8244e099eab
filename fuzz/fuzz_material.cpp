// A material file.
#include "FuzzSupport.h"
#include "platform/graphics/Material.h"

// Builds a material from parsed input; ParseInput also runs Setup, so the engine exists before
// FromJson.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (!sf::fuzz::ParseInput(data, size, doc)) return 0;
    sf::ContentErrors errors;
    sf::Material::FromJson(doc, "assets/materials/fuzz.json", errors);
    return 0;
}
