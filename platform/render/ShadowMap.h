#pragma once
// The sun's shadow map: a depth texture seen from the light, fitted to the part of the
// camera's view nearest to it (out to the light's shadow distance): the square round
// that slice as the light sees it. Its side changes in steps and its centre moves in
// whole texels, so shadow edges hold still while the camera walks and turns a little.
#include "platform/Math.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Gl.h"

namespace sf {

struct ShadowFit {
    Mat4 lightViewProjection{1.f};  // world to the light's clip space
    float texelWorld = 0.f;         // one texel's world size across the light
};

class ShadowMap {
public:
    // The fitted side moves in steps of this many world units, so the texel size holds
    // still while the camera turns a little and shadow edges do not crawl.
    static constexpr float kSideStep = 2.f;
    // The outer part of the map, as a fraction of its half side, where shadows fade out
    // so the shadowed area ends softly; the fit keeps the view inside it.
    static constexpr float kBorderFade = 0.03f;

    explicit ShadowMap(int size = 2048);  // needs a current GL context
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // The light's view for a map of `mapSize` texels framing the camera's view from
    // its near plane out to `distance`. `lightDirection` is the way the light travels.
    static ShadowFit Fit(const CameraState& camera, Vec3 lightDirection, float distance, int mapSize);
    // World to clip space of the camera's view cut short at `distance`: the part of
    // the view that gets shadows.
    static Mat4 SliceViewProjection(const CameraState& camera, float distance);

    // Binds the map for drawing casters and clears it; End() restores no state, the
    // caller binds its next target.
    void Begin();
    void End();
    void BindTexture(int unit) const;
    int size() const { return size_; }

private:
    int size_;
    GLuint depthTexture_ = 0;
    GLuint framebuffer_ = 0;
};

}  // namespace sf
