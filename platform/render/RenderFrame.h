#pragma once
// Everything the renderer needs to draw one frame, filled in by the caller each frame:
// the camera, the lights, the atmosphere, and flat lists of meshes, sprites and
// particles. The renderer keeps nothing of it between frames. Reuse one RenderFrame
// and call Clear() so the lists keep their capacity and a frame allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/render/CameraMath.h"

namespace sf {

using MeshId = uint32_t;
using TextureId = uint32_t;  // 0 means "no texture": plain colour

// The meshes every renderer has, with their ids. Sizes are in world units at scale 1.
enum BuiltinMesh : MeshId {
    kBoxMesh = 0,          // 1 x 1 x 1, centred
    kSphereMesh,           // diameter 1, centred
    kCapsuleMesh,          // height 2 along y, diameter 1, centred
    kCylinderMesh,         // height 2 along y, diameter 1, centred
    kPlaneMesh,            // 10 x 10 in x and z, facing +y
    kQuadMesh,             // 1 x 1 in x and y, facing -z
    kRoundedBoxMesh,       // the box with rounded edges: limbs, hands, crates
    kRoundedCylinderMesh,  // the cylinder with rounded rims: barrels, muzzles
    kBuiltinMeshCount
};

enum class BlendMode : uint8_t {
    Opaque,    // depth-written, drawn first
    Alpha,     // colour alpha blends over what is behind
    Additive,  // adds light: sparks, flashes
};

struct DirectionalLight {
    bool enabled = true;
    Vec3 direction{0.3f, -1.f, 0.45f};  // the way the light travels
    Color color = Color::White();
    float intensity = 1.f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0: no darkening, 1: shadowed areas get ambient only
    float shadowDistance = 30.f;   // shadows are drawn this far in front of the camera
};

struct PointLight {
    bool enabled = true;
    Vec3 position{0, 0, 0};
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f;  // no light at or beyond this distance
};

// Linear fog by distance from the camera.
struct Fog {
    bool enabled = false;
    Color color{0.7f, 0.75f, 0.8f, 1.f};
    float start = 20.f;
    float end = 80.f;
};

// A sky that runs from the horizon colour up to the top colour, and down to the ground
// colour below the horizon, drawn wherever no opaque mesh covers the far plane. Off,
// the background colour fills the screen.
struct Sky {
    bool enabled = false;
    Color top{0.25f, 0.55f, 0.95f, 1.f};
    Color horizon{0.75f, 0.88f, 1.f, 1.f};
    Color ground{0.55f, 0.6f, 0.7f, 1.f};
};

// The toon look's lighting beyond the sun: a cool fill from the side the sun leaves
// dark, flat light levels instead of a smooth fall-off, and the colour of the rim
// light that materials switch on.
struct ToonLighting {
    int bands = 0;                      // lit levels of the sun's light; 0 or 1: smooth
    Color fill = Color::Black();        // colour x intensity; black: no fill
    Color rim{1.f, 0.95f, 0.85f, 1.f};  // rim colour at a material's rim strength 1
};

struct DepthOfField {
    bool enabled = false;
    float focusDistance = 10.f;  // forward distance that stays sharp
    // Blur radius in pixels, on a 960-pixel-high screen, of things far from the focus;
    // nearer ones blur in proportion to |distance - focus| / distance. 0 is sharp.
    float aperture = 6.f;
};

struct MeshDraw {
    MeshId mesh = kBoxMesh;
    Mat4 model{1.f};
    Color color = Color::White();
    Color emission = Color::Black();  // added to the lit colour; alpha unused
    bool castsShadow = true;
    BlendMode blend = BlendMode::Opaque;
    float rim = 0.f;  // strength of the silhouette's rim light, 0: none
};

// A quad that always faces the camera.
struct SpriteDraw {
    Vec3 position{0, 0, 0};
    Vec2 size{1, 1};  // world units
    Color color = Color::White();
    TextureId texture = 0;
    float rotation = 0.f;  // degrees, counter-clockwise on screen
};

struct ParticleDraw {
    Vec3 position{0, 0, 0};
    Vec2 size{0.2f, 0.2f};
    Color color = Color::White();
    TextureId texture = 0;
    float rotation = 0.f;
    BlendMode blend = BlendMode::Additive;  // Alpha or Additive
};

constexpr int kMaxPointLights = 8;

struct RenderFrame {
    CameraState camera;
    Color background{0.55f, 0.7f, 0.85f, 1.f};
    Color ambient{0.35f, 0.38f, 0.45f, 1.f};
    DirectionalLight sun;
    std::vector<PointLight> pointLights;  // the first kMaxPointLights enabled ones in view light
    Fog fog;
    Sky sky;
    ToonLighting toon;
    DepthOfField depthOfField;
    // The 3D scene is drawn at this fraction of the viewport's width and height and
    // stretched over it: fewer pixels to light on a slow phone. 1 draws it at full size.
    float sceneScale = 1.f;
    std::vector<MeshDraw> meshes;
    std::vector<SpriteDraw> sprites;
    std::vector<ParticleDraw> particles;

    // Empties the draw and light lists, keeping their capacity and the settings.
    void Clear() {
        pointLights.clear();
        meshes.clear();
        sprites.clear();
        particles.clear();
    }
};

// The passes a frame is drawn in, in order, for the cost of each.
enum class RenderPass : int { Shadows, Opaque, Sky, Blended, Billboards, DepthOfField, Stretch, Count };
constexpr int kRenderPassCount = int(RenderPass::Count);
// Their names in reports ("shadows", "opaque", "depth_of_field").
const char* RenderPassName(RenderPass pass);

struct PassStats {
    int drawCalls = 0;
    long triangles = 0;
    // Issuing the pass and waiting for the GPU to finish it; 0 unless the renderer
    // times its passes (RendererSettings::timePasses).
    double finishedMs = 0;
};

// What the last frame cost.
struct FrameStats {
    int drawCalls = 0;
    long triangles = 0;
    double cpuMs = 0;   // time spent in Renderer::Render issuing the frame
    double waitMs = 0;  // time it waited for the GPU to time its passes (left out of cpuMs)
    PassStats passes[kRenderPassCount];

    const PassStats& pass(RenderPass p) const { return passes[int(p)]; }
};

}  // namespace sf
