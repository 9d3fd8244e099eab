/*
 * Accepts a studio address only as https, a host and an optional port, and adds that test as a
 * content rule during static initialisation. The check strips the scheme, then the port, then
 * walks the host label by label. A path, query or user name fails in one of the two helpers for
 * labels and ports.
 */
#include "frontend/StudioSite.h"

#include <cctype>
#include <string>

#include "platform/ContentRules.h"

namespace sf {

SF_REGISTER_DATA_ASSET(StudioSite)

namespace {

constexpr std::string_view kScheme = "https://";

bool IsHostLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    return true;
}

bool IsPort(std::string_view port) {
    // Five digits at most keep stoi within int, so it cannot throw; 65536 still fails the range
    // below.
    if (port.empty() || port.size() > 5) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int value = std::stoi(std::string(port));
    return value > 0 && value <= 65535;
}

// The consent screen's pages are the studio's: anything but https to a bare host
// (a path, a user name, another scheme) could send the player somewhere else.
void StudioAddressIsBareHttps(const StudioSite& s, RuleReport& r) {
    if (!StudioSite::IsBareHttpsAddress(s.baseAddress))
        r.Fail("/baseAddress",
               "\"" + s.baseAddress +
                   "\" is not a bare https address (scheme and host only, e.g. \"https://www.example.com\")");
}

const bool registered = [] {
    ContentRules::Add<StudioSite>("the studio's address is bare https", StudioAddressIsBareHttps);
    return true;
}();

}  // namespace

bool StudioSite::IsBareHttpsAddress(std::string_view address) {
    if (address.substr(0, kScheme.size()) != kScheme) return false;
    std::string_view rest = address.substr(kScheme.size());
    if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
        if (!IsPort(rest.substr(colon + 1))) return false;
        rest = rest.substr(0, colon);
    }
    if (rest.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t dot = rest.find('.', start);
        // With no dot left, npos - start still reaches past the end and substr clamps it. "a..b"
        // or a trailing dot yields an empty label, which is refused.
        if (!IsHostLabel(rest.substr(start, dot - start))) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

}  // namespace sf
