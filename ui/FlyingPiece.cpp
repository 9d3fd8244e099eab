/*
 * Makes small images under a panel and moves each one until it destroys itself. LaunchCoins and
 * BurstConfetti create pieces through Spawn and fill in their private start values; Update then
 * works out position, scale and alpha from the piece's age. Only the age is accumulated, so a long
 * frame skips along the same path instead of bending it.
 */
#include "ui/FlyingPiece.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Sprite.h"

namespace sf {

SF_REGISTER_COMPONENT(FlyingPiece)

namespace {
constexpr Color kCoinGold{1.f, 0.82f, 0.29f, 1.f};  // the money colour of docs/ART.md
constexpr float kCoinSeconds = 0.55f;
constexpr float kCoinStagger = 0.33f;   // the last coin leaves this much after the first
constexpr float kCoinArc = 160;         // canvas units the path bows up
constexpr float kRightWordsInset = 30;  // canvas units
constexpr float kConfettiSeconds = 1.6f;
constexpr float kGravity = -2000;  // canvas units a second squared
constexpr Color kConfettiColors[] = {
    {1.f, 0.82f, 0.29f, 1.f}, {1.f, 0.44f, 0.26f, 1.f},   {0.31f, 0.76f, 0.97f, 1.f},
    {0.55f, 0.9f, 0.4f, 1.f}, {0.93f, 0.42f, 0.75f, 1.f},
};

// A small fixed generator: the burst must look the same in every picture.
float Next(unsigned& state) {
    state = state * 1664525u + 1013904223u;
    // The upper 24 bits over 2^24 fit a float exactly, so the result runs from 0 up to, but never
    // reaching, 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}
}  // namespace

// Subtracts the centres in screen units, then divides by the panel's unit scale: 300 to the right
// at scale 2 gives 150. A missing rect, or a scale not above zero, gives the panel's middle.
Vec2 FlyingPiece::OffsetIn(const Component& panel, const Component& widget, ui::TextAnchor alignment) {
    auto* p = panel.GetComponent<ui::RectTransform>();
    auto* w = widget.GetComponent<ui::RectTransform>();
    if (!p || !w) return {0, 0};
    const Vec2 units = p->unitScale();
    if (units.x <= 0 || units.y <= 0) return {0, 0};
    Vec2 at = w->screenRect().center();
    const bool right = alignment == ui::TextAnchor::UpperRight || alignment == ui::TextAnchor::MiddleRight ||
                       alignment == ui::TextAnchor::LowerRight;
    if (right) at.x = w->screenRect().max().x - kRightWordsInset * units.x;
    return (at - p->screenRect().center()) / units;
}

// Update uses rect_ and image_ unchecked, so a piece must be made here.
FlyingPiece* FlyingPiece::Spawn(GameObject& panel, const char* name, Vec2 size, Color color, const char* shape) {
    GameObject* o = CurrentScene().CreateObject(name, &panel.transform());
    auto* rect = o->AddComponent<ui::RectTransform>();
    rect->sizeDelta = size;
    auto* image = o->AddComponent<ui::Image>();
    image->sprite = ui::Sprite::Get(shape);
    image->color = color;
    image->cornerRadius = 4;
    image->raycastTarget = false;  // taps go through to the buttons
    auto* piece = o->AddComponent<FlyingPiece>();
    piece->rect_ = rect;
    piece->image_ = image;
    return piece;
}

void FlyingPiece::LaunchCoins(GameObject& panel, Vec2 from, Vec2 to, int count) {
    for (int i = 0; i < count; ++i) {
        FlyingPiece* coin = Spawn(panel, "Coin", {46, 46}, kCoinGold, "circle");
        coin->coin_ = true;
        coin->from_ = from;
        coin->to_ = to;
        // Three coins wait 0, 0.165 and 0.33 s; a lone coin waits 0, which avoids dividing by
        // zero.
        coin->delay_ = count > 1 ? kCoinStagger * static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        coin->lifetime = coin->delay_ + kCoinSeconds;
        coin->rect_->anchoredPosition = from;
        // Update leaves a waiting coin untouched, so it must start transparent.
        coin->image_->color.a = 0;
    }
}

void FlyingPiece::BurstConfetti(GameObject& panel, int count, unsigned seed) {
    unsigned state = seed * 2654435761u + 1u;
    for (int i = 0; i < count; ++i) {
        const Color color = kConfettiColors[static_cast<size_t>(i) % std::size(kConfettiColors)];
        const bool star = i % 3 == 0;
        FlyingPiece* piece =
            Spawn(panel, "Confetti", star ? Vec2(40, 40) : Vec2(30, 48), color, star ? "circle" : "box");
        // The order of the draws matters: adding or moving one changes the whole burst for a given
        // seed.
        piece->from_ = {(Next(state) - 0.5f) * 900, 380 + Next(state) * 200};
        // From 0.35 to 2.79 radians, about 20 to 160 degrees, so the sine stays positive.
        const float angle = 0.35f + Next(state) * 2.44f;  // mostly up, to both sides
        const float speed = 600 + Next(state) * 500;
        piece->velocity_ = {std::cos(angle) * speed, std::sin(angle) * speed};
        piece->spin_ = 1.5f + Next(state) * 3;
        piece->delay_ = Next(state) * 0.15f;
        piece->lifetime = piece->delay_ + kConfettiSeconds * (0.75f + Next(state) * 0.25f);
        piece->rect_->anchoredPosition = piece->from_;
    }
}

void FlyingPiece::Update() {
    age_ += Time().unscaledDeltaTime;
    if (age_ >= lifetime) {
        Destroy(&gameObject());
        return;
    }
    const float t = age_ - delay_;
    if (t < 0) return;
    const float life = std::max(lifetime - delay_, 1e-3f);
    const float u = std::clamp(t / life, 0.f, 1.f);
    if (coin_) {
        // Eases in towards the purse along a bow, shrinking a little as it lands.
        const float e = u * u * (3 - 2 * u);
        // The bow term is 0 at both ends and 1 at e = 0.5, where the coin is 160 units above the
        // straight line.
        rect_->anchoredPosition = from_ + (to_ - from_) * e + Vec2(0, kCoinArc * 4 * e * (1 - e));
        const float s = 1.f - 0.4f * e;
        transform().SetLocalScale({s, s, 1});
        image_->color.a = std::min(1.f, t / 0.08f);
        return;
    }
    rect_->anchoredPosition = from_ + velocity_ * t + Vec2(0, 0.5f * kGravity * t * t);
    transform().SetLocalScale({std::cos(t * spin_ * 6.2831853f), 1, 1});
    // Opaque for the first 70% of the flight, then fading evenly: u = 0.85 gives 0.5.
    image_->color.a = u < 0.7f ? 1.f : 1.f - (u - 0.7f) / 0.3f;
}

}  // namespace sf
