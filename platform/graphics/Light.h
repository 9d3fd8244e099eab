#pragma once
// A light: the one directional sun (with shadows) or a point light. Switching the
// component off puts the light out.
#include "platform/Component.h"

namespace sf {

enum class LightType : int { Directional, Point };
SF_ENUM_NAMES(LightType, {0, "Directional"}, {1, "Point"})

class Light : public Component {
    SF_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;   // point lights
    bool shadows = true;  // the directional light

    template <class V>
    void Visit(V& v) {
        v("lightType", type);  // "type" names the component in content
        v("color", color);
        v("intensity", intensity);
        v("range", range);
        v("shadows", shadows);
    }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sf
