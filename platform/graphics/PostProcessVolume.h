#pragma once
// The scene's post-processing profile. Only depth of field exists; the game switches
// its active flag for the slow-motion blur.
#include "platform/Component.h"

namespace sf {

struct DepthOfFieldSettings {
    bool active = false;
    float focusDistance = 4.f;
    float aperture = 6.f;  // blur radius in pixels on a 960-pixel-high screen
    template <class V>
    void Visit(V& v) {
        v("active", active);
        v("focusDistance", focusDistance);
        v("aperture", aperture);
    }
};

class PostProcessVolume : public Component {
    SF_COMPONENT(PostProcessVolume)
public:
    DepthOfFieldSettings depthOfField;
    template <class V>
    void Visit(V& v) {
        v("depthOfField", depthOfField);
    }
    void OnEnable() override;
    void OnDisable() override;
};

// Scene-wide look: sky colour, ambient light, fog.
class RenderSettings : public Component {
    SF_COMPONENT(RenderSettings)
public:
    Color background{0.55f, 0.7f, 0.85f, 1.f};
    Color ambient{0.35f, 0.38f, 0.45f, 1.f};
    bool fog = false;
    Color fogColor{0.7f, 0.75f, 0.8f, 1.f};
    float fogStart = 20.f;
    float fogEnd = 80.f;
    template <class V>
    void Visit(V& v) {
        v("background", background);
        v("ambient", ambient);
        v("fog", fog);
        v("fogColor", fogColor);
        v("fogStart", fogStart);
        v("fogEnd", fogEnd);
    }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sf
