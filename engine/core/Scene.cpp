/*
 * Lists a scene's objects starting from its root transforms: RootObjects takes just the roots,
 * while AllObjects descends into each through Collect.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace sip {
namespace {

void Collect(Transform* t, std::vector<GameObject*>& out) {
    // Added before its children, so a parent precedes its descendants.
    out.push_back(t->gameObject());
    for (Transform* c : t->children()) Collect(c, out);
}

}  // namespace

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : roots_) out.push_back(t->gameObject());
    return out;
}

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    for (Transform* t : roots_) Collect(t, out);
    return out;
}

}  // namespace sip
