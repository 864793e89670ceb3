#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HierarchyPosition.h"

namespace sip {

// The components of one type that are enabled on active objects, kept up to date by the
// components themselves (they join in OnEnable and leave in OnDisable), so systems that draw or
// pick them need not walk the whole tree every frame. One list per type in each engine's context.
//
//   void Camera::OnEnable() { EnabledComponents<Camera>::Of(Engine::Get()).Add(*this); }
template <class T>
class EnabledComponents {
  public:
    static EnabledComponents& Of(Engine& engine) { return engine.context().Get<EnabledComponents<T>>(); }

    void Add(T& component) {
        entries_.push_back({&component, {}});
        dirty_ = true;
    }
    void Remove(T& component) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.component == &component; });
        if (it == entries_.end()) return;
        entries_.erase(it);
        dirty_ = true;
    }
    size_t size() const { return entries_.size(); }

    // In hierarchy order across `engine`'s loaded scenes, as FindObjectsOfType would list them.
    // O(count x depth) when nothing moved; valid until the next change of the list.
    const std::vector<T*>& InHierarchyOrder(const Engine& engine) {
        engine.LoadedScenes(scenes_);
        bool moved = dirty_;
        for (Entry& e : entries_) moved |= e.position.Refresh(*e.component->gameObject(), scenes_);
        if (moved) {
            std::stable_sort(entries_.begin(), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.position < b.position; });
            ordered_.clear();
            for (const Entry& e : entries_) ordered_.push_back(e.component);
            dirty_ = false;
        }
        return ordered_;
    }

  private:
    struct Entry {
        T* component;
        HierarchyPosition position;
    };
    std::vector<Entry> entries_;
    std::vector<T*> ordered_;
    std::vector<Scene*> scenes_;  // scratch, kept so that a steady frame allocates nothing
    bool dirty_ = false;
};

}  // namespace sip
