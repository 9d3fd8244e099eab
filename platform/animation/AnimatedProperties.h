#pragma once
// What a clip can animate beyond transforms and activity. Renderers and widgets are
// written elsewhere and know nothing of clips; they opt in by implementing these
// interfaces next to Component, and the animation bindings find them on the animated
// object by a cast, once when a clip is bound.
//
//     class MeshRenderer : public Component, public IAnimatedColor { ... };
//
// A material colour curve "material._EmissionColor" calls SetAnimatedColor with
// "_EmissionColor"; "material._Color" with "_Color" (the main colour). An "alpha"
// curve calls SetAnimatedAlpha. Both are called once per animation update while a
// clip drives them, from inside the frame loop.
#include <string_view>

#include "platform/Math.h"

namespace sf {

class IAnimatedColor {
public:
    virtual ~IAnimatedColor() = default;
    // `property` names a material colour; a component may ignore names it lacks.
    virtual void SetAnimatedColor(std::string_view property, Color c) = 0;
};

class IAnimatedAlpha {
public:
    virtual ~IAnimatedAlpha() = default;
    // 0 transparent .. 1 opaque.
    virtual void SetAnimatedAlpha(float alpha) = 0;
    // True for a component that fades a whole branch (a canvas group). An alpha curve
    // on an object that has one drives that alone, so a backdrop image beside it keeps
    // its own see-through colour while the screen fades in and out.
    virtual bool FadesBranch() const { return false; }
};

}  // namespace sf
