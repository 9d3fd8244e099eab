// An animator controller file; its states may name the shipped clips.
#include "FuzzSupport.h"
#include "platform/animation/AnimatorController.h"

// Gives the raw input to the controller reader as text, calling Setup itself because ParseInput is
// not used.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sf::fuzz::Setup();
    sf::ContentErrors errors;
    sf::AnimatorController::FromText(std::string(sf::fuzz::Text(data, size)), "assets/animations/fuzz.controller.json",
                                     errors, [](const std::string& path, sf::ContentErrors& clipErrors) {
                                         // Clip paths resolve under the asset root that Setup set,
                                         // so Setup has to come first.
                                         return sf::AssetDatabase::Load<sf::AnimationClip>(path, clipErrors);
                                     });
    return 0;
}
