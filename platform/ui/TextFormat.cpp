/*
 * FormatWith copies the pattern in one pass, swapping in arguments already turned into strings by
 * FormatArgument; inserted text is not scanned again, so braces inside an argument stay as they
 * are.
 */
#include "platform/ui/TextFormat.h"

#include <charconv>
#include <cmath>

#include "platform/StdCompat.h"

namespace sf {

std::string FormatArgument(long long value) { return std::to_string(value); }

std::string FormatArgument(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Whole numbers print without a decimal point; others in their shortest form as
    // a float, since the game's numbers are floats.
    char buf[64];
    // Narrowing to float first lets 0.1f, which widens to about 0.1000000015, print as "0.1".
    auto [end, ec] = stdcompat::FloatToChars(buf, buf + sizeof buf, static_cast<float>(value));
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buf, end);
}

std::string FormatWith(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // Doubled braces are tested first, so "{{0}}" gives "{0}" and not the argument.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            size_t index = 0;
            const char* first = pattern.data() + i + 1;
            // With no closing brace the range is empty and the parse fails.
            const char* last = pattern.data() + (close == std::string_view::npos ? i + 1 : close);
            auto [ptr, ec] = std::from_chars(first, last, index);
            // The index must fill the braces: "{0x}", or "{1}" with one argument, falls through
            // and is copied character by character.
            if (close != std::string_view::npos && ec == std::errc() && ptr == last && index < args.size()) {
                out += args[index];
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace sf
