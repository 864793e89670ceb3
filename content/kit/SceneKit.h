#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace sip {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace sip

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

// A box-shaped trigger area on `go`, in its local units.
sip::BoxCollider2D* AddTriggerBox(sip::GameObject* go, glm::vec2 size, glm::vec2 offset = {0.0f, 0.0f});

// Walls along an inner outline, one quad per segment built outwards: thicker than a drop travels in
// one step, so no drop passes through without continuous collision.
void AddWalls(sip::GameObject* go, const std::vector<glm::vec2>& inner, float thickness);

}  // namespace content
