#pragma once
// The interface hub from its template, given its configuration and controller as the
// scene's container would, and started in a headless engine.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/GameCfg.h"
#include "flow/GameControllerFace.h"
#include "flow/GameManager.h"
#include "flow/LevelStatistic.h"
#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "ui/UiManager.h"

namespace sf::test {

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrefs(store.get());
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    }
    void TearDown() override { SetPrefs(nullptr); }

    // `points` keeps only the first points of the bar.
    void Open(int points = 5) {
        Scene inert;
        GameObject* controller = inert.CreateObject("GameController");
        controller->SetActive(false);  // only the hub runs here
        gm = controller->AddComponent<GameManager>();
        auto hubTemplate = AssetDatabase::LoadOrThrow<Template>("templates/ui/hub.json");
        hub = CloneTree(*hubTemplate->root, inert, nullptr);
        ui = hub->GetComponent<UiManager>();
        ui->_barPoints.resize(static_cast<size_t>(points));
        ui->Init(cfg, gm->Face());
        for (GameObject* root : engine.scene().Adopt(inert)) engine.scene().Awaken(root);
        engine.Step();
    }

    GameObject& HubObject(const std::string& path) const {
        Transform* t = hub->transform().Find(path);
        if (!t) throw std::runtime_error("the hub has no object " + path);
        return t->gameObject();
    }
    std::string TextAt(const std::string& path) const { return HubObject(path).RequireComponent<ui::Text>().text; }
    // "L" for a lit point, "." for an unlit one.
    std::string Points() const {
        std::string out;
        for (auto& point : ui->_barPoints) out += point->sprite.get() == ui->_barPointsColorEnable.get() ? 'L' : '.';
        return out;
    }
    void StepSeconds(float seconds) { engine.Step(static_cast<int>(seconds * 60 + 0.5f)); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Engine engine;
    GameCfg cfg;
    GameManager* gm = nullptr;
    GameObject* hub = nullptr;
    UiManager* ui = nullptr;
};

}  // namespace sf::test
