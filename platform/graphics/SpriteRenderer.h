#pragma once
// A flat picture that always faces the camera: warning marks, glows, hit sparks.
// `sprite` is a vector shape ("circle", "ring", "heart", "roundedBox", "softCircle", "warning")
// or a PNG path under assets/; empty draws a plain square.
#include <string>

#include "platform/Component.h"
#include "platform/animation/AnimatedProperties.h"

namespace sf {

class SpriteRenderer : public Component, public IAnimatedColor, public IAnimatedAlpha {
    SF_COMPONENT(SpriteRenderer)
public:
    std::string sprite;
    Color color = Color::White();
    Vec2 size{1, 1};  // world units, times the object's scale

    template <class V>
    void Visit(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("size", size);
    }

    void OnEnable() override;
    void OnDisable() override;
    void SetAnimatedColor(std::string_view property, Color c) override {
        if (property == "_Color") color = c;
    }
    void SetAnimatedAlpha(float alpha) override { color.a = alpha; }
};

}  // namespace sf
