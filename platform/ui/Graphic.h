#pragma once
// The base of every widget that draws: a colour and whether taps stop on it. A
// graphic with raycastTarget on catches taps even when fully transparent, which is
// how invisible tap areas are made. Clips may animate its colour ("_Color" or
// "color") and its alpha.
#include <string_view>

#include "platform/Component.h"
#include "platform/animation/AnimatedProperties.h"

namespace sf::ui {

class Graphic : public Component, public IAnimatedColor, public IAnimatedAlpha {
public:
    static const char* StaticTypeName() { return "Graphic"; }

    Color color = Color::White();
    bool raycastTarget = true;

    template <class V>
    void Visit(V& v) {
        v("color", color);
        v("raycastTarget", raycastTarget);
    }

    // A graphic that comes or goes makes the interface lay out again before its next
    // use. Derived graphics that override these call them too.
    void OnEnable() override;
    void OnDisable() override;

    void SetAnimatedColor(std::string_view property, Color c) override;
    void SetAnimatedAlpha(float alpha) override { color.a = alpha; }

    // The colour as drawn: times a button's tint and the canvas groups' alpha.
    Color DrawColor(float groupAlpha) const;
    // Set by the interface each layout from the button that targets this graphic.
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

private:
    Color tint_ = Color::White();
};

}  // namespace sf::ui
