// Images: sprite names and pictures checked at load, the polygons a fill shows.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "UiFixtures.h"
#include "platform/Assets.h"
#include "platform/render/Image.h"
#include "platform/ui/FillGeometry.h"
#include "platform/ui/Image.h"

namespace sf {
namespace {

using ui::FillGeometry;
using ui::FillMethod;

// Adds signed areas, so a piece wound clockwise would subtract and overlapping pieces would count
// twice; either shows up as a wrong share.
float PiecesArea(const std::vector<FillGeometry::Polygon>& pieces) {
    float area = 0;
    for (auto& p : pieces) area += FillGeometry::SignedArea(p);
    return area;
}

TEST(UiFillGeometry, FillsShowTheRightShareOfTheShape) {
    const ui::UiRect square{0, 0, 100, 100};
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        Vec2 inside, outside;  // a point the fill covers, one it leaves out
    };
    // The radial origins here are 0 bottom, 1 right and 2 top, swept about the centre. An eighth
    // clockwise from the right is the triangle (50,50), (100,50), (100,0): 50 * 50 / 2 = 1250,
    // with (90,45) in it and (90,55) just above. An amount of 1.5 has to stop at the full 10000.
    const Case cases[] = {
        {"left 30%", FillMethod::Horizontal, 0, true, 0.3f, 3000, {10, 50}, {40, 50}},
        {"right 30%", FillMethod::Horizontal, 1, true, 0.3f, 3000, {90, 50}, {60, 50}},
        {"bottom 80%", FillMethod::Vertical, 0, true, 0.8f, 8000, {50, 70}, {50, 90}},
        {"top 10%", FillMethod::Vertical, 1, true, 0.1f, 1000, {50, 95}, {50, 80}},
        {"quarter clockwise from the top", FillMethod::Radial360, 2, true, 0.25f, 2500, {75, 75}, {25, 75}},
        {"quarter counter-clockwise from the top", FillMethod::Radial360, 2, false, 0.25f, 2500, {25, 75}, {75, 75}},
        {"three quarters clockwise from the bottom", FillMethod::Radial360, 0, true, 0.75f, 7500, {25, 25}, {75, 25}},
        {"an eighth from the right", FillMethod::Radial360, 1, true, 0.125f, 1250, {90, 45}, {90, 55}},
        {"more than full", FillMethod::Radial360, 0, true, 1.5f, 10000, {1, 1}, {-1, -1}},
    };
    // One vector serves all the calls, so Pieces has to replace what the last call left in it.
    std::vector<FillGeometry::Polygon> pieces;
    for (const Case& c : cases) {
        FillGeometry::Pieces(FillGeometry::RectPolygon(square), square, c.method, c.origin, c.clockwise, c.amount,
                             pieces);
        EXPECT_NEAR(PiecesArea(pieces), c.area, 0.5f) << c.name;
        // A point is covered when it lies to the left of, or on, each edge of some piece, which
        // holds only for convex pieces wound counter-clockwise. Edge (0,0) to (100,0) with point
        // (10,50) gives 100 * 50 - 0 * 10 = 5000, so inside.
        auto covers = [&](Vec2 p) {
            for (auto& piece : pieces) {
                bool in = true;
                for (size_t i = 0; i < piece.size(); ++i) {
                    Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
                    in = in && ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) >= 0;
                }
                if (in) return true;
            }
            return false;
        };
        EXPECT_TRUE(covers(c.inside)) << c.name;
        EXPECT_FALSE(covers(c.outside)) << c.name;
    }
    FillGeometry::Pieces(FillGeometry::RectPolygon(square), square, FillMethod::Radial360, 0, true, 0.f, pieces);
    EXPECT_TRUE(pieces.empty()) << "an empty fill draws nothing";
}

TEST(UiFillGeometry, RoundedBoxLosesItsCorners) {
    const ui::UiRect r{0, 0, 200, 100};
    float area = FillGeometry::SignedArea(FillGeometry::RoundedRectPolygon(r, 20, 16));
    // The corners take 0.858 * 400 = 343 off 20000. The tolerance leaves room for corners made of
    // straight edges instead of true arcs.
    EXPECT_NEAR(area, 200 * 100 - (4 - 3.14159f) * 20 * 20, 10.f);
    EXPECT_EQ(FillGeometry::RoundedRectPolygon(r, 0, 16).size(), 4u);
}

class UiSprite : public test::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        savedRoot = AssetDatabase::Root();
        AssetDatabase::SetRoot(dir.Path().string());
        // The cache is emptied at both changes of root, so a sprite found under one root can't
        // answer for the same name under the other.
        AssetDatabase::ClearCache();
    }
    void TearDown() override {
        AssetDatabase::SetRoot(savedRoot);
        AssetDatabase::ClearCache();
        UiScene::TearDown();
    }
    // Loads one Image into a scene that is thrown away and returns the joined errors, empty when
    // the sprite was accepted.
    std::string LoadError(const std::string& sprite) {
        Scene inert;
        std::vector<ContentError> errors;
        nlohmann::json doc = {
            {"objects", {{{"name", "I"}, {"components", {{{"type", "Image"}, {"sprite", sprite}}}}}}}};
        ContentLoader::LoadSceneJson(doc, "test.json", inert, errors);
        return ContentLoader::JoinErrors(errors);
    }
    test::TempFolder dir;
    std::string savedRoot;
};

TEST_F(UiSprite, NamesAndPicturesAreCheckedWhenContentLoads) {
    sf::Image picture(6, 3);
    picture.WritePng((dir / "icon.png").string());
    // The file exists but can't be decoded, which keeps this case apart from the missing one.
    test::WriteBytes(dir / "broken.png", "not a png");

    // No file called "heart" was written, so the name has to resolve as a shape.
    EXPECT_EQ(LoadError("heart"), "");
    EXPECT_EQ(LoadError("icon.png"), "");
    EXPECT_FLOAT_EQ(ui::Sprite::Get("icon.png")->aspect(), 2.f);
    EXPECT_EQ(ui::Sprite::Get("roundedBox")->shape, ui::Sprite::Shape::RoundedBox);

    struct Bad {
        const char* sprite;
        const char* error;
    };
    const Bad cases[] = {
        {"hart", "/objects/0/components/0/sprite: cannot load sprite \"hart\"\nassets/hart: /: not a shape"},
        {"missing.png", "cannot load sprite \"missing.png\"\nassets/missing.png: /: no such file"},
        {"broken.png", "broken.png is not a readable picture"},
    };
    for (const Bad& c : cases) EXPECT_NE(LoadError(c.sprite).find(c.error), std::string::npos) << LoadError(c.sprite);
    // Asked for directly, a bad name throws; through the loader it ends up in the error list.
    EXPECT_THROW(ui::Sprite::Get("hart"), ConfigurationError);
}

}  // namespace
}  // namespace sf
