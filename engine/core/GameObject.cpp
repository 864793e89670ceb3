/*
 * Makes objects in the engine's tree and turns changes to them into lifecycle work. Both Create
 * overloads end in a node linked into the tree, Attach gives a component its owner and its first
 * hooks, and SetActive and OnParentChanged have the lifecycle recompute the active flags of the
 * whole subtree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace sip {

GameObject::GameObject(std::string name) : transform_(this) {
    SetName(std::move(name));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Engine& e = Engine::Get();
    if (!scene) scene = e.activeScene() ? e.activeScene() : e.persistentScene();
    GameObject& go = e.tree().NewObject(std::move(name), *scene);
    e.tree().Link(go, nullptr);
    // Set directly, with no refresh: the new object has no components yet, so no hook is due.
    // Components attached later read this flag in Lifecycle::Refresh.
    go.activeInHierarchy_ = scene->live();
    return &go;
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
    // The owner comes first because Refresh does nothing for a component without one. On an active
    // object Awake and OnEnable run before Attach returns.
    c.owner_ = this;
    components_.push_back(std::move(component));
    Lifecycle& lifecycle = Engine::Get().lifecycle();
    lifecycle.Register(c);
    lifecycle.Refresh(c);
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    Layers::NoteLayerChange();
}

uint64_t GameObject::layerChangeCount() {
    return Layers::layerChangeCount();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Switching on a child of an inactive parent changes activeSelf_ only; the refresh finds it
    // still inactive in the hierarchy and runs no hook.
    Engine::Get().lifecycle().RefreshHierarchies({Handle<GameObject>(this)});
}

std::string GameObject::Path() const {
    std::string path = name();
    // Builds from the leaf upwards: "C", "B/C", "A/B/C", then the scene name in front.
    for (Transform* p = transform_.parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return (scene_ ? scene_->name() : std::string("?")) + "/" + path;
}

void GameObject::OnParentChanged() {
    Engine::Get().lifecycle().RefreshHierarchies({Handle<GameObject>(this)});
}

}  // namespace sip
