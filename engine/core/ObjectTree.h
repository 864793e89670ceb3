#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"

namespace sip {

class GameObject;
class Transform;

// Owns every object and scene of an engine and is the one place that links and unlinks them:
// an object enters a scene unlinked, is linked at a scene's root or under a parent, moves, and
// leaves with its whole subtree. It calls no hook; waking and teardown are the Lifecycle's.
class ObjectTree {
  public:
    ObjectTree();
    ~ObjectTree();
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // A new object of `scene`, inactive and linked nowhere yet.
    GameObject& NewObject(std::string name, Scene& scene);
    // Links `object` last under `parent`, or last among its scene's roots when null; it first leaves
    // wherever it was. Under a parent the subtree takes the parent's scene.
    void Link(GameObject& object, Transform* parent);
    void Unlink(GameObject& object);
    size_t SiblingIndex(const GameObject& object) const;
    void SetSiblingIndex(GameObject& object, size_t index);
    // Moves a root and its subtree to the roots of another scene.
    void MoveToScene(GameObject& root, Scene& scene);
    // Unlinks `top` and frees it with its subtree.
    void Free(GameObject& top);

    Scene& AddScene(std::string name, int buildIndex);
    // Removes a scene whose objects are gone; the first remaining scene becomes active if it was.
    void RemoveScene(Scene& scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Every loaded scene, then the keep-across-loads scene.
    std::vector<Scene*> LoadedScenes() const;
    void LoadedScenes(std::vector<Scene*>& out) const;  // into a list kept by the caller
    Scene& persistent() { return *persistent_; }
    Scene& templates() { return *templates_; }
    Scene* active() const { return active_; }
    void SetActive(Scene* scene) { active_ = scene; }
    // The first object (hierarchy order) whose name or path suffix matches "A/B/C"; active ones
    // only unless asked. Above a root the path names the scene.
    GameObject* FindByPath(const std::string& pathSuffix, bool includeInactive) const;
    // Frees whatever is left (after the engine's teardown hooks have run).
    void Clear();

  private:
    static std::vector<Transform*>& SiblingsOf(const GameObject& object);
    static void SetSceneRecursive(GameObject& object, Scene* scene);
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
};

}  // namespace sip
