// The build list.
#include "FuzzSupport.h"
#include "platform/BuildList.h"

// Loads a fresh build list from input that parsed as JSON; load errors are collected and dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    if (!sf::fuzz::ParseInput(data, size, doc)) return 0;
    sf::BuildList list;
    sf::ContentErrors errors;
    list.LoadJson(doc, "assets/build.json", errors);
    return 0;
}
