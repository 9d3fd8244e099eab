#pragma once
// A particle effect: muzzle flashes, sparks, debris dust, explosions. Particles are
// simulated in game time (slow motion slows them too) in a fixed pool, so a playing
// effect allocates nothing. Play() plays the effect's children too.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/render/RenderFrame.h"

namespace sf {

enum class ParticleShape : int { Point, Sphere, Cone };
SF_ENUM_NAMES(ParticleShape, {0, "Point"}, {1, "Sphere"}, {2, "Cone"})
enum class ParticleBlend : int { Additive, Alpha };
SF_ENUM_NAMES(ParticleBlend, {0, "Additive"}, {1, "Alpha"})

struct ParticleBurst {
    float time = 0;
    int count = 10;
    template <class V>
    void Visit(V& v) {
        v("time", time);
        v("count", count);
    }
};

class ParticleSystem : public Component {
    SF_COMPONENT(ParticleSystem)
public:
    float duration = 1.f;
    bool looping = false;
    bool playOnAwake = false;
    Vec2 startLifetime{0.5f, 1.f};  // min, max seconds
    Vec2 startSpeed{1.f, 3.f};
    Vec2 startSize{0.1f, 0.2f};
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};  // colour over life: start -> end
    float endSizeFactor = 1.f;   // size over life: start -> start * factor
    float gravity = 0.f;         // units / s^2 downwards
    float emissionRate = 0.f;    // per second while playing
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.f;  // degrees, around the object's +z
    int maxParticles = 64;
    ParticleBlend blend = ParticleBlend::Additive;
    std::string sprite = "softCircle";

    template <class V>
    void Visit(V& v) {
        v("duration", duration);
        v("looping", looping);
        v("playOnAwake", playOnAwake);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("startSize", startSize);
        v("startColor", startColor);
        v("endColor", endColor);
        v("endSizeFactor", endSizeFactor);
        v("gravity", gravity);
        v("emissionRate", emissionRate);
        v("bursts", bursts);
        v("shape", shape);
        v("shapeRadius", shapeRadius);
        v("coneAngle", coneAngle);
        v("maxParticles", maxParticles);
        v("blend", blend);
        v("sprite", sprite);
    }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);  // stops emitting; live particles finish
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool IsEmittingOrVisible() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The renderer's view of the live particles.
    void AppendDraws(std::vector<ParticleDraw>& out, TextureId texture) const;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size;
    };
    float Random01();
    void Spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace sf
