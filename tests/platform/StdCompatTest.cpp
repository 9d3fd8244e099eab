// The browser build's standard library has no floating-point to_chars; its stand-in
// must write what the game's texts show on the desktop.
#include "platform/StdCompat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace sf {
namespace {

std::string ByPrintf(float v) {
    char buf[64];
    auto [end, ec] = stdcompat::FloatToCharsByPrintf(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc());
    return std::string(buf, end);
}

std::string ByLibrary(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    EXPECT_EQ(ec, std::errc());
    return std::string(buf, end);
}

TEST(StdCompat, FloatTextMatchesToCharsForTheGamesNumbers) {
    // Money, multipliers, times, percentages: what texts print.
    for (float v : {0.f, 0.5f, 12.f, -7.25f, 0.1f, 1.f / 3.f, 2.f / 3.f, 99.99f, 1234567.f, 0.016666668f, 3.14159265f,
                    -0.001f, 25.5f, 1e6f})
        EXPECT_EQ(ByPrintf(v), ByLibrary(v)) << "value " << ByLibrary(v);
}

TEST(StdCompat, FloatTextReadsBackAsTheSameFloatAtTheExtremes) {
    for (float v : {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1e-5f, 123456789.f, 1e30f, std::nextafter(1.f, 2.f)}) {
        std::string text = ByPrintf(v);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        EXPECT_LE(text.size(), ByLibrary(v).size() + 4) << text << " is longer than needed";
    }
}

TEST(StdCompat, FloatTextRefusesTooSmallABuffer) {
    char buf[3];
    auto [end, ec] = stdcompat::FloatToCharsByPrintf(buf, buf + sizeof buf, 1234.5f);
    EXPECT_EQ(ec, std::errc::value_too_large);
    EXPECT_EQ(end, buf + sizeof buf);
}

}  // namespace
}  // namespace sf
