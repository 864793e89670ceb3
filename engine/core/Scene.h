#pragma once
#include <string>
#include <vector>

namespace sip {

class GameObject;
class Transform;

// A loaded scene: a name, its index in the build list (-1 for engine scenes) and its root objects
// in order.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Objects in a scene that is not live (being built, or the template scene) never activate.
    bool live() const { return live_; }
    const std::vector<Transform*>& roots() const { return roots_; }
    std::vector<GameObject*> RootObjects() const;
    // Every object in hierarchy order.
    std::vector<GameObject*> AllObjects() const;

  private:
    friend class ObjectTree;
    friend class SceneLoader;

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<Transform*> roots_;
};

}  // namespace sip
