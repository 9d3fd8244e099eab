#include "ui/PopUpText.h"

#include <algorithm>

#include "platform/Engine.h"
#include "ui/UiManager.h"

namespace sf {

SF_REGISTER_COMPONENT(PopUpText)

namespace {
constexpr Color kPopUpGold{1.f, 0.82f, 0.29f, 1.f};  // the money colour of docs/ART.md
constexpr float kPopInSeconds = 0.12f;
constexpr float kPopInScale = 1.35f;
constexpr float kFadeFrom = 0.6f;  // of the life: solid until then
constexpr float kOutlineAlpha = 0.8f;

// Part of a fade between `from` and `to` (fractions of the life) done at `t`.
float Faded(float t, float from, float to) { return std::clamp((t - from) / (to - from), 0.f, 1.f); }
}  // namespace

// The dark outline goes first, then the letters: faded together, the eight outline
// copies under a half-clear letter would turn the gold to olive and then to black.
void PopUpText::FadeAt(float t) {
    if (!label_) return;
    const float middle = (kFadeFrom + 1.f) * 0.5f;
    label_->outlineColor.a = kOutlineAlpha * (1.f - Faded(t, kFadeFrom, middle));
    label_->color.a = 1.f - Faded(t, middle, 1.f);
}

PopUpText* PopUpText::Show(GameObject& panel, const std::string& text) {
    GameObject* o = CurrentScene().CreateObject("PopUp", &panel.transform());
    auto* rect = o->AddComponent<ui::RectTransform>();
    rect->anchoredPosition = {0, 260};
    rect->sizeDelta = {900, 160};
    auto* label = o->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = 96;
    label->fontStyle = ui::FontStyle::Bold;
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->color = kPopUpGold;
    label->outlineColor = {0, 0, 0, kOutlineAlpha};
    label->outlineWidth = 5;
    label->raycastTarget = false;  // taps go through to the game
    auto* popUp = o->AddComponent<PopUpText>();
    popUp->rect_ = rect;
    popUp->label_ = label;
    popUp->start_ = rect->anchoredPosition;
    return popUp;
}

PopUpText* PopUpText::ShowOverGame(const std::string& text) {
    UiManager* ui = FindObjectOfType<UiManager>();
    if (!ui || !ui->_gamePanel) return nullptr;
    return Show(*ui->_gamePanel, text);
}

void PopUpText::Update() {
    age_ += Time().unscaledDeltaTime;
    const float t = std::clamp(age_ / std::max(lifetime, 1e-3f), 0.f, 1.f);
    if (rect_) {
        const float settle = std::clamp(age_ / kPopInSeconds, 0.f, 1.f);
        const float scale = kPopInScale + (1.f - kPopInScale) * settle;
        transform().SetLocalScale({scale, scale, 1});
        const float eased = 1.f - (1.f - t) * (1.f - t);
        rect_->anchoredPosition = start_ + Vec2(0, rise * eased);
    }
    FadeAt(t);
    if (age_ >= lifetime) Destroy(&gameObject());
}

}  // namespace sf
