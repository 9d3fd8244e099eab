// A template or level file: one object entry, read the way a template is, then
// copied the way the game instantiates one.
#include "FuzzSupport.h"
#include "platform/ContentLoader.h"
#include "platform/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json entry;
    if (!sf::fuzz::ParseInput(data, size, entry)) return 0;
    sf::Scene inert;
    sf::ContentErrors errors;
    nlohmann::json scene = {{"objects", nlohmann::json::array({std::move(entry)})}};
    if (sf::ContentLoader::LoadSceneJson(scene, "assets/templates/fuzz.json", inert, errors)) {
        sf::Scene copy;
        for (sf::GameObject* root : inert.Roots()) sf::CloneTree(*root, copy, nullptr);
        copy.Clear(false);
    }
    inert.Clear(false);
    return 0;
}
