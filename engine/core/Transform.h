#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace sip {

class GameObject;

// Position, rotation about the screen axis (degrees, counter-clockwise) and scale of a GameObject,
// relative to its parent. World values are composed on demand. `version()` changes on every write,
// which lets physics notice that game code moved a body.
class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s);

    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    float rotation() const;
    void SetRotation(float degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;  // rotation only

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world position, rotation and scale are kept. Refused
    // (an error logged) under a parent that is being destroyed.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    // The first descendant (depth first) with this name, or a path of names joined by '/'.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    uint64_t version() const { return version_; }

  private:
    friend class GameObject;
    friend class Engine;
    friend class ObjectTree;
    friend class ObjectCloner;
    void Touch();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    float localRotation_ = 0.0f;
    glm::vec3 localScale_{1.0f};
    uint64_t version_ = 0;
};

}  // namespace sip
