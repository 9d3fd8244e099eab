#pragma once
// Small helpers for the animation tests: clips and controllers built from a few lines
// of JSON, and a component that hears events and takes animated colours and alpha.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/animation/AnimatedProperties.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

namespace sf::test {

inline std::shared_ptr<AnimationClip> MakeClip(const std::string& text, const std::string& file = "test.clip.json") {
    ContentErrors errors;
    auto clip = AnimationClip::FromText(text, file, errors);
    EXPECT_TRUE(clip) << ToLines(errors);
    return clip;
}

// A clip of `length` seconds that holds the object's local x at `x`.
inline std::shared_ptr<AnimationClip> HoldX(float x, float length = 1, bool loop = true) {
    nlohmann::json doc = {{"length", length},
                          {"loop", loop},
                          {"curves", {{{"property", "position"}, {"keys", {{{"time", 0}, {"value", {x, 0, 0}}}}}}}}};
    return MakeClip(doc.dump());
}

// A controller whose states name clips in `clips` by key.
inline std::shared_ptr<AnimatorController> MakeController(
    const std::string& text, const std::map<std::string, std::shared_ptr<AnimationClip>>& clips) {
    ContentErrors errors;
    auto c = AnimatorController::FromText(text, "test.controller.json", errors,
                                          [&](const std::string& path, ContentErrors& e) {
                                              auto it = clips.find(path);
                                              if (it != clips.end()) return it->second;
                                              e.push_back({path, "", "no such test clip", {}});
                                              return std::shared_ptr<AnimationClip>();
                                          });
    EXPECT_TRUE(c) << ToLines(errors);
    return c;
}

class AnimationProbe : public Component, public IAnimatedColor, public IAnimatedAlpha {
    SF_COMPONENT(AnimationProbe)
public:
    std::map<std::string, int, std::less<>> heard;  // operation -> calls
    std::map<std::string, Color, std::less<>> colors;
    float alpha = -1;
    std::function<void()> onStep;  // runs inside "Step"

    bool InvokeOperation(std::string_view op) override {
        if (op == "Fail") throw std::runtime_error("failed on purpose");
        if (op != "Step" && op != "End" && op != "Hide") return false;
        ++heard[std::string(op)];
        if (op == "Step" && onStep) onStep();
        return true;
    }
    bool InvokeOperationWithNumber(std::string_view op, int number) override {
        if (op != "PlaySound") return InvokeOperation(op);
        sounds.push_back(number);
        return true;
    }
    std::vector<int> sounds;  // numbers handed to "PlaySound"
    void SetAnimatedColor(std::string_view property, Color c) override { colors[std::string(property)] = c; }
    void SetAnimatedAlpha(float a) override { alpha = a; }
    int Heard(std::string_view op) const {
        auto it = heard.find(op);
        return it == heard.end() ? 0 : it->second;
    }
};

// Points AssetDatabase at tests/fixtures/animation for one test and back afterwards.
class FixtureAssets {
public:
    FixtureAssets() : previous_(AssetDatabase::Root()) {
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/animation");
    }
    ~FixtureAssets() { AssetDatabase::SetRoot(previous_); }
    FixtureAssets(const FixtureAssets&) = delete;
    FixtureAssets& operator=(const FixtureAssets&) = delete;

private:
    std::string previous_;
};

}  // namespace sf::test
