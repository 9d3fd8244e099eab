#pragma once
// Small scenes for the physics tests: objects with one collider each, placed in code,
// and a component that records the trigger and contact entries its object is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sf::test {

// Records what its object is told, naming the other side's object; with a journal,
// also there as "receiver<-other" (it outlives objects destroyed in the test).
class EntryRecorder : public Component {
    SF_COMPONENT(EntryRecorder)
public:
    void OnTriggerEnter(Collider& other) override {
        triggers.push_back(other.gameObject().name);
        if (journal) journal->push_back(gameObject().name + "<-" + other.gameObject().name);
    }
    void OnCollisionEnter(const Collision& c) override {
        contacts.push_back(c.gameObject->name);
        last = c;
    }
    std::vector<std::string> triggers;
    std::vector<std::string> contacts;
    Collision last;
    std::vector<std::string>* journal = nullptr;
};

class PhysicsScene : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.scene();
    PhysicsWorld& physics = EnsurePhysics(engine);

    GameObject* Object(const std::string& name, Vec3 position, int layer = 0, Transform* parent = nullptr) {
        GameObject* o = scene.CreateObject(name, parent);
        o->layer = layer;
        o->transform().SetPosition(position);
        return o;
    }
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, int layer = 0) {
        auto* b = Object(name, position, layer)->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    BoxCollider* Trigger(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}) {
        BoxCollider* b = Box(name, position, size);
        b->isTrigger = true;
        return b;
    }
    Rigidbody* Body(GameObject* o, bool kinematic, bool gravity = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        return rb;
    }
    // A body with a unit box collider.
    Rigidbody* BoxBody(const std::string& name, Vec3 position, bool kinematic, bool gravity = true) {
        return Body(&Box(name, position)->gameObject(), kinematic, gravity);
    }
    // The name of the object the ray meets, or "" for no hit.
    std::string HitName(Vec3 origin, Vec3 dir, float maxDistance = INFINITY,
                        int mask = PhysicsWorld::DefaultRaycastLayers) {
        RaycastHit hit;
        return physics.Raycast(origin, dir, hit, maxDistance, mask) ? hit.collider->gameObject().name : "";
    }
};

}  // namespace sf::test
