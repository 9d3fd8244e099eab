#pragma once
// The game as it ships, headless: the real build list, scenes and templates, an
// in-memory save, and taps on widgets and world points the way a finger gives them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/GameEngine.h"
#include "platform/AppFocus.h"
#include "platform/Assets.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace sf::test {

class SceneFlow : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
        game = app::CreateGameEngine({});
    }
    void TearDown() override {
        game.reset();
        AppFocus::Raise(true);
        Haptics::SetEnabled(false);
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    }

    Engine& engine() { return *game->engine; }
    PrefsStore& prefs() { return *game->prefs; }

    void Open(const std::string& scene) {
        std::vector<std::string> errors;
        ASSERT_TRUE(Scenes().LoadSceneNow(scene, &errors)) << (errors.empty() ? "" : errors.front());
        engine().Step();
    }

    // The object at `path` ("Canvas/Accept"), the first segment a root's name; found
    // whether active or not.
    GameObject& Object(const std::string& path) const {
        const size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        for (auto& o : game->engine->scene().objects()) {
            if (o->transform().parent() || o->name != rootName) continue;
            if (slash == std::string::npos) return *o;
            if (Transform* t = o->transform().Find(path.substr(slash + 1))) return t->gameObject();
        }
        throw std::runtime_error("no object " + path + " in scene " + Scenes().ActiveSceneName());
    }

    // A finger on the middle of a widget, lifted a frame later: a button fires on the
    // lift. Runs both frames.
    void TapWidget(const std::string& path) {
        GetInput().QueueTap(Object(path).RequireComponent<ui::RectTransform>().screenRect().center());
        engine().Step(2);
    }
    // A finger on the screen point where `world` is seen by the main camera.
    void TapWorld(Vec3 world) {
        Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        const Vec3 p = camera->WorldToScreenPoint(world);
        GetInput().QueueTap({p.x, p.y});
        engine().Step(2);
    }
    // Steps until `done` holds or `frames` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine().Step();
        }
        return done();
    }
    const std::string& Active() const { return Scenes().ActiveSceneName(); }

    std::unique_ptr<app::GameEngine> game;
};

}  // namespace sf::test
