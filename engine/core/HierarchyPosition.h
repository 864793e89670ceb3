#pragma once
#include <cstdint>
#include <vector>

namespace sip {

class GameObject;
class Scene;
class Transform;

// Where an object sits in hierarchy order: its scene's place among the loaded scenes, its root's
// place among the scene's roots, then its place among its siblings at each level down. Comparing
// two positions gives the order FindObjectsOfType lists them in (parents before their children).
// Refreshing checks each remembered index in O(depth) and searches only where something moved.
class HierarchyPosition {
  public:
    // Brings the position up to date; `scenes` are the loaded scenes in order. Returns whether it
    // changed. An object outside the loaded scenes sorts after every other.
    bool Refresh(const GameObject& object, const std::vector<Scene*>& scenes);
    bool operator<(const HierarchyPosition& other) const { return path_ < other.path_; }

  private:
    std::vector<uint32_t> path_;
    std::vector<const Transform*> chain_;  // scratch: root first
};

}  // namespace sip
