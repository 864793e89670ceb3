#include "engine/core/ObjectCloner.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sip {

// Collects the handles constructed while components are copied and, once the tree is built, points
// those that lead into the original at the copies. A handle destroyed meanwhile (a temporary of a
// copy constructor) leaves the set, so only handles living in the copies are rewritten.
class CloneRecorder : public HandleTracker {
  public:
    CloneRecorder() : previous_(current_) { current_ = this; }
    ~CloneRecorder() override { Stop(); }
    void Stop() {
        if (current_ == this) current_ = previous_;
    }

    void MapObject(const Object& from, const Object& to) { map_[from.id().index] = {from.id(), to.id()}; }

    void Remap() {
        Stop();
        for (ObjectId* id : handles_) {
            auto it = map_.find(id->index);
            if (it != map_.end() && it->second.first == *id) *id = it->second.second;
        }
    }

  protected:
    void Add(ObjectId* id) override { handles_.insert(id); }
    void Remove(ObjectId* id) override { handles_.erase(id); }

  private:
    HandleTracker* previous_;
    std::unordered_set<ObjectId*> handles_;
    std::unordered_map<uint32_t, std::pair<ObjectId, ObjectId>> map_;
};

// Builds the copy of `original` and its subtree, unlinked at the top; components are copied but
// not registered, so nothing of the copy can run yet.
GameObject& ObjectCloner::CloneTree(const GameObject& original, Scene& scene, CloneRecorder& recorder,
                                    std::vector<Component*>& copies) {
    ObjectTree& tree = engine_.tree();
    GameObject& go = tree.NewObject(original.name(), scene);
    recorder.MapObject(original, go);
    go.tag_ = original.tag_;
    go.layer_ = original.layer_;
    go.activeSelf_ = original.activeSelf_;
    go.transform_.localPosition_ = original.transform_.localPosition_;
    go.transform_.localRotation_ = original.transform_.localRotation_;
    go.transform_.localScale_ = original.transform_.localScale_;
    for (auto& c : original.components_) {
        if (c->destroyPending_) continue;
        std::unique_ptr<Component> copy = c->Clone();
        copy->owner_ = &go;
        recorder.MapObject(*c, *copy);
        copies.push_back(copy.get());
        go.components_.push_back(std::move(copy));
    }
    for (Transform* child : original.transform_.children_) {
        GameObject& childCopy = CloneTree(*child->gameObject(), scene, recorder, copies);
        tree.Link(childCopy, &go.transform_);
    }
    return go;
}

GameObject* ObjectCloner::Instantiate(const GameObject& original, glm::vec3 position, float rotation,
                                      Transform* parent) {
    if (parent && parent->gameObject()->destroyPending()) {
        Log::Error("Cannot create '" + original.name() + "' under '" + parent->gameObject()->Path() +
                   "': the parent is being destroyed.");
        return nullptr;
    }
    ObjectTree& tree = engine_.tree();
    Scene& scene =
        parent ? *parent->gameObject()->scene() : (tree.active() ? *tree.active() : tree.persistent());
    std::vector<Component*> copies;
    GameObject* go;
    {
        CloneRecorder recorder;
        go = &CloneTree(original, scene, recorder, copies);
        recorder.Remap();
    }
    for (Component* c : copies) engine_.lifecycle().Register(*c);
    // Linked last: a copy made under its own original must not join the children being copied.
    tree.Link(*go, parent);
    go->transform_.SetPosition(position);
    go->transform_.SetRotation(rotation);
    engine_.lifecycle().RefreshHierarchies({Handle<GameObject>(go)});
    return go;
}

}  // namespace sip
