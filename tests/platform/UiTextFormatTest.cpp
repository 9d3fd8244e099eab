// "{0}" formatting of the game's texts.
#include "platform/ui/TextFormat.h"

#include <gtest/gtest.h>

#include <climits>

namespace sf {
namespace {

// Numbered placeholders take their arguments in any order and as often as they are named, with
// numbers written in their shortest form.
TEST(TextFormat, FillsPlaceholdersLikeTheGameExpects) {
    struct Case {
        std::string got, want;
    };
    // Doubled braces print as single ones; an index without an argument, a name or an unclosed
    // brace stays as written.
    const Case cases[] = {
        {Format("{0}", 0), "0"},
        {Format("{0}", 1234567), "1234567"},
        {Format("{0}", -1200), "-1200"},
        {Format("{0}", INT_MIN), "-2147483648"},
        {Format("${0} x{1}", 25, 3), "$25 x3"},
        {Format("{1}/{0}", 10, 4), "4/10"},
        {Format("{0}{0}", 7), "77"},
        {Format("Level {0}", std::string("3")), "Level 3"},
        {Format("{0}", 0.5f), "0.5"},
        {Format("{0}", 12.f), "12"},
        {Format("{{0}} {0}", 1), "{0} 1"},
        {Format("{2} {x} {", 1), "{2} {x} {"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace sf
