#pragma once
// A running game scene whose level holds the props and persons of a test, copied from
// their real templates, so the level controller hands them the game controller as in
// the game. Also: a person that records its blows, plain bodies, and a real bullet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "flow/FlowFixtures.h"
#include "persons/HitTarget.h"
#include "platform/ContentLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/Destructable.h"

namespace sf::test {

// A person that only remembers the blows it was dealt.
class BlowRecorder : public BasePerson {
    SF_COMPONENT(BlowRecorder)
public:
    struct Blow {
        Rigidbody* body;
        Vec3 dir;
    };
    void Damaged(Rigidbody* targetBody, Vec3 damageDir, bool) override { blows.push_back({targetBody, damageDir}); }
    std::vector<Blow> blows;
};

// One thing of a test level: a template copied under the level root at `position`,
// renamed `name`, with `fields` applied to its component of type `component`.
struct Placed {
    std::string templatePath;
    std::string name;
    Vec3 position{0, 0, 0};
    std::string component = {};
    nlohmann::json fields = {};
};

class PropsScene : public GameScene {
protected:
    // Far to the side of the player's run, so nothing of the player is near.
    static constexpr Vec3 kSite{30, 0, 0};

    void OpenWith(const std::vector<Placed>& things) {
        Asset<Template> level = MakeLevel("Level0");
        GameObject* root = level->root;
        for (const Placed& p : things) {
            auto source = AssetDatabase::LoadOrThrow<Template>(p.templatePath);
            GameObject* copy = CloneTree(*source->root, level->prototypes, &root->transform());
            copy->name = p.name;
            copy->transform().SetLocalPosition(kSite + p.position);
            if (!p.component.empty()) Apply(*copy, p.component, p.fields);
        }
        Open({level, MakeLevel("Level1")});
    }

    GameObject& Thing(const std::string& name) const {
        Transform* t = Level()->transform().Find(name);
        if (!t) throw std::runtime_error("the level has no object " + name);
        return t->gameObject();
    }
    Destructable& Prop(const std::string& name) const { return Thing(name).RequireComponent<Destructable>(); }
    LevelStatistic& Statistic() const { return *Level()->LevelStatistic(); }
    int Failures() const {
        int n = 0;
        for (const AnalyticsEvent& e : Analytics::Instance().Events()) n += e.event == "ProgressionFailed";
        return n;
    }

    // A loose box without gravity, so only a push moves it.
    Rigidbody& LooseBody(const char* name, Vec3 offset) {
        GameObject* o = engine.scene().CreateObject(name);
        o->transform().SetPosition(kSite + offset);
        o->transform().SetLocalScale(Vec3(0.2f));
        o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        body->useGravity = false;
        return *body;
    }
    // A small kinematic hit box of `person`.
    HitTarget& HitBox(BlowRecorder& person, const char* name, Vec3 offset) {
        GameObject* o = engine.scene().CreateObject(name, &person.transform());
        o->tag = "HitBox";
        o->transform().SetPosition(kSite + offset);
        o->transform().SetLocalScale(Vec3(0.2f));
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>()->isKinematic = true;
        auto* box = o->AddComponent<HitTarget>();
        box->controlScr = &person;
        return *box;
    }
    BlowRecorder& Recorder() { return *engine.scene().CreateObject("Recorder")->AddComponent<BlowRecorder>(); }

    // A bullet like every weapon's, fired from `from` (a level offset) at `to`.
    void Fire(Vec3 from, Vec3 to) {
        const nlohmann::json doc = nlohmann::json::parse(R"({ "objects": [
          { "id": "b", "name": "Bullet", "components": [
              { "type": "MeshRenderer", "mesh": "Sphere" },
              { "type": "AudioSource", "playOnAwake": false },
              { "type": "Bullet", "speed": 60, "rend": { "ref": "b" }, "audioS": { "ref": "b" },
                "collideEffectObstacle": { "ref": "b/Spark" }, "collideEffectBody": { "ref": "b/Spark" } } ],
            "children": [ { "name": "Spark", "active": false, "components": [ { "type": "ParticleSystem" } ] } ] } ] })");
        Scene inert;
        std::vector<ContentError> errors;
        ASSERT_TRUE(ContentLoader::LoadSceneJson(doc, "bullet.json", inert, errors))
            << ContentLoader::JoinErrors(errors);
        for (GameObject* root : engine.scene().Adopt(inert)) {
            root->transform().SetPosition(kSite + from);
            root->transform().SetRotation(math::LookRotation(to - from));
            engine.scene().Awaken(root);
        }
    }

private:
    static void Apply(GameObject& o, const std::string& type, const nlohmann::json& fields) {
        for (auto& c : o.components())
            if (c->TypeName() == type) {
                std::vector<ContentError> errors;
                if (!ContentLoader::ApplyFields(*c, fields, "test", errors))
                    throw std::runtime_error(ContentLoader::JoinErrors(errors));
                return;
            }
        throw std::runtime_error(o.name + " has no " + type);
    }
};

}  // namespace sf::test
