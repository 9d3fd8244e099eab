#pragma once
// A live scene with the interface and input systems, screens built from a few lines
// of JSON, and taps that go through the real input path (SDL finger events).
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace sf::test {

class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        Screen() = ScreenInfo{};
        Log::Clear();
    }
    void TearDown() override { Screen() = ScreenInfo{}; }

    // Builds `objects` (the "objects" array of a scene file) in the live scene.
    void Load(const nlohmann::json& objects) {
        Scene inert;
        std::vector<ContentError> errors;
        ASSERT_TRUE(ContentLoader::LoadSceneJson({{"objects", objects}}, "test.json", inert, errors))
            << ContentLoader::JoinErrors(errors);
        for (GameObject* root : engine.scene().Adopt(inert)) engine.scene().Awaken(root);
    }

    GameObject* Object(std::string_view name) {
        for (auto& o : engine.scene().objects())
            if (o->name == name) return o.get();
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
    template <class T>
    T* Get(std::string_view name) {
        GameObject* o = Object(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // A finger event at a screen point (pixels from the bottom left).
    void Finger(Uint32 type, SDL_FingerID finger, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = at.x / float(Screen().width);
        e.tfinger.y = 1.f - at.y / float(Screen().height);
        input.HandleEvent(e);
    }
    // Presses at `from` in one frame, moves to `to` and lifts in the next.
    void Gesture(Vec2 from, Vec2 to) {
        Finger(SDL_FINGERDOWN, 9, from);
        engine.Step();
        Finger(SDL_FINGERMOTION, 9, to);
        Finger(SDL_FINGERUP, 9, to);
        engine.Step();
    }

    Engine engine;
    ui::UiSystem& ui = ui::GetUi();
    Input& input = GetInput();
};

// A 1080x1920 canvas with a 400x200 "Play" button in the middle (at 540x960:
// x 170..370, y 430..530) holding a stretched "Label" text.
inline nlohmann::json CanvasWithButton() {
    return nlohmann::json::parse(R"([
      {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [
         {"name": "Play", "components": [
            {"type": "RectTransform", "sizeDelta": [400, 200]},
            {"type": "Image", "color": [0.2, 0.6, 1, 1]},
            {"type": "Button"}],
          "children": [
            {"name": "Label", "components": [
               {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               {"type": "Text", "text": "Play"}]}]}]}
    ])");
}

}  // namespace sf::test
