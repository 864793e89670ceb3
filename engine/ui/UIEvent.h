#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace sip {

// A list of listeners that a widget calls (a button's clicks, a toggle's changes). A listener added
// with an owner is skipped and dropped once the owner is destroyed, so a widget that outlives the
// component that listens never calls into a dead object. Copies (Instantiate) start without
// listeners: the copy's own components add theirs when they are created.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }
    ~UIEvent() { state_->gone = true; }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener, const Object* owner = nullptr) {
        State& s = *state_;
        s.entries.push_back(
            {s.nextId, std::move(listener), owner ? owner->id() : ObjectId{}, owner != nullptr});
        return s.nextId++;
    }
    void RemoveListener(int id) {
        for (auto& e : state_->entries)
            if (e.id == id) e.removed = true;
    }
    void RemoveAllListeners() {
        for (auto& e : state_->entries) e.removed = true;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& e : state_->entries) n += Live(e) ? 1 : 0;
        return n;
    }

    // Calls every live listener in the order added. Listeners added meanwhile wait for the next call.
    // A listener may destroy the widget that owns this event: the call then ends at once.
    void Invoke(Args... args) {
        std::shared_ptr<State> keep = state_;
        size_t n = keep->entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (!Live(keep->entries[i])) continue;
            Listener l = keep->entries[i].listener;  // the list may change while it runs
            l(args...);
            if (keep->gone) return;
        }
        std::erase_if(keep->entries, [](const Entry& e) { return !Live(e); });
    }

  private:
    struct Entry {
        int id;
        Listener listener;
        ObjectId owner;
        bool bound;
        bool removed = false;
    };
    struct State {
        std::vector<Entry> entries;
        int nextId = 1;
        bool gone = false;
    };
    static bool Live(const Entry& e) { return !e.removed && (!e.bound || Object::Resolve(e.owner)); }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace sip
