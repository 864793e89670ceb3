/*
 * Delivers component hooks from state flags and carries out destruction. Activation changes pass
 * through RefreshHierarchies, which settles the flags of the subtree and then calls Refresh on
 * each component of a changed object; Refresh queues the starts that RunStarts delivers later.
 * Destroy acts at once or, while the engine defers, fills queues that FlushDestroyed empties.
 * Since a hook can destroy or change nearly anything, flags are set before the hook they belong
 * to, and objects are reached through handles afterwards.
 */
#include "engine/core/Lifecycle.h"

#include <algorithm>

#include "engine/core/DeferScope.h"
#include "engine/core/Engine.h"

namespace sip {
namespace {

void CollectTree(GameObject* go, std::vector<Handle<GameObject>>& out) {
    out.emplace_back(go);
    for (Transform* c : go->transform().children()) CollectTree(c->gameObject(), out);
}

// A snapshot, because hooks may add or remove components during the walk. A removed one reads as
// null; an added one is not visited, having had its own Refresh in Attach.
std::vector<Handle<Component>> ComponentsOf(const GameObject& go) {
    std::vector<Handle<Component>> out;
    out.reserve(go.components().size());
    for (auto& c : go.components()) out.emplace_back(c.get());
    return out;
}

}  // namespace

void Lifecycle::Register(Component& c) {
    c.engineIndex_ = components_.size();
    components_.push_back(&c);
    componentHooks_.push_back(c.FrameHooks());
}

void Lifecycle::Unregister(const Component& c) {
    // The pointer comparison makes a second call harmless, as when the destructor follows
    // DestroyNow. The slot is only nulled, so indices stay valid for a walk in progress until
    // Compact.
    if (c.engineIndex_ < components_.size() && components_[c.engineIndex_] == &c) {
        components_[c.engineIndex_] = nullptr;
        componentsHaveGaps_ = true;
    }
}

void Lifecycle::Refresh(Component& c) {
    GameObject* go = c.owner_;
    if (!go || c.destroyPending_) return;
    DeferScope hold(engine_);
    Handle<Component> self(&c);
    if (go->activeInHierarchy_ && !c.awoken_) {
        // Set before the hooks so that a nested Refresh, such as one caused by SetActive inside
        // Awake, cannot wake the component twice.
        c.awoken_ = true;
        c.BaseAwake();
        if (!self || c.destroyPending_) return;
        c.Awake();
        if (!self || c.destroyPending_) return;
    }
    // Worked out after Awake, which may have changed the inputs: a component that disables itself
    // there gets no OnEnable.
    bool want = c.enabled_ && go->activeInHierarchy_ && !go->destroyPending_;
    if (want && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        // Disabling and enabling again before the first Start queues a second entry; RunStarts
        // skips it because started_ is set by then.
        if (!c.started_) pendingStart_.push_back(self);
        c.OnEnable();
    } else if (!want && c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
    }
}

void Lifecycle::RefreshHierarchies(const std::vector<Handle<GameObject>>& roots) {
    DeferScope hold(engine_);
    std::vector<Handle<GameObject>> tree;
    for (auto& r : roots)
        if (GameObject* g = r.get()) CollectTree(g, tree);
    // Flags first, so a hook sees the final state of every object (a whole scene wakes as one);
    // hooks then run in hierarchy order, parent first.
    std::vector<Handle<GameObject>> changed;
    // Parents come before children in the tree, so the parent's flag is already final when a child
    // reads it. No hook runs in this loop, so the handles need no null check.
    for (auto& h : tree) {
        GameObject* go = h.get();
        Transform* p = go->transform_.parent();
        bool parentActive = p ? p->gameObject()->activeInHierarchy_ : (go->scene_ && go->scene_->live());
        bool now = go->activeSelf_ && parentActive && !go->destroyPending_;
        if (now != go->activeInHierarchy_) {
            go->activeInHierarchy_ = now;
            changed.push_back(h);
        }
    }
    for (auto& h : changed) {
        GameObject* go = h.get();
        if (!go) continue;
        for (auto& ch : ComponentsOf(*go)) {
            Component* c = ch.get();
            if (!c) continue;
            // Routines stop before Refresh delivers OnDisable, and also for components that were
            // already disabled.
            if (!go->activeInHierarchy_) engine_.routines().StopAll(*c);
            Refresh(*c);
        }
    }
}

void Lifecycle::RunStarts() {
    // Start may enable further components; they start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // Indexed afresh each time, since Start can grow the vector and move its storage.
        Component* c = pendingStart_[i].get();
        if (!c || c->started_ || !c->enableDelivered_ || c->destroyPending_) continue;
        c->started_ = true;
        c->Start();
    }
    // Components waiting while disabled stay queued, so they still get Start once enabled again.
    std::erase_if(pendingStart_, [](const Handle<Component>& h) {
        Component* c = h.get();
        return !c || c->started_;
    });
}

// Slides live entries down in order: {A, null, B} becomes {A, B}, with B's index going from 2 to 1
// and its hook mask moving along. It must not run inside ForEachActive, which keeps the count it
// began with.
void Lifecycle::Compact() {
    if (!componentsHaveGaps_) return;
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[r]->engineIndex_ = w;
        componentHooks_[w] = componentHooks_[r];
        components_[w++] = components_[r];
    }
    components_.resize(w);
    componentHooks_.resize(w);
    componentsHaveGaps_ = false;
}

void Lifecycle::Destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds > 0.0) {
        // At time 10 a delay of 2.5 falls due at 12.5. A zero or negative delay takes the
        // immediate path below.
        delayedDestroy_.push_back({&object, engine_.time().time + delaySeconds});
        return;
    }
    if (!engine_.deferring()) {
        DestroyNow(object);
        return;
    }
    destroyQueue_.emplace_back(&object);
}

void Lifecycle::Destroy(Component& component) {
    if (!engine_.deferring()) {
        DestroyNow(component);
        return;
    }
    destroyComponentQueue_.emplace_back(&component);
}

void Lifecycle::DestroyNow(Component& component) {
    Component* c = &component;
    if (c->destroyPending_) return;
    DeferScope hold(engine_);
    Handle<Component> self(c);
    // Marked before any hook, so a destroy of the same component from OnDisable returns at once.
    c->destroyPending_ = true;
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        c->OnDisable();
    }
    // A component that never woke gets no OnDestroy.
    if (c->awoken_) {
        c->BaseOnDestroy();
        c->OnDestroy();
    }
    if (!self) return;
    engine_.routines().StopAll(*c);
    c->ReleaseId();
    Unregister(*c);
    auto& list = c->owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // Ownership moves out before the erase, so the destructor runs at the end of this block,
        // when the list no longer holds the component.
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void Lifecycle::DestroyNow(GameObject& object) {
    if (object.destroyPending_) return;
    DeferScope hold(engine_);
    std::vector<Handle<GameObject>> tree;
    CollectTree(&object, tree);
    // The whole subtree is marked before the first hook, so hooks can neither create children
    // under it nor destroy part of it a second time.
    for (auto& h : tree) h->destroyPending_ = true;
    // OnDisable over the whole subtree, then OnDestroy, parents before children.
    for (auto& h : tree) {
        GameObject* go = h.get();
        if (!go) continue;
        go->activeInHierarchy_ = false;
        for (auto& ch : ComponentsOf(*go))
            if (Component* c = ch.get(); c && c->enableDelivered_) {
                c->enableDelivered_ = false;
                c->OnDisable();
            }
    }
    for (auto& h : tree) {
        GameObject* go = h.get();
        if (!go) continue;
        // The size is read again each round, so a component added by a hook is marked too.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->destroyPending_) continue;
            c->destroyPending_ = true;
            if (c->awoken_) {
                c->BaseOnDestroy();
                c->OnDestroy();
            }
        }
    }
    // Nothing can reach the subtree from here on.
    for (auto& h : tree) {
        GameObject* go = h.get();
        if (!go) continue;
        for (auto& c : go->components_) {
            engine_.routines().StopAll(*c);
            Unregister(*c);
            // Releasing the ids empties every handle into the subtree before the tree frees it.
            c->ReleaseId();
        }
        go->ReleaseId();
    }
    engine_.tree().Free(object);
}

void Lifecycle::FlushDestroyed() {
    const double now = engine_.time().time;
    for (auto& d : delayedDestroy_)
        if (now + 1e-9 >= d.at) {
            destroyQueue_.push_back(d.object);
            d.object.reset();
        }
    std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.object; });
    // OnDestroy may destroy more; loop until quiet.
    while (hasQueuedDestroys()) {
        // Taking the queue out lets hooks queue more without disturbing this walk; the next round
        // picks those up. An object queued twice is destroyed once, as its second handle reads
        // empty.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& h : comps)
            if (Component* c = h.get()) DestroyNow(*c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objs)
            if (GameObject* g = h.get()) DestroyNow(*g);
    }
}

}  // namespace sip
