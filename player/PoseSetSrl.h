#pragma once
// A named pose of an object hierarchy: the local poses of some of its transforms,
// each with its path below the hierarchy's root. The player keeps its ragdoll's
// standing pose as one, taken when it starts, and puts the limbs back into it before
// each new run.
#include <string>
#include <vector>

#include "player/TransformSrl.h"

namespace sf {

struct PoseSetSrl {
    std::string SetName;
    std::vector<TransformSrl> Elements;

    template <class V>
    void Visit(V& v) {
        v("SetName", SetName);
        v("Elements", Elements);
    }

    PoseSetSrl() = default;
    explicit PoseSetSrl(std::string name) : SetName(std::move(name)) {}

    // Records `part`'s local pose with its path below `root` ("Body/LegLeft").
    void Add(const Transform& root, const Transform& part);
    // Puts every recorded transform found at its path below `root` back into its pose;
    // paths not found are passed over.
    void ApplyTo(const Transform& root) const;
};

}  // namespace sf
