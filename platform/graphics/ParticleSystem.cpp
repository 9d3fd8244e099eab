/*
 * Emits, moves and retires particles, and turns the live ones into draw entries. Play resets the
 * clocks; Update then fires due bursts, adds the steady emission, ages and moves the particles and
 * erases the expired ones. Everything is created through Spawn, which holds the pool to
 * maxParticles, and Stop leaves live particles running while disabling removes them.
 */
#include "platform/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/graphics/GraphicsSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::Awake() {
    // A negative maxParticles cast to size_t would be a huge request, hence the floor of 1.
    particles_.reserve(size_t(std::max(maxParticles, 1)));
    // Each effect has its own numbers, so effects never disturb the game's random
    // sequence, and the same run stays the same run.
    rng_ = 0x9e3779b9u + uint32_t(Time().frameCount) * 747796405u + uint32_t(maxParticles);
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() { Graphics().Register(this); }
void ParticleSystem::OnDisable() {
    Graphics().Unregister(this);
    Clear();
    playing_ = false;
}

float ParticleSystem::Random01() {
    rng_ = rng_ * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::Play(bool withChildren) {
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    nextBurst_ = 0;
    if (!withChildren) return;
    // Passing false keeps each child from walking its own children again.
    for (auto* p : GetComponentsInChildren<ParticleSystem>())
        if (p != this) p->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    if (!withChildren) return;
    for (auto* p : GetComponentsInChildren<ParticleSystem>())
        if (p != this) p->Stop(false);
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // A full pool drops the new particle; no live one is replaced.
    if (int(particles_.size()) >= maxParticles) return;
    Vec3 dir;
    if (shape == ParticleShape::Cone) {
        float a = glm::radians(coneAngle) * Random01();
        float b = glm::two_pi<float>() * Random01();
        dir = transform().rotation() * Vec3(std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a));
    } else {
        // An even z together with an even angle spreads directions evenly over the sphere. The max
        // below stops rounding from giving sqrt a negative number.
        float z = Random01() * 2 - 1, t = glm::two_pi<float>() * Random01();
        float r = std::sqrt(std::max(0.f, 1 - z * z));
        dir = {r * std::cos(t), r * std::sin(t), z};
    }
    Vec3 origin = transform().position();
    if (shape != ParticleShape::Point) origin += dir * (shapeRadius * Random01());
    float speed = startSpeed.x + (startSpeed.y - startSpeed.x) * Random01();
    float life = startLifetime.x + (startLifetime.y - startLifetime.x) * Random01();
    float size = startSize.x + (startSize.y - startSize.x) * Random01();
    // The lifetime floor matters because AppendDraws divides by it.
    particles_.push_back({origin, dir * speed, 0.f, std::max(life, 0.01f), size});
}

void ParticleSystem::Update() {
    float dt = Time().deltaTime;
    if (playing_) {
        // Bursts must be listed in time order: the loop stops at the first one not yet due, even
        // if a later one is.
        playTime_ += dt;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) Emit(bursts[nextBurst_++].count);
        // Fractions carry over between frames: at 30 per second and 1/60 s frames the debt grows
        // by 0.5, so one particle appears every second frame.
        emitDebt_ += emissionRate * dt;
        while (emitDebt_ >= 1.f) {
            Spawn();
            emitDebt_ -= 1.f;
        }
        if (playTime_ >= duration) {
            if (looping) {
                playTime_ = 0;
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());
}

void ParticleSystem::AppendDraws(std::vector<ParticleDraw>& out, TextureId texture) const {
    float scale = transform().lossyScale().x;
    for (auto& p : particles_) {
        float t = p.age / p.lifetime;
        ParticleDraw d;
        d.position = p.position;
        // With size 0.2, scale 1 and endSizeFactor 0.5, a particle halfway through its life is
        // drawn at 0.2 * 0.75 = 0.15.
        float s = p.size * scale * (1 + (endSizeFactor - 1) * t);
        d.size = {s, s};
        d.color = math::Lerp(startColor, endColor, t);
        d.texture = texture;
        d.blend = blend == ParticleBlend::Alpha ? BlendMode::Alpha : BlendMode::Additive;
        out.push_back(d);
    }
}

}  // namespace sf
