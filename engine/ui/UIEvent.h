#pragma once
#include <functional>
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

    // Returns an id for RemoveListener.
    int AddListener(Listener listener, const Object* owner = nullptr) {
        entries_.push_back(
            {nextId_, std::move(listener), owner ? owner->id() : ObjectId{}, owner != nullptr});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.removed = true;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.removed = true;
    }
    int listenerCount() const {
        int n = 0;
        for (auto& e : entries_) n += Live(e) ? 1 : 0;
        return n;
    }

    // Calls every live listener in the order added. Listeners added meanwhile wait for the next call.
    void Invoke(Args... args) {
        size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!Live(entries_[i])) continue;
            Listener l = entries_[i].listener;  // the list may change while it runs
            l(args...);
        }
        std::erase_if(entries_, [this](const Entry& e) { return !Live(e); });
    }

  private:
    struct Entry {
        int id;
        Listener listener;
        ObjectId owner;
        bool bound;
        bool removed = false;
    };
    static bool Live(const Entry& e) { return !e.removed && (!e.bound || Object::Resolve(e.owner)); }

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace sip
