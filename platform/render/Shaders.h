#pragma once
// The GLSL of every pass, written once for both OpenGL ES 3.0 and desktop GL 3.3 core:
// Shader puts the right #version line (and ES precision defaults) in front.
// Vertex inputs use fixed locations that match the buffers Mesh and BillboardPass set up.
namespace sf::shaders {

extern const char* const kLitVertex;      // instanced meshes, world-space lighting
extern const char* const kLitFragment;    // banded sun, fill, point lights, shadows, rim, fog
extern const char* const kDepthVertex;    // instanced meshes into the shadow map
extern const char* const kDepthFragment;
extern const char* const kBillboardVertex;  // camera-facing quads
extern const char* const kBillboardFragment;
extern const char* const kFullscreenVertex;  // one triangle over the screen
extern const char* const kSkyVertex;         // the gradient sky on the far plane
extern const char* const kSkyFragment;
// Depth of field: the focus functions are a prelude to the downsample and composite.
extern const char* const kDofFocusFunctions;
extern const char* const kDofDownsampleFragment;
extern const char* const kDofBlurFragment;
extern const char* const kDofCompositeFragment;

}  // namespace sf::shaders
