#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace sip {

// The frame loop over the engine's parts: the object tree, the lifecycle, delayed calls, scene
// loading, routines and the systems. One engine is current at a time; static facades (Time,
// SceneManager, GameObject::Create, Destroy...) act on it.
class Engine {
    friend class DeferScope;

  public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<SimulatedClock>());
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();
    // Unique per engine in this process: state kept per run (singletons) resets with a new one.
    uint64_t serial() const { return serial_; }

    // One whole frame: input, fixed steps, Start, Update, routines, LateUpdate, render, end of frame.
    void Frame();
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool inFrame() const { return inFrame_; }
    // True while Destroy and scene loads are queued rather than run: inside a frame, or while a
    // DeferScope lives (the engine holds one while it wakes, tears down or walks components).
    bool deferring() const { return inFrame_ || deferDepth_ > 0; }
    // True while the engine is being destroyed: systems stop calling into game code.
    bool tearingDown() const { return tearingDown_; }

    // The app goes to the background (true) or comes back (false): every component hears it and the
    // preference store is flushed before going away.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // An orderly quit: every component's OnApplicationQuit, then the store is flushed.
    void Quit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Per-run state by type (build list, screen, liquid registry, game state...); it outlives every
    // object and system of this engine and dies with it.
    EngineContext& context() { return context_; }

    TimeState& time() { return time_; }
    Clock& clock() { return *clock_; }
    PreferenceStore& prefs() { return prefs_; }
    RoutineScheduler& routines() { return routines_; }
    // The parts; game code goes through the facades below and GameObject / Component.
    ObjectTree& tree() { return tree_; }
    const ObjectTree& tree() const { return tree_; }
    Lifecycle& lifecycle() { return lifecycle_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    SceneLoader& sceneLoader() { return sceneLoader_; }

    // Systems (physics, input, render...): owned by the engine, called in the order added.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systemsByType_[typeid(T)] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects. Destroy runs at once outside a frame when nothing defers it, otherwise when the
    // frame or the outermost DeferScope ends; DestroyImmediate always runs at once.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // A copy of `original` (its components with their field values, and its children) at a world
    // position and rotation, under `parent` (the active scene's root when null). Handles inside the
    // copy that led into `original`'s tree lead to the copies.
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, float rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    void DontDestroyOnLoad(GameObject* object);

    // Scenes: every loaded scene, then the keep-across-loads scene.
    std::vector<Scene*> LoadedScenes() const { return tree_.LoadedScenes(); }
    void LoadedScenes(std::vector<Scene*>& out) const { tree_.LoadedScenes(out); }
    Scene* persistentScene() { return &tree_.persistent(); }
    // Objects here never activate; content keeps its template objects in it.
    Scene* templateScene() { return &tree_.templates(); }
    Scene* activeScene() const { return tree_.active(); }
    void SetActiveScene(Scene* s) { tree_.SetActive(s); }

    // Active components of T (enabled or not, on active objects unless includeInactive), in
    // hierarchy order across loaded scenes.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes())
            for (Transform* root : s->roots()) root->gameObject()->CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : LoadedScenes())
            for (Transform* root : s->roots())
                if (T* t = root->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // The first active object (hierarchy order) whose name or path suffix matches "A/B/C".
    GameObject* FindByPath(const std::string& pathSuffix, bool includeInactive = false) const {
        return tree_.FindByPath(pathSuffix, includeInactive);
    }

  private:
    // Carries out queued destroys and scene requests outside a frame (the outermost DeferScope ended).
    void RunDeferredWork();

    EngineContext context_;  // first: destroyed after the objects and systems that use it
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    PreferenceStore prefs_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    // Declared before the tree: components unregister from it when the tree frees them.
    Lifecycle lifecycle_{*this};
    DelayedCalls delayedCalls_;
    SceneLoader sceneLoader_{*this};
    ObjectTree tree_;

    bool inFrame_ = false;
    int deferDepth_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    bool tearingDown_ = false;
    Engine* previous_ = nullptr;
    uint64_t serial_ = 0;
};

// Shorthands for game code.
inline void Destroy(GameObject* o, float delay = 0.0f) {
    Engine::Get().Destroy(o, delay);
}
inline void Destroy(Component* c) {
    Engine::Get().Destroy(c);
}
inline void DestroyImmediate(GameObject* o) {
    Engine::Get().DestroyImmediate(o);
}
inline GameObject* Instantiate(const GameObject& original, glm::vec3 position, float rotation,
                               Transform* parent = nullptr) {
    return Engine::Get().Instantiate(original, position, rotation, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace sip
