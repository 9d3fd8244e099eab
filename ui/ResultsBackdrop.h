#pragma once
// Behind the level-complete screen: the level itself, seen from a camera pulled back
// and up behind the character, instead of whatever the character's eye was looking
// at when it stopped (often the floor at the end point). The character's own camera
// is switched off while the screen shows (its first-person arms hidden) and on again
// when it closes; nothing of the character is moved.
#include "platform/Component.h"
#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"

namespace sf {

class ResultsBackdrop : public Component {
    SF_COMPONENT(ResultsBackdrop)
public:
    float back = 5.f;  // world units behind the eye
    float up = 2.4f;   // world units above it
    float fieldOfView = 55;

    template <class V>
    void Visit(V& v) {
        v("back", back);
        v("up", up);
        v("fieldOfView", fieldOfView);
    }

    // The backdrop's camera while the screen shows, else null.
    Camera* BackdropCamera() const { return backdrop_.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Camera> eye_;  // the character's camera, off while the backdrop shows
    Ref<Camera> backdrop_;
    std::vector<Ref<MeshRenderer>> hidden_;  // the eye's arms and weapon, drawn again on close
};

}  // namespace sf
