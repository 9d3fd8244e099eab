/*
 * Keys each recorded pose by its name path below a root, so it can be found again.
 */
#include "player/PoseSetSrl.h"

#include "platform/GameObject.h"

namespace sf {

namespace {
std::string PathBelow(const Transform& root, const Transform& part) {
    std::string path;
    // Stops before root, so root's own name stays out and root itself yields an empty path.
    for (const Transform* t = &part; t && t != &root; t = t->parent())
        path = path.empty() ? t->gameObject().name : t->gameObject().name + "/" + path;
    return path;
}
}  // namespace

void PoseSetSrl::Add(const Transform& root, const Transform& part) {
    Elements.emplace_back(part, PathBelow(root, part));
}

void PoseSetSrl::ApplyTo(const Transform& root) const {
    for (const TransformSrl& e : Elements) e.ApplyToOtherTransform(root.Find(e.Path));
}

}  // namespace sf
