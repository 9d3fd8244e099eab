#pragma once
// Fills "{0}", "{1}" ... in a pattern with the arguments, as the game's texts do:
// Format("{0}", -1200) is "-1200" (plain decimal, minus sign, no separators), a float
// is written in its shortest exact form (0.5, 12), a string as it is. "{{" and "}}"
// stand for braces; a placeholder with no argument stays as written.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sf {

std::string FormatArgument(long long value);
std::string FormatArgument(double value);
inline std::string FormatArgument(std::string_view value) { return std::string(value); }

std::string FormatWith(std::string_view pattern, const std::vector<std::string>& args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    auto one = [](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, bool>)
            return std::string(a ? "True" : "False");
        else if constexpr (std::is_integral_v<A>)
            return FormatArgument(static_cast<long long>(a));
        else if constexpr (std::is_floating_point_v<A>)
            return FormatArgument(static_cast<double>(a));
        else
            return FormatArgument(std::string_view(a));
    };
    return FormatWith(pattern, {one(args)...});
}

}  // namespace sf
