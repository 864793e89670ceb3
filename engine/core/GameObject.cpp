#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sip {

GameObject::GameObject(std::string name) : transform_(this) {
    SetName(std::move(name));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine& e = Engine::Get();
    if (!scene) scene = e.activeScene() ? e.activeScene() : e.persistentScene();
    auto* go = new GameObject(std::move(name));
    e.objects_[go].reset(go);
    go->scene_ = scene;
    scene->roots_.push_back(&go->transform_);
    go->activeInHierarchy_ = scene->live();
    return go;
}

GameObject* GameObject::Create(std::string name, Transform& parent) {
    // A dying parent would free the child with it while the child's components stay registered.
    if (parent.gameObject()->destroyPending_) {
        Log::Error("Cannot create '" + name + "' under '" + parent.gameObject()->Path() +
                   "': the parent is being destroyed.");
        return nullptr;
    }
    GameObject* go = Create(std::move(name), parent.gameObject()->scene());
    go->transform_.SetParent(&parent, false);
    return go;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    Engine::Get().RegisterComponent(c);
    Engine::Get().RefreshComponent(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine::Get().RefreshHierarchy(*this);
}

std::string GameObject::Path() const {
    std::string path = name();
    for (Transform* p = transform_.parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return (scene_ ? scene_->name() : std::string("?")) + "/" + path;
}

void GameObject::DetachFromParentOrScene() {
    if (Transform* p = transform_.parent_) {
        auto& list = p->children_;
        list.erase(std::remove(list.begin(), list.end(), &transform_), list.end());
        transform_.parent_ = nullptr;
    } else if (scene_) {
        auto& list = scene_->roots_;
        list.erase(std::remove(list.begin(), list.end(), &transform_), list.end());
    }
}

void GameObject::AttachAsRoot() {
    if (scene_) scene_->roots_.push_back(&transform_);
}

const std::vector<Transform*>& GameObject::SiblingRoots() const {
    return scene_->roots_;
}

size_t GameObject::RootIndex() const {
    auto& list = scene_->roots_;
    return std::find(list.begin(), list.end(), &transform_) - list.begin();
}

void GameObject::SetRootIndex(size_t index) {
    auto& list = scene_->roots_;
    list.erase(std::find(list.begin(), list.end(), &transform_));
    list.insert(list.begin() + std::min(index, list.size()), &transform_);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* c : transform_.children_) c->gameObject()->SetSceneRecursive(scene);
}

void GameObject::OnParentChanged() {
    if (Transform* p = transform_.parent_) SetSceneRecursive(p->gameObject()->scene_);
    Engine::Get().RefreshHierarchy(*this);
}

}  // namespace sip
