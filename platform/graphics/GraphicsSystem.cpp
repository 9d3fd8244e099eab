/*
 * Turns the registered components into one RenderFrame and hands it to the attached renderer.
 * BuildFrame goes from camera to scene look, lights, depth of field and finally the draws, and
 * later steps read what earlier ones put in the frame. Sprite names become texture ids through a
 * cache that is emptied whenever a renderer is attached. A frame can also be built without a
 * renderer; its textures are then all 0.
 */
#include "platform/graphics/GraphicsSystem.h"

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeTexture.h"

namespace sf {

GraphicsSystem& Graphics() {
    Engine& e = Engine::Get();
    if (auto* g = e.FindSystem<GraphicsSystem>()) return *g;
    return e.AddSystem<GraphicsSystem>();
}

void GraphicsSystem::AttachRenderer(Renderer* renderer) {
    renderer_ = renderer;
    // The cached ids came from the previous renderer's textures and cannot be carried over to
    // another one.
    textures_.clear();
}

// Tries the built-in shape names first, then an asset path; the result is 0 for an empty name, a
// path that is not safe or a failed load.
TextureId GraphicsSystem::TextureFor(const std::string& sprite) {
    if (!renderer_ || sprite.empty()) return 0;
    if (auto it = textures_.find(sprite); it != textures_.end()) return it->second;
    TextureId id = 0;
    if (sprite == "circle")
        id = renderer_->textures().Add(ShapeTexture::Circle(64));
    else if (sprite == "ring")
        id = renderer_->textures().Add(ShapeTexture::Ring(64, 6));
    else if (sprite == "heart")
        id = renderer_->textures().Add(ShapeTexture::Heart(64));
    else if (sprite == "roundedBox")
        id = renderer_->textures().Add(ShapeTexture::RoundedBox(64, 64, 14));
    else if (sprite == "softCircle")
        id = renderer_->textures().Add(ShapeTexture::SoftCircle(64));
    else if (sprite == "warning")
        id = renderer_->textures().Add(ShapeTexture::Warning(64));
    else if (AssetDatabase::IsSafePath(sprite)) {
        try {
            id = renderer_->textures().Load(AssetDatabase::FullPath(sprite));
        } catch (const std::exception& e) {
            Log::Write(std::string("Sprite ") + AssetDatabase::DisplayPath(sprite) + ": " + e.what());
        }
    }
    // Failures are stored too, so a file that cannot be loaded is tried and logged once, not every
    // frame.
    textures_[sprite] = id;
    return id;
}

void GraphicsSystem::BuildFrame(RenderFrame& f) {
    f.Clear();
    Camera* cam = Camera::main();
    if (cam) {
        f.camera = cam->RenderState();
        f.background = cam->backgroundColor;
    }
    // Set after the camera copy, which would otherwise overwrite it.
    f.camera.viewportSize = {float(Screen().width), float(Screen().height)};
    // Reset on each build, so settings that have since been unregistered leave nothing behind in
    // the reused frame.
    f.sky = {};
    f.toon = {};
    f.sun.shadowDistance = DirectionalLight().shadowDistance;
    f.sceneScale = 1.f;
    const RenderSettings* look = nullptr;
    // The highest priority wins and a tie keeps the one registered earlier: of 0, 5 and 5 the
    // second is used.
    for (const RenderSettings* s : settings_)
        if (!look || s->priority > look->priority) look = s;
    if (look) {
        f.background = look->background;
        f.ambient = look->ambient;
        f.fog = {look->fog, look->fogColor, look->fogStart, look->fogEnd};
        f.sky = {look->gradientSky, look->skyTop, look->skyHorizon, look->skyGround};
        f.toon = {look->toonBands, look->fillLight, look->rimColor};
        f.sun.shadowDistance = look->shadowDistance;
        f.sceneScale = look->sceneScale;
    }
    const Light* named = look ? look->sun.get() : nullptr;
    // A named sun that is off or not directional is dropped, so the loop below falls back to the
    // first directional light registered.
    if (named && (!named->isActiveAndEnabled() || named->type != LightType::Directional)) named = nullptr;
    f.sun.enabled = false;
    for (const Light* l : lights_) {
        if (l->type == LightType::Directional) {
            if (f.sun.enabled || (named && l != named)) continue;
            f.sun.enabled = true;
            f.sun.direction = l->transform().forward();
            f.sun.color = l->color;
            f.sun.intensity = l->intensity;
            f.sun.shadows = l->shadows;
        } else {
            f.pointLights.push_back({true, l->transform().position(), l->color, l->intensity, l->range});
        }
    }
    f.depthOfField.enabled = false;
    // Only the first registered volume counts, even when its depth of field is inactive. Its focus
    // distance needs the camera filled in above.
    for (PostProcessVolume* v : volumes_) {
        f.depthOfField = {v->depthOfField.active,
                          v->FocusDistance(f.camera.position, f.camera.rotation * math::Forward),
                          v->depthOfField.aperture};
        break;
    }
    for (MeshRenderer* r : meshes_) {
        const Material& m = r->currentMaterial();
        MeshDraw d;
        d.mesh = MeshId(r->mesh);
        d.model = r->transform().localToWorldMatrix();
        d.color = m.color();
        d.emission = m.GetColor(Material::kEmissionColor);
        d.castsShadow = r->castShadows;
        d.blend = m.blend;
        d.rim = m.rim;
        f.meshes.push_back(d);
    }
    for (SpriteRenderer* s : sprites_) {
        // Only x and y matter: a size of 2 by 1 under scale (3, 2, 1) is drawn 6 by 2.
        Vec3 scale = s->transform().lossyScale();
        f.sprites.push_back({s->transform().position(),
                             {s->size.x * scale.x, s->size.y * scale.y},
                             s->color,
                             TextureFor(s->sprite),
                             0.f});
    }
    for (ParticleSystem* p : particles_) p->AppendDraws(f.particles, TextureFor(p->sprite));
}

void GraphicsSystem::Render() {
    // Skips the build as well, so lastFrame() keeps its former content.
    if (!renderer_) return;
    BuildFrame(frame_);
    renderer_->Render(frame_);
}

}  // namespace sf
