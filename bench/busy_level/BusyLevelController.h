#pragma once
// Runs the busy level on our engine: moves the player point, kills the person nearest
// the player every two seconds and puts a new one in its slot, frees ragdolls after
// ten seconds, casts the frame's sphere query and line of sight, and keeps 300 bullets
// in flight. Its Update runs before every other component's (it is created first);
// the query and the spawner run in LateUpdate, after every bullet has flown.
#include <array>
#include <vector>

#include "bench/busy_level/BusyPerson.h"
#include "bench/busy_level/Workload.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sf {
class Collider;
class PhysicsWorld;
class Template;
}  // namespace sf

namespace sf::busy {

enum class HitKind { Live, Ragdoll, Static };

class BusyLevelController : public Component {
    SF_COMPONENT(BusyLevelController)
public:
    template <class V>
    void Visit(V& v) {
        (void)v;
    }

    // Set up by the level builder before the first frame.
    void Setup(const Template& person, const Template& shot, PhysicsWorld& physics);
    void AddPerson(BusyPerson& p);

    void Update() override;
    void LateUpdate() override;

    static Vec3 Player() { return player_; }
    PhysicsWorld& physics() const { return *physics_; }
    void CountHit(HitKind kind);
    void CountExpiry();
    // The run's figures, with the end-of-run ones (ragdolls, facing) filled in.
    Counts Finish() const;

private:
    void FreeExpired(int frame);
    void Kill(int frame);
    void Look();
    void Spawn(int count);

    const Template* person_ = nullptr;
    const Template* shot_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    std::array<Ref<BusyPerson>, kSlots> slots_;
    std::vector<Ref<BusyPerson>> ragdolls_;
    std::vector<Collider*> overlaps_;
    int removedThisFrame_ = 0;
    int deaths_ = 0;
    Counts counts_;
    static inline Vec3 player_{0, 0, 0};
};

}  // namespace sf::busy
