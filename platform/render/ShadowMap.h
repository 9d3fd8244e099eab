#pragma once
// The sun's shadow map: a depth texture seen from the light, covering a sphere around
// the part of the camera's view nearest to it (out to the light's shadow distance).
// The sphere's size depends only on the camera's lens, and its centre moves in whole
// texels, so shadow edges hold still while the camera turns and walks.
#include "platform/Math.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Gl.h"

namespace sf {

class ShadowMap {
public:
    explicit ShadowMap(int size = 2048);  // needs a current GL context
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // World to the light's clip space for a map of `mapSize` texels, framing the
    // camera's view from its near plane out to `distance`. `lightDirection` is the
    // way the light travels.
    static Mat4 FitLightViewProjection(const CameraState& camera, Vec3 lightDirection, float distance, int mapSize);
    // World to clip space of the camera's view cut short at `distance`: the part of
    // the view that gets shadows.
    static Mat4 SliceViewProjection(const CameraState& camera, float distance);
    // World size of one texel for that framing.
    static float TexelWorldSize(const CameraState& camera, float distance, int mapSize);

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
