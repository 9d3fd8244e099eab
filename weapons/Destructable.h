#pragma once
// A prop that breaks when shot. Breaking swaps the intact prop for loose debris
// pushed apart by an explosion force, shows an effect, plays a sound, runs the calls
// bound to it in the level and, when marked, counts as a destroyed object in the
// level's statistic. An explosive prop also blasts its surroundings: it breaks other
// props within its radius (a chain runs inside the one call), strikes persons' hit
// boxes and pushes loose bodies.
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiEvent.h"

namespace sf {

class StatisticSink;

class Destructable : public Component {
    SF_COMPONENT(Destructable)
public:
    bool explosive = false;
    float explosionRadius = 2;
    float maxExplosionPower = 20;
    Ref<Collider> itemCollider;  // tagged "Item"; the prop's only collider
    Ref<MeshRenderer> itemRenderer;
    std::vector<Ref<Rigidbody>> destroyedParts;  // kept inactive until the break
    Ref<GameObject> destroyEffect;               // optional
    Ref<AudioSource> destroySound;               // optional

    template <class V>
    void Visit(V& v) {
        v("explosive", explosive);
        v("explosionRadius", explosionRadius);
        v("maxExplosionPower", maxExplosionPower);
        v("itemCollider", itemCollider);
        v("itemRenderer", itemRenderer);
        v("destroyedParts", destroyedParts);
        v("destroyEffect", destroyEffect);
        v("destroySound", destroySound);
        v("_onDestructEvent", _onDestructEvent.bindings);
        v("_countInStatistics", _countInStatistics);
    }

    // Keeps the level's counters; the level controller calls it when the level starts.
    virtual void Init(StatisticSink* statistic);
    // Breaks the prop. There is no guard against a second call: the switched-off
    // collider keeps bullets and blasts from reaching a broken prop.
    void Destruct();
    // The blast of an explosive prop, then the release of its debris.
    void OnExplosion();
    // Shows the debris and pushes it apart from the prop's centre.
    void AddDestroyedParts();

    void Start() override;
    void Update() override;
    // Content can break a prop by name ("Destruct"): a switch, a scripted collapse.
    bool InvokeOperation(std::string_view op) override;

protected:
    StatisticSink* levelStatistic = nullptr;  // the level's; the prop lives inside that level

private:
    void Blast(Collider& other);

    ui::UiEvent _onDestructEvent;
    bool _countInStatistics = false;
    float defSoundPitch = 0;
    bool isdestroySoundNotNull = false;
};

}  // namespace sf
