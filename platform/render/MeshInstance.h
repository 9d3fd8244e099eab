#pragma once
// What one instance of a mesh carries to the GPU, laid out exactly as the lit and
// depth shaders read it (attribute locations 3 to 8, after the vertex's own 0 to 2).
#include "platform/Math.h"

namespace sf {

struct MeshInstance {
    Mat4 model{1.f};
    Vec4 color{1, 1, 1, 1};
    Vec4 emission{0, 0, 0, 0};

    static constexpr unsigned kModelLocation = 3;  // four columns: 3, 4, 5, 6
    static constexpr unsigned kColorLocation = 7;
    static constexpr unsigned kEmissionLocation = 8;
};

static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instance data must be tightly packed");

}  // namespace sf
