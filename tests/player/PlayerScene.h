#pragma once
// The game scene built in code for the player, weapons and persons scenarios: the game controller with the real
// interface hub and player templates, playing levels read from small level files
// under tests/fixtures/. The scene is wired the way a scene load wires it (one
// container, injection before any creation handler) and then runs frame by frame.
//
// Header-only so the player, weapons and persons tests can all use it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameCfg.h"
#include "flow/GameControllerFace.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelsManager.h"
#include "persons/Enemy.h"
#include "platform/Container.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Template.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"
#include "ui/UiManager.h"
#include "weapons/BaseWeapon.h"
#include "weapons/Bullet.h"

namespace sf::test {

inline nlohmann::json ReadFixture(const std::string& relative) {
    const std::string path = std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/" + relative;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing fixture " + path);
    return nlohmann::json::parse(in);
}

// A template made from a level entry, as if it had been read from a file.
inline Asset<Template> LevelTemplate(const nlohmann::json& levelEntry, const std::string& name) {
    auto level = std::make_shared<Template>();
    level->path = name;
    std::vector<ContentError> errors;
    if (!ContentLoader::LoadSceneJson({{"objects", {levelEntry}}}, name, level->prototypes, errors))
        throw std::runtime_error(ContentLoader::JoinErrors(errors));
    level->root = level->prototypes.Roots().front();
    return Asset<Template>(level, name);
}

class PlayerScene : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        SetPrefs(prefs.get());
        Rng().Seed(7);
    }
    void TearDown() override { SetPrefs(nullptr); }

    // Opens the game scene playing the level `fixture` (a level entry under
    // tests/fixtures/), listed `copies` times in the configuration.
    void Open(const std::string& fixture, int copies = 1) {
        const nlohmann::json level = ReadFixture(fixture);
        for (int i = 0; i < copies; ++i) cfg.levelList.push_back(LevelTemplate(level, fixture));
        const nlohmann::json scene = {
            {"objects",
             {{{"template", "templates/ui/hub.json"}},
              {{"template", "templates/player.json"}},
              {{"id", "gc"},
               {"name", "GameController"},
               {"tag", "GameController"},
               {"components",
                {{{"type", "GameManager"}, {"marketingManager", {{"ref", "gc"}}}}, {{"type", "Marketing"}}}}}}}};
        Scene inert;
        std::vector<ContentError> errors;
        ASSERT_TRUE(ContentLoader::LoadSceneJson(scene, "game-scene", inert, errors))
            << ContentLoader::JoinErrors(errors);
        container.Bind<GameCfg>(&cfg);
        container.BindFromScene<GameManager>(inert);
        container.Bind<GameController>(&container.Resolve<GameManager>()->Face());
        container.BindFromScene<UiManager>(inert);
        container.BindFromScene<Player>(inert);
        container.InjectScene(inert);
        for (GameObject* root : engine.scene().Adopt(inert)) engine.scene().Awaken(root);
    }

    sf::Player& player() const { return *FindObjectOfType<sf::Player>(); }
    GameManager& manager() const { return *FindObjectOfType<GameManager>(); }
    LevelStatistic& statistic() const { return *manager().LevelsManager()->LevelStatistic(); }
    GameObject& Named(const std::string& name) const {
        GameObject* found = CurrentScene().Find(name);
        if (!found) throw std::runtime_error("no object named " + name);
        return *found;
    }
    Enemy& enemy() const { return *FindObjectOfType<Enemy>(); }

    // Runs frames of 1/60 s until `done` holds; false when it does not within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine.Step();
        }
        return done();
    }
    // Runs frames until `seconds` of game time have passed.
    void RunGameTime(double seconds) {
        const double end = Time().time + seconds;
        StepUntil([&] { return Time().time >= end - 1e-6; }, 100000);
    }
    // Runs until the level's "Door" kick is over and the character is past the door.
    bool PassTheDoor() {
        return StepUntil([&] { return !player().InAnimation() && player().transform().position().z > 1; }, 600);
    }
    // True when the scan has made some hit box the look target.
    bool TargetingHitBox() const {
        GameObject* target = player().LookTarget();
        return target && target->CompareTag("HitBox");
    }
    // The pixel under a world point, as a finger would touch it.
    static Vec2 ScreenPointOf(Vec3 world) {
        const Vec3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static void Tap(Vec2 screenPoint) { GetInput().QueueTap(screenPoint); }
    // Counts the bullets `weapon` makes from now on.
    static void CountShots(BaseWeapon& weapon, int& count) {
        weapon.BulletCreated.Subscribe(&count, [&count] { ++count; });
    }

    // The configuration outlives the scene, which refers to it until the engine goes.
    std::unique_ptr<PrefsStore> prefs = PrefsStore::OpenInMemory();
    GameCfg cfg;
    Engine engine;
    PhysicsWorld& physics = EnsurePhysics(engine);
    Container container;
};

}  // namespace sf::test
