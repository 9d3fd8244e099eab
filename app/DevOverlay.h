#pragma once
// The developer overlay, toggled with F1: the scene hierarchy, the selected object's
// authored fields (read and edited through the same field declarations the loader
// uses), the time scale, frame statistics and the saved preferences. Drawn with Dear
// ImGui inside the frame's ImGui pass.
#include "platform/Engine.h"

namespace sf {
struct FrameStats;
}

namespace sf::app {

class DevOverlay {
public:
    bool visible = false;
    void Toggle() { visible = !visible; }
    // Emits the overlay's windows; call between ImGui::NewFrame and ImGui::Render.
    void Draw(Engine& engine, const FrameStats* stats, double frameMs);

private:
    void DrawHierarchy(Engine& engine);
    void DrawNode(GameObject& obj);
    void DrawInspector();
    void DrawTime(Engine& engine, const FrameStats* stats, double frameMs);
    void DrawPrefs();

    Ref<GameObject> selected_;
};

}  // namespace sf::app
