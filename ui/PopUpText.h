#pragma once
// A word that jumps out over the game and is gone: "Head shot!" when a bullet finds a
// head. It pops in a little large, settles, rises and fades over its life, counted in
// real time so slow motion does not hold it on screen, then removes its own object:
// pop-ups never pile up. It fades out in its own gold: the outline clears first.
#include <string>

#include "platform/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sf {

class PopUpText : public Component {
    SF_COMPONENT(PopUpText)
public:
    float lifetime = 0.9f;  // real seconds
    float rise = 140;       // canvas units over its life

    template <class V>
    void Visit(V& v) {
        v("lifetime", lifetime);
        v("rise", rise);
    }

    // A pop-up of `text` as a new widget under `panel`, a little above its middle.
    static PopUpText* Show(GameObject& panel, const std::string& text);
    // The same over the panel the game shows while a level runs; nothing when the
    // scene has no interface.
    static PopUpText* ShowOverGame(const std::string& text);

    void Update() override;

private:
    // The colours at `t`, a fraction of the life.
    void FadeAt(float t);

    float age_ = 0;
    Vec2 start_{0, 0};
    ui::RectTransform* rect_ = nullptr;  // on its own object: they go together
    ui::Text* label_ = nullptr;
};

}  // namespace sf
