#pragma once
// Keeps the scene's renderers, lights, cameras and effects registered (each joins in
// OnEnable and leaves in OnDisable, so nothing searches the scene per frame) and, when
// a GL renderer is attached, turns them into one RenderFrame a frame and draws it.
// Headless runs attach no renderer: the components work, nothing is drawn.
#include <map>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class Renderer;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class Camera;
class Light;
class PostProcessVolume;
class RenderSettings;

class GraphicsSystem : public EngineSystem {
public:
    void Register(MeshRenderer* r) { meshes_.push_back(r); }
    void Unregister(MeshRenderer* r) { Remove(meshes_, r); }
    void Register(SpriteRenderer* r) { sprites_.push_back(r); }
    void Unregister(SpriteRenderer* r) { Remove(sprites_, r); }
    void Register(ParticleSystem* p) { particles_.push_back(p); }
    void Unregister(ParticleSystem* p) { Remove(particles_, p); }
    void Register(Camera* c) { cameras_.push_back(c); }
    void Unregister(Camera* c) { Remove(cameras_, c); }
    void Register(Light* l) { lights_.push_back(l); }
    void Unregister(Light* l) { Remove(lights_, l); }
    void Register(PostProcessVolume* v) { volumes_.push_back(v); }
    void Unregister(PostProcessVolume* v) { Remove(volumes_, v); }
    void Register(RenderSettings* s) { settings_.push_back(s); }
    void Unregister(RenderSettings* s) { Remove(settings_, s); }

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }

    // Draws with `renderer` from now on (null: stop drawing).
    void AttachRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }
    // Fills `frame` from the registered components (used by Render and by tests).
    void BuildFrame(RenderFrame& frame);
    const RenderFrame& lastFrame() const { return frame_; }

    void Render() override;

private:
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + long(i));
                return;
            }
    }
    TextureId TextureFor(const std::string& sprite);

    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<PostProcessVolume*> volumes_;
    std::vector<RenderSettings*> settings_;
    Renderer* renderer_ = nullptr;
    RenderFrame frame_;
    std::map<std::string, TextureId> textures_;
};

// The current engine's graphics system, created on first use.
GraphicsSystem& Graphics();

}  // namespace sf
