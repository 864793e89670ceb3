#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/GameObject.h"

namespace sip {
class SpriteRenderer;
}

namespace content {

// What every scene builder does: objects with a component, children at a local position, pictures
// on their pivots.

// An object named `name` at the root of `scene`, holding a new T.
template <class T>
T* AddObject(sip::Scene& scene, const std::string& name) {
    return sip::GameObject::Create(name, &scene)->AddComponent<T>();
}

sip::GameObject* Child(sip::GameObject* parent, const std::string& name, glm::vec2 local = {0.0f, 0.0f});

// A sprite of a picture under content/art (placed by its pivot), drawn at `sortingOrder`.
sip::SpriteRenderer* AddSprite(sip::GameObject* go, const std::string& picture, int sortingOrder);

}  // namespace content
