#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace sip {

// Maps template objects and components to their copies while Instantiate runs, so that a copied
// component's handles into its own template point at the copies.
class ReferenceMap {
  public:
    template <class T>
    void Remap(Handle<T>& h) const {
        auto it = map_.find(h.id().index);
        if (it != map_.end() && it->second.first == h.id().generation) h = static_cast<T*>(it->second.second);
    }
    void Add(const Object& from, Object& to) { map_[from.id().index] = {from.id().generation, &to}; }

  private:
    std::unordered_map<uint32_t, std::pair<uint32_t, Object*>> map_;
};

// The object world and the frame loop. One engine is current at a time; static facades (Time,
// SceneManager, GameObject::Create, Destroy...) act on it.
class Engine {
    friend class GameObject;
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

    TimeState& time() { return time_; }
    Clock& clock() { return *clock_; }
    PreferenceStore& prefs() { return prefs_; }
    RoutineScheduler& routines() { return routines_; }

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

    // Objects.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // A copy of `original` (its components with their field values, and its children) at a world
    // position and rotation, under `parent` (the active scene's root when null).
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, float rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    void DontDestroyOnLoad(GameObject* object);

    // Scenes: every loaded scene, then the keep-across-loads scene.
    std::vector<Scene*> LoadedScenes() const;
    Scene* persistentScene() { return persistent_.get(); }
    // Objects here never activate; content keeps its template objects in it.
    Scene* templateScene() { return templates_.get(); }
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* s) { active_ = s; }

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
    GameObject* FindByPath(const std::string& pathSuffix, bool includeInactive = false) const;

    // Internal, used by GameObject and Component.
    void RegisterComponent(Component& c);
    void RefreshComponent(Component& c);
    void RefreshHierarchy(GameObject& root);
    void RefreshHierarchies(const std::vector<Handle<GameObject>>& roots);
    void ScheduleInvoke(Component& c, const std::string& op, double delay, double repeat);
    void CancelInvokes(const Component& c, const std::string* op);
    bool IsInvoking(const Component& c, const std::string& op) const;

    // Scene operations (SceneManager forwards here).
    struct SceneRequest {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool unload = false;
        int framesWaited = 0;
    };
    void RequestScene(SceneRequest request);
    // Clears the component's slot in the frame's list; run by the component's destructor.
    void UnregisterComponent(const Component& c);

  private:
    // Only from the request queue, never from inside a walk: a load that a woken scene asks for
    // would otherwise replace that scene while it wakes.
    Scene* LoadSceneNow(int buildIndex, LoadSceneMode mode);
    void UnloadSceneNow(Scene* scene);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void RunStarts();
    void RunInvokes();
    void ProcessSceneRequests();
    void FlushDestroyed();
    void CompactComponents();
    // Carries out queued destroys and scene requests outside a frame (the outermost DeferScope ended).
    void RunDeferredWork();
    template <class F>
    // `hooks` 0: every component; otherwise those overriding one of the kHook* bits.
    void ForEachActiveComponent(F f, uint8_t hooks = 0);
    GameObject* CloneTree(const GameObject& original, Transform* parent, Scene* scene, ReferenceMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    PreferenceStore prefs_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;

    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;

    std::vector<Component*> components_;
    std::vector<uint8_t> componentHooks_;  // FrameHooks() of components_[i], read without touching it
    bool componentsHaveGaps_ = false;
    std::vector<Handle<Component>> pendingStart_;
    struct DelayedDestroy {
        Handle<GameObject> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> destroyComponentQueue_;
    struct InvokeEntry {
        Handle<Component> owner;
        std::string op;
        double at;
        double repeat;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes_;
    std::vector<SceneRequest> sceneRequests_;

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
