#pragma once
// The depth-of-field effect. When it is on, the scene is drawn into the effect's own
// colour and depth textures instead of the screen; Apply() then draws it onto the
// screen with everything away from the focus blurred over a disc that grows with its
// distance from it. The blur runs at a quarter of the size (a sixteenth of the pixels)
// and is blended back over the sharp picture, which keeps it affordable on a phone;
// pixels in focus are left out of the small picture, so the target's edge stays sharp.
#include "platform/Math.h"
#include "platform/render/CameraMath.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Shader.h"

namespace sf {

class PostEffect {
public:
    PostEffect();  // needs a current GL context
    ~PostEffect();
    PostEffect(const PostEffect&) = delete;
    PostEffect& operator=(const PostEffect&) = delete;

    // Binds the scene target, (re)made at `width` x `height` when the size changed.
    void BeginScene(int width, int height);
    // Draws the captured scene onto the default framebuffer, `width` x `height`, with
    // the blur applied.
    void Apply(const DepthOfField& settings, const CameraState& camera, int width, int height, FrameStats& stats);
    // Stretches the captured scene, unblurred, over the default framebuffer.
    void Present(int width, int height);

private:
    void SetFocus(const Shader& shader, const DepthOfField& settings, const CameraState& camera) const;
    void DrawFullscreen(FrameStats& stats) const;

    static constexpr int kScale = 4;  // full-size pixels to a blurred one, across and down

    Shader downsample_;            // small colour, with how blurred each pixel is in alpha
    Shader blur_;                  // the disc gather, at the small size
    Shader composite_;             // sharp or blurred, per pixel, onto the screen
    GLuint emptyVertexArray_ = 0;  // the fullscreen triangle needs no vertex data
    RenderTarget scene_;
    RenderTarget small_;
    RenderTarget blurred_;
};

}  // namespace sf
