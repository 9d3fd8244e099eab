#include "weapons/Destructable.h"

#include "core/GameConstants.h"
#include "core/HitBox.h"
#include "core/StatisticSink.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Debris.h"

namespace sf {

SF_REGISTER_COMPONENT(Destructable)

namespace {
constexpr float kBlowDown = 2;
constexpr float kBlowScale = 0.3f;
}  // namespace

void Destructable::Init(StatisticSink* statistic) { levelStatistic = statistic; }

void Destructable::Start() {
    isdestroySoundNotNull = bool(destroySound);
    if (isdestroySoundNotNull) defSoundPitch = destroySound->pitch;
}

// The breaking sound slows down with the game.
void Destructable::Update() {
    if (isdestroySoundNotNull && destroySound && destroySound->isPlaying())
        destroySound->pitch = defSoundPitch * Time().timeScale;
}

void Destructable::Destruct() {
    itemCollider->SetEnabled(false);
    itemRenderer->SetEnabled(false);
    if (explosive)
        OnExplosion();
    else
        AddDestroyedParts();
    if (destroyEffect) destroyEffect->SetActive(true);
    if (destroySound) destroySound->Play();
    _onDestructEvent.Invoke(this);
    if (_countInStatistics) {
        if (!levelStatistic)
            throw MissingReferenceError("prop '" + gameObject().name + "' has no level statistic: no Init");
        levelStatistic->CountObjectDestroyed();
    }
}

// Props caught in the blast break in the same call; this prop's own collider is
// already off, so the chain never comes back to it. The list is the query's own: a
// chained blast runs its own query while this one walks its results.
void Destructable::OnExplosion() {
    Haptics::Pulse(1.f, 180);  // a blast is felt hardest
    const std::vector<Collider*> caught = Physics().OverlapSphere(transform().position(), explosionRadius);
    for (Collider* other : caught) Blast(*other);
    AddDestroyedParts();
}

// A person is handed a blow that points away from the prop, strongly downwards, and
// grows with the distance. A collider switched off since the query belongs to a prop
// an earlier link of the chain already broke: breaking it again would blast and count
// it twice.
void Destructable::Blast(Collider& other) {
    if (!other.enabled()) return;
    if (Destructable* prop = other.gameObject().GetComponent<Destructable>()) {
        prop->Destruct();
        return;
    }
    Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    if (other.CompareTag(Tags::HitBox)) {
        const Vec3 d = other.transform().position() - transform().position();
        const Vec3 blow =
            (math::Normalized(d) - math::Up * kBlowDown) * (glm::length(d) / explosionRadius) * kBlowScale;
        other.gameObject().RequireComponent<HitBox>().BulletImpact(body, blow);
        return;
    }
    body->AddExplosionForce(maxExplosionPower, transform().position(), explosionRadius, 0, ForceMode::Force);
}

void Destructable::AddDestroyedParts() {
    for (Ref<Rigidbody>& part : destroyedParts) {
        part->gameObject().SetActive(true);
        // Loose, a piece must land or go (and keep out of the camera's eye).
        if (!part->GetComponent<Debris>()) part->gameObject().AddComponent<Debris>();
        part->AddExplosionForce(maxExplosionPower, transform().position(), explosionRadius, 0, ForceMode::Force);
    }
}

bool Destructable::InvokeOperation(std::string_view op) {
    return CallOperation<Destructable>(op, {{"Destruct", &Destructable::Destruct}});
}

}  // namespace sf
