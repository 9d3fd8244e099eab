#pragma once
// The scene's post-processing profile. Only depth of field exists; the game switches
// its active flag for the slow-motion blur and names what must stay sharp.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/graphics/Light.h"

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
    // Keeps `target` sharp: while it lives, the focus is its forward distance from the
    // main camera, taken every frame, so the blur follows it as either moves. Null (or
    // once it is destroyed): the authored focusDistance.
    void SetFocusTarget(GameObject* target) { focusTarget_ = target; }
    GameObject* focusTarget() const { return focusTarget_.get(); }
    // The focus distance for a camera at `cameraPosition` looking along `cameraForward`.
    float FocusDistance(Vec3 cameraPosition, Vec3 cameraForward) const;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<GameObject> focusTarget_;  // set by the game at run time, never authored
};

// Scene-wide look: sky, ambient light, fog, and the toon lighting (light bands, the
// cool fill, the rim colour). The defaults are the plain look: a flat background
// colour, smooth light, no fill. Of several, the highest `priority` is drawn (the first
// enabled among equals), so a level that brings its own look, priority 1, replaces the
// scene's while it stands. `sun` names the directional light that lights the look;
// without it the first directional light in the scene does.
class RenderSettings : public Component {
    SF_COMPONENT(RenderSettings)
public:
    int priority = 0;
    Ref<Light> sun;
    Color background{0.55f, 0.7f, 0.85f, 1.f};
    Color ambient{0.35f, 0.38f, 0.45f, 1.f};
    bool fog = false;
    Color fogColor{0.7f, 0.75f, 0.8f, 1.f};
    float fogStart = 20.f;
    float fogEnd = 80.f;
    // The gradient sky; with fog on its horizon takes the fog colour.
    bool gradientSky = false;
    Color skyTop{0.25f, 0.55f, 0.95f, 1.f};
    Color skyHorizon{0.75f, 0.88f, 1.f, 1.f};
    Color skyGround{0.55f, 0.6f, 0.7f, 1.f};
    int toonBands = 0;  // lit levels of the sun's light; 0 or 1: smooth
    Color fillLight = Color::Black();
    Color rimColor{1.f, 0.95f, 0.85f, 1.f};
    // How far in front of the camera the sun's shadows reach. The shadow map covers
    // that slice of the view, so a shorter reach gives sharper shadows for the same map.
    float shadowDistance = 30.f;
    // The 3D scene's size as a fraction of the screen's, stretched to fill it; the
    // interface is always drawn at full size. Below 1 a phone lights fewer pixels.
    float sceneScale = 1.f;
    template <class V>
    void Visit(V& v) {
        v("priority", priority);
        v("sun", sun);
        v("background", background);
        v("ambient", ambient);
        v("fog", fog);
        v("fogColor", fogColor);
        v("fogStart", fogStart);
        v("fogEnd", fogEnd);
        v("gradientSky", gradientSky);
        v("skyTop", skyTop);
        v("skyHorizon", skyHorizon);
        v("skyGround", skyGround);
        v("toonBands", toonBands);
        v("fillLight", fillLight);
        v("rimColor", rimColor);
        v("shadowDistance", shadowDistance);
        v("sceneScale", sceneScale);
    }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sf
