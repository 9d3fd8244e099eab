#pragma once
// The few C++20 library pieces the browser build's standard library (libc++ 13, with
// emscripten) lacks, under names that work with either library: coroutine types, and
// the shortest round-trip text of a float. The desktop's library has both and takes
// them straight from the standard.
#include <charconv>
#include <cstdio>
#include <cstdlib>

#if __has_include(<coroutine>)
#include <coroutine>
namespace sf::stdcompat {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace sf::stdcompat
#else
#include <experimental/coroutine>
namespace sf::stdcompat {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace sf::stdcompat
#endif

namespace sf::stdcompat {

// The shortest text that reads back as the same float, by printf: the fewest
// significant digits that read back as `value`. printf's %g picks fixed or exponent
// notation by the exponent where to_chars picks the shorter text; both read back the
// same. Compiled everywhere, so the desktop's tests hold it to to_chars.
inline std::to_chars_result FloatToCharsByPrintf(char* first, char* last, float value) {
    char buf[32];
    int n = 0;
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    if (n <= 0 || n > last - first) return {last, std::errc::value_too_large};
    for (int i = 0; i < n; ++i) first[i] = buf[i];
    return {first + n, std::errc()};
}

// As std::to_chars(first, last, value), where the library has it.
inline std::to_chars_result FloatToChars(char* first, char* last, float value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    return FloatToCharsByPrintf(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

}  // namespace sf::stdcompat
