#pragma once
#include <glm/vec3.hpp>
#include <vector>

namespace sip {

class CloneRecorder;
class Component;
class Engine;
class GameObject;
class Scene;
class Transform;

// Instantiate: copies an object with its children and their components. Each component is copied
// by its own copy constructor (SIP_COMPONENT's Clone; run-time state sits in NotCopied members),
// and every handle copied into the copies that led into the original tree is then pointed at the
// matching copy, whatever the class and wherever the handle sits (containers included). Handles
// to objects outside the tree keep their targets. The copy is built inactive and wakes once whole.
class ObjectCloner {
  public:
    explicit ObjectCloner(Engine& engine) : engine_(engine) {}

    // Under `parent` (the active scene's root when null); nothing, with an error logged, when
    // `parent` is being destroyed.
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, float rotation,
                            Transform* parent);

  private:
    GameObject& CloneTree(const GameObject& original, Scene& scene, CloneRecorder& recorder,
                          std::vector<Component*>& copies);

    Engine& engine_;
};

}  // namespace sip
