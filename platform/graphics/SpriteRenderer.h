#pragma once
// A flat picture that always faces the camera: warning marks, glows, hit sparks.
// `sprite` is a vector shape ("circle", "ring", "heart", "roundedBox", "softCircle")
// or a PNG path under assets/; empty draws a plain square.
#include <string>

#include "platform/Component.h"

namespace sf {

class SpriteRenderer : public Component {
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
};

}  // namespace sf
