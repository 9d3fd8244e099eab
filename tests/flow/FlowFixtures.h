#pragma once
// Pieces for the game-flow scenarios: a person that records what the level gave it,
// level templates built in code, and the game scene itself (controller, analytics
// hook, the real interface hub template, player, installers) wired by its container
// and started in a headless engine.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/ConfigsInstaller.h"
#include "flow/GameControllerFace.h"
#include "flow/GameInstaller.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelsManager.h"
#include "flow/Marketing.h"
#include "persons/BasePerson.h"
#include "platform/Container.h"
#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/SceneContext.h"
#include "player/Player.h"
#include "ui/UiManager.h"
#include "weapons/Destructable.h"

namespace sf::test {

// A person of a level that only remembers its Init calls.
class TestPerson : public BasePerson {
    SF_COMPONENT(TestPerson)
public:
    void Init(GameController* gameController, sf::Player* thePlayer) override {
        ++inits;
        BasePerson::Init(gameController, thePlayer);
    }
    void Damaged(Rigidbody*, Vec3, bool) override {}
    GameController* Given() const { return GameManager; }
    int inits = 0;
};

// A prop of a level that only remembers its Init calls.
class TestProp : public Destructable {
    SF_COMPONENT(TestProp)
public:
    void Init(StatisticSink* statistic) override {
        ++inits;
        Destructable::Init(statistic);
    }
    StatisticSink* Given() const { return levelStatistic; }
    int inits = 0;
};

// A level: a root with a LevelController, its start at the root and its end volume
// "EndPoint" 10 units ahead, and one TestPerson per tag.
inline Asset<Template> MakeLevel(const std::string& name, const std::vector<std::string>& personTags = {},
                                 Vec3 position = {0, 0, 0}) {
    auto level = std::make_shared<Template>();
    level->path = "levels/" + name + ".json";
    GameObject* root = level->prototypes.CreateObject(name);
    root->transform().SetPosition(position);
    auto* controller = root->AddComponent<LevelController>();
    GameObject* start = level->prototypes.CreateObject("StartPoint", &root->transform());
    GameObject* end = level->prototypes.CreateObject("EndPoint", &root->transform());
    end->transform().SetLocalPosition({0, 0, 10});
    controller->startPoint = &start->transform();
    controller->endPoint = &end->transform();
    for (size_t i = 0; i < personTags.size(); ++i) {
        GameObject* person = level->prototypes.CreateObject(personTags[i] + std::to_string(i), &root->transform());
        person->tag = personTags[i];
        person->AddComponent<TestPerson>();
    }
    level->root = root;
    return Asset<Template>(level, level->path);
}

// Frames of 1/60 s for `seconds` of game time at time scale 1.
inline int Frames(float seconds) { return static_cast<int>(std::lround(seconds * 60)); }

// The game scene, opened on a fresh install (or on what a test stores first).
class GameScene : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrefs(store.get());
        Log::Clear();
        Analytics::Instance().ClearEvents();
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    }
    void TearDown() override {
        SetPrefs(nullptr);
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    }

    // Builds the scene with `levels` (three plain levels by default), injects it and
    // runs its first frame.
    void Open(std::vector<Asset<Template>> levels = {}) {
        if (levels.empty()) levels = {MakeLevel("Level0"), MakeLevel("Level1"), MakeLevel("Level2")};
        container = Container();
        config = std::make_shared<ConfigsInstaller>();
        config->gameSetting.levelList = std::move(levels);
        Scene inert;
        BuildInstallers(inert);
        BuildController(inert);
        BuildHub(inert);
        BuildPlayer(inert);
        container.InjectScene(inert);
        for (GameObject* root : engine.scene().Adopt(inert)) engine.scene().Awaken(root);
        engine.Step();
    }

    void StepSeconds(float seconds) { engine.Step(Frames(seconds)); }
    // The hub's object at `path` ("WinScreen", "GamePanel/ScoreText").
    GameObject& HubObject(const char* path) const {
        Transform* t = hub->transform().Find(path);
        if (!t) throw std::runtime_error(std::string("the hub has no object ") + path);
        return t->gameObject();
    }
    std::string TextAt(const char* path) const { return HubObject(path).RequireComponent<ui::Text>().text; }
    LevelController* Level() const { return gm->LevelsManager()->BuiltLevel(); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Engine engine;
    Container container;
    std::shared_ptr<ConfigsInstaller> config;
    GameManager* gm = nullptr;
    Marketing* marketing = nullptr;
    UiManager* ui = nullptr;
    GameObject* hub = nullptr;
    Player* player = nullptr;

private:
    void BuildInstallers(Scene& inert) {
        GameObject* installers = inert.CreateObject("Installers");
        auto* context = installers->AddComponent<SceneContext>();
        context->monoInstallers.emplace_back(installers->AddComponent<GameInstaller>());
        context->scriptableObjectInstallers.emplace_back(config, "configs/game.json");
    }
    void BuildController(Scene& inert) {
        GameObject* controller = inert.CreateObject("GameController");
        controller->tag = "GameController";
        gm = controller->AddComponent<GameManager>();
        marketing = controller->AddComponent<Marketing>();
        gm->marketingManager = marketing;
        controllerObject = controller;
    }
    // What the scene's content binds: the result screens' buttons call the controller.
    void Bind(const char* button, const char* operation) {
        HubObject(button).RequireComponent<ui::Button>().onClick.bindings.push_back(
            {controllerObject, "GameManager", operation});
    }
    void BuildHub(Scene& inert) {
        auto hubTemplate = AssetDatabase::LoadOrThrow<Template>("templates/ui/hub.json");
        hub = CloneTree(*hubTemplate->root, inert, nullptr);
        ui = hub->GetComponent<UiManager>();
        Bind("WinScreen/Next", "PlayNext");
        Bind("WinScreen/Replay", "Replay");
        Bind("LoseScreen/Replay", "Replay");
        Bind("DiedScreen/Replay", "Replay");
    }
    // The character with what its start needs: arms with the weapon slot, an animator,
    // and the main camera carrying the post-effect profile.
    void BuildPlayer(Scene& inert) {
        const auto doc = nlohmann::json::parse(R"({"objects": [{
            "id": "player", "name": "Player", "tag": "Player",
            "components": [
                {"type": "Rigidbody", "isKinematic": true},
                {"type": "Animator"},
                {"type": "Player", "_weaponHolder": {"ref": "player/Arms"}, "anim": {"ref": "player"},
                 "arms": {"ref": "player/Arms"}, "postProcVolume": {"ref": "player/Camera"}}],
            "children": [
                {"name": "Arms", "components": [{"type": "WeaponHolder"}]},
                {"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
                 "components": [{"type": "Camera"}, {"type": "PostProcessVolume"}]}]}]})");
        std::vector<ContentError> errors;
        if (!ContentLoader::LoadSceneJson(doc, "tests/flow/player", inert, errors))
            throw std::runtime_error(ContentLoader::JoinErrors(errors));
        player = inert.FindObjectOfType<Player>(true);
    }
    GameObject* controllerObject = nullptr;
};

}  // namespace sf::test
