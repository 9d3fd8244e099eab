// The JSON reader alone: any bytes.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    sf::fuzz::ParseInput(data, size, doc);
    return 0;
}
