#pragma once
// A small shape thrown across the interface for a reward moment and then gone: the
// coins that fly from the level's money to the purse, and the confetti of a won
// level. Each piece moves on its own (a curve to a target for a coin, a throw under
// gravity for confetti), counted in real time so a slowed or stopped game does not
// hold it, and removes its own object at the end of its life: pieces never pile up.
#include "platform/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace sf {

class FlyingPiece : public Component {
    SF_COMPONENT(FlyingPiece)
public:
    float lifetime = 0.8f;  // real seconds, the delay included

    template <class V>
    void Visit(V& v) {
        v("lifetime", lifetime);
    }

    // `count` coins from `from` to `to` (canvas units from the middle of `panel`),
    // leaving one after another over a third of a second.
    static void LaunchCoins(GameObject& panel, Vec2 from, Vec2 to, int count);
    // `count` confetti pieces thrown up from the top third of `panel`; `seed` makes
    // the throw the same every time for the same seed.
    static void BurstConfetti(GameObject& panel, int count, unsigned seed);

    // Where the words of `widget` stand, in canvas units from the middle of `panel`, as
    // last laid out: the middle of its rect, or near the right end for right-aligned
    // words (MiddleCenter for a picture).
    static Vec2 OffsetIn(const Component& panel, const Component& widget,
                         ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter);

    void Update() override;

private:
    static FlyingPiece* Spawn(GameObject& panel, const char* name, Vec2 size, Color color, const char* shape);

    bool coin_ = false;
    float age_ = 0;
    float delay_ = 0;  // hidden and still until then
    Vec2 from_{0, 0};
    Vec2 to_{0, 0};                      // a coin's target
    Vec2 velocity_{0, 0};                // a confetti piece's throw, canvas units a second
    float spin_ = 0;                     // turns a second, shown as the piece's width flipping
    ui::RectTransform* rect_ = nullptr;  // on its own object: they go together
    ui::Image* image_ = nullptr;
};

}  // namespace sf
