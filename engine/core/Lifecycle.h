#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace sip {

class Engine;
class GameObject;

// Calls each component's hooks itself, in hierarchy order: Awake and OnEnable when an object goes
// live, Start before the first Update, the per-frame hooks over the components that override
// them, OnDisable and OnDestroy when it goes. Destroys asked for while the engine defers (inside a
// frame, or under a DeferScope) wait in its queues until the walk that asked has ended.
class Lifecycle {
  public:
    explicit Lifecycle(Engine& engine) : engine_(engine) {}
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    void Register(Component& c);
    // Clears the component's slot in the frame's list; run by the component's destructor.
    void Unregister(const Component& c);
    // Delivers what the component's state now calls for: Awake, OnEnable or OnDisable.
    void Refresh(Component& c);
    // Recomputes activeInHierarchy under these roots, then runs the hooks the changes call for.
    void RefreshHierarchies(const std::vector<Handle<GameObject>>& roots);
    void RunStarts();
    // Calls f on every enabled component of a live object; `hooks` 0: all of them, otherwise those
    // overriding one of the Component::kHook* bits (the others are passed over untouched).
    template <class F>
    void ForEachActive(F f, uint8_t hooks = 0);
    // Closes the gaps that destroyed components left in the frame's list.
    void Compact();

    void Destroy(GameObject& object, double delaySeconds);
    void Destroy(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    // Carries out the queued destroys (and delayed ones that are due), including those they ask for.
    void FlushDestroyed();
    bool hasQueuedDestroys() const { return !destroyQueue_.empty() || !destroyComponentQueue_.empty(); }

  private:
    Engine& engine_;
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
};

template <class F>
void Lifecycle::ForEachActive(F f, uint8_t hooks) {
    // Components added while walking wait for the next pass; removed ones leave a gap.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        if (hooks && !(componentHooks_[i] & hooks)) continue;
        Component* c = components_[i];
        if (c && c->enableDelivered_ && !c->destroyPending_) f(*c);
    }
}

}  // namespace sip
