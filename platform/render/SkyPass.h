#pragma once
// Draws the gradient sky: one triangle on the far plane after the opaque meshes, so
// only the pixels they left uncovered pay for it, and before anything blended, which
// must lie over it. The direction of each pixel comes from the camera, so the horizon
// stays put as the camera pitches and turns.
#include "platform/render/Gl.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Shader.h"

namespace sf {

class SkyPass {
public:
    SkyPass();  // needs a current GL context
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    // Does nothing when the frame's sky is off. Leaves depth testing on, writes no depth.
    void Draw(const RenderFrame& frame, const Mat4& viewProjection, FrameStats& stats);

private:
    Shader shader_;
    GLuint emptyVertexArray_ = 0;  // the triangle is made from gl_VertexID alone
};

}  // namespace sf
