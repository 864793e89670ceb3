/*
 * Keeps ownership and hierarchy in step. The map owns the objects, while child lists and scene
 * root lists hold plain pointers into them, so an object has to leave its list before it is freed.
 * A null parent means the object belongs to its scene's roots, which is why the scene is set at
 * creation and each relinking step goes through the same sibling lookup.
 */
#include "engine/core/ObjectTree.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sip {

void ObjectTree::SetSceneRecursive(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    for (Transform* c : object.transform_.children_) SetSceneRecursive(*c->gameObject(), scene);
}

ObjectTree::ObjectTree()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      templates_(std::make_unique<Scene>("Templates", -1)) {
    persistent_->live_ = true;
}

ObjectTree::~ObjectTree() {
    Clear();
}

GameObject& ObjectTree::NewObject(std::string name, Scene& scene) {
    auto* go = new GameObject(std::move(name));
    // Keyed by the object's own address, so Free can erase the owner from a plain pointer.
    objects_[go].reset(go);
    go->scene_ = &scene;
    return *go;
}

std::vector<Transform*>& ObjectTree::SiblingsOf(const GameObject& object) {
    Transform* p = object.transform_.parent_;
    return p ? p->children_ : object.scene_->roots_;
}

void ObjectTree::Unlink(GameObject& object) {
    auto& list = SiblingsOf(object);
    // Erase-remove does nothing when the object is in no list, so Link can call this on one fresh
    // from NewObject.
    list.erase(std::remove(list.begin(), list.end(), &object.transform_), list.end());
    object.transform_.parent_ = nullptr;
}

void ObjectTree::Link(GameObject& object, Transform* parent) {
    Unlink(object);
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
        SetSceneRecursive(object, parent->gameObject()->scene_);
    } else {
        object.scene_->roots_.push_back(&object.transform_);
    }
}

size_t ObjectTree::SiblingIndex(const GameObject& object) const {
    auto& list = SiblingsOf(object);
    return std::find(list.begin(), list.end(), &object.transform_) - list.begin();
}

void ObjectTree::SetSiblingIndex(GameObject& object, size_t index) {
    // The object must already be linked, since erase needs a real element. The index counts
    // positions after the removal: in A, B, C, moving A to 1 gives B, A, C, and an index of 9 puts
    // it last.
    auto& list = SiblingsOf(object);
    list.erase(std::find(list.begin(), list.end(), &object.transform_));
    list.insert(list.begin() + std::min(index, list.size()), &object.transform_);
}

void ObjectTree::MoveToScene(GameObject& root, Scene& scene) {
    // Has to come before the scene changes, because a root's current list is found through its
    // scene.
    Unlink(root);
    SetSceneRecursive(root, &scene);
    scene.roots_.push_back(&root.transform_);
}

void ObjectTree::Free(GameObject& top) {
    Unlink(top);
    std::vector<GameObject*> stack{&top};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Children are queued before the erase, which destroys the object holding their list.
        for (Transform* c : g->transform_.children_) stack.push_back(c->gameObject());
        objects_.erase(g);
    }
}

Scene& ObjectTree::AddScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *scenes_.back();
}

void ObjectTree::RemoveScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    // Compared before the erase, after which the reference is dead.
    if (active_ == &scene) active_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

std::vector<Scene*> ObjectTree::LoadedScenes() const {
    std::vector<Scene*> out;
    LoadedScenes(out);
    return out;
}

void ObjectTree::LoadedScenes(std::vector<Scene*>& out) const {
    out.clear();
    out.reserve(scenes_.size() + 1);
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
}

GameObject* ObjectTree::FindByPath(const std::string& pathSuffix, bool includeInactive) const {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = pathSuffix.find('/', start);
        parts.push_back(pathSuffix.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (Scene* s : LoadedScenes()) {
        for (GameObject* go : s->AllObjects()) {
            if (!includeInactive && !go->activeInHierarchy()) continue;
            const GameObject* g = go;
            bool match = true;
            // Compares names from the last part upwards. "B/C" fits a C under a B at any depth;
            // "Main/A" also fits a root A of scene Main, as the walk runs out of parents with just
            // part 0 left. With more parts left it fails.
            for (size_t i = parts.size(); i-- > 0;) {
                if (!g) {
                    match = i == 0 && parts[0] == s->name();
                    break;
                }
                if (g->name() != parts[i]) {
                    match = false;
                    break;
                }
                Transform* p = g->transform().parent();
                g = p ? p->gameObject() : nullptr;
            }
            if (match) return go;
        }
    }
    return nullptr;
}

void ObjectTree::Clear() {
    // Scenes themselves stay; their root lists would otherwise keep pointers to freed objects.
    objects_.clear();
    for (auto& s : scenes_) s->roots_.clear();
    persistent_->roots_.clear();
    templates_->roots_.clear();
}

}  // namespace sip
