#pragma once
// The studio's web site, a setting in content (config/studio_site.json):
//   {"type": "StudioSite", "baseAddress": "https://www.slowfire.example"}
// The consent screen opens its terms and privacy pages under it. The address leaves
// the game for the system's browser, so it is held to the plain form when the setting
// loads: https, a host of letters, digits, dots and dashes, an optional port, and
// nothing after it (no path, query, user name or trailing slash). Anything else
// refuses to load, naming the file.
#include <string>
#include <string_view>

#include "platform/Assets.h"

namespace sf {

class StudioSite : public DataAsset {
    SF_DATA_ASSET(StudioSite)
public:
    std::string baseAddress;

    template <class V>
    void Visit(V& v) {
        v("baseAddress", baseAddress);
    }

    // What the address must be (checked as a content rule when the setting loads): a
    // bare https scheme and host.
    static bool IsBareHttpsAddress(std::string_view address);
};

}  // namespace sf
