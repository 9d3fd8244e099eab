/*
 * Checks generated shape images by reading their pixels. One test samples chosen points of each
 * shape and holds their alpha to a range; the other adds up a circle's alpha over the whole image
 * and compares the two halves of a heart.
 */
#include "platform/render/ShapeTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sf {
namespace {

// Both ends of the alpha range are allowed. Equal ends ask for an exact value, while a range such
// as 60 to 230 asks for a partly covered pixel on a smoothed edge.
struct AlphaProbe {
    const char* what;
    int x, y;
    int minAlpha, maxAlpha;
};

struct ShapeCase {
    const char* name;
    Image image;
    std::vector<AlphaProbe> probes;
};

TEST(ShapeTexture, ShapesCoverWhereTheyShould) {
    const std::vector<ShapeCase> cases = {
        {"circle",
         ShapeTexture::Circle(64),
         {{"centre", 32, 32, 255, 255},
          {"corner", 1, 1, 0, 0},
          {"on the rim at 45 degrees", 9, 9, 60, 230},
          {"inside edge", 3, 32, 255, 255}}},
        {"ring",
         ShapeTexture::Ring(64, 6),
         {{"hole", 32, 32, 0, 0}, {"band", 3, 32, 255, 255}, {"inside band", 12, 32, 0, 0}, {"corner", 1, 1, 0, 0}}},
        {"heart",
         ShapeTexture::Heart(64),
         {{"middle", 32, 32, 255, 255},
          {"left lobe", 18, 18, 255, 255},
          {"right lobe", 45, 18, 255, 255},
          {"notch between lobes", 32, 5, 0, 0},
          {"lower left corner", 4, 60, 0, 0},
          {"lower right corner", 59, 60, 0, 0},
          {"tip", 32, 56, 1, 255}}},
        {"rounded box",
         ShapeTexture::RoundedBox(80, 40, 12),
         {{"centre", 40, 20, 255, 255},
          {"corner", 0, 0, 0, 0},
          {"left edge", 0, 20, 255, 255},
          {"top edge", 40, 0, 255, 255},
          {"inside corner arc", 5, 5, 255, 255}}},
        {"warning",
         ShapeTexture::Warning(64),
         {{"apex", 32, 4, 1, 255},
          {"left of the apex", 14, 8, 0, 0},
          {"base corner region", 6, 56, 200, 255},
          {"mark's bar", 32, 28, 0, 0},
          {"beside the bar", 24, 40, 255, 255},
          {"mark's dot", 32, 45, 0, 0},
          {"between bar and dot", 32, 40, 255, 255},
          {"below the base", 32, 63, 0, 0}}},
        {"soft circle",
         ShapeTexture::SoftCircle(64),
         {{"centre", 32, 32, 250, 255}, {"half way", 16, 32, 90, 170}, {"corner", 2, 2, 0, 0}}},
    };
    for (const ShapeCase& c : cases)
        for (const AlphaProbe& p : c.probes) {
            int alpha = c.image.Pixel(p.x, p.y).a;
            EXPECT_GE(alpha, p.minAlpha) << c.name << ", " << p.what;
            EXPECT_LE(alpha, p.maxAlpha) << c.name << ", " << p.what;
            // Holds at fully transparent probes too, such as the circle's corner: the shape is
            // carried by alpha, not by colour.
            EXPECT_EQ(c.image.Pixel(p.x, p.y).r, 255) << c.name << " is white so it can be tinted";
        }
}

TEST(ShapeTexture, CircleAreaAndSymmetry) {
    Image circle = ShapeTexture::Circle(100);
    Image heart = ShapeTexture::Heart(100);
    double covered = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // A partly covered pixel counts by its share, so an alpha of 51 adds 0.2.
            covered += circle.Pixel(x, y).a / 255.0;
            // Column 0 pairs with column 99, and no column is its own mirror. Being fatal, the
            // check stops at the first mismatch rather than reporting thousands.
            ASSERT_EQ(heart.Pixel(x, y).a, heart.Pixel(99 - x, y).a) << "heart mirrored at " << x << "," << y;
        }
    // A disc of radius 50 in a 100 by 100 square covers pi * 2500 / 10000 = pi / 4, about 0.785 of
    // it. The tolerance comes to 50 pixels' worth of alpha.
    EXPECT_NEAR(covered / 10000.0, M_PI / 4, 0.005) << "anti-aliased edge keeps the disc's area";
}

}  // namespace
}  // namespace sf
